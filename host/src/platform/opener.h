#pragma once
// Hands one address or path to the desktop's opener program. No shell is
// involved: the text is passed as a single argument and never interpreted.
#include <functional>
#include <string>
#include <vector>

#include "bridge/result.h"

namespace lumora {

using Opener = std::function<Status(const std::string& target)>;

// Starts argv[0] (looked up on PATH) and returns without waiting for it.
Status spawnDetached(const std::vector<std::string>& argv);

// xdg-open when present, else `gio open`.
Status openWithSystem(const std::string& target);

}  // namespace lumora
