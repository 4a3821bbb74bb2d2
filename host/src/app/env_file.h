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

// Whether the file may set this variable. Only locale, time zone, debug
// output, display settings and our own LUMORA_ settings pass: nothing that
// makes the process load a library, a module or a program from elsewhere.
bool envNameAllowed(std::string_view name);

// Sets each allowed variable that is not already set. Reads nothing for an
// empty path (packaged builds) or for a file that is a link, not a regular
// file, not owned by this user or writable by anyone else. A missing or
// unreadable file changes nothing and says nothing.
void loadEnvFile(const std::string& path);

}  // namespace lumora
