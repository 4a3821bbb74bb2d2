#pragma once
// The development environment file (".env.local"): name=value lines loaded
// into the process environment at start. Every problem is ignored.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

// The valid assignments of the text; comments, blank and bad lines are skipped.
std::vector<std::pair<std::string, std::string>> parseEnvText(std::string_view text);

// Sets each variable that is not already set. A missing or unreadable file
// changes nothing and says nothing.
void loadEnvFile(const std::string& path);

}  // namespace lumora
