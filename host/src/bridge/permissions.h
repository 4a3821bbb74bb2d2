#pragma once
// Which window may use which facility operation. Labels are matched against
// patterns with "*" wildcards; anything not listed is refused.
#include <string_view>

namespace lumora {

// "*" matches any run of characters (including none); everything else is literal.
bool labelMatches(std::string_view pattern, std::string_view label);

// Facility operations are named "<facility>.<operation>", e.g. "window.close".
bool isFacilityOperation(std::string_view command);

bool isAllowed(std::string_view label, std::string_view operation);

}  // namespace lumora
