#pragma once
// Which window may use which command: the facility operations
// ("<facility>.<operation>", e.g. "window.close") and the host's own
// commands alike. Labels are matched against patterns with "*" wildcards;
// anything not listed is refused.
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// "*" matches any run of characters (including none); everything else is literal.
bool labelMatches(std::string_view pattern, std::string_view label);

bool labelMatchesAny(const std::vector<std::string>& patterns, std::string_view label);

bool isAllowed(std::string_view label, std::string_view command);

}  // namespace lumora
