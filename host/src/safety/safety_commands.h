#pragma once
// `ensure_safety_copies_dir` and `reveal_safety_copies`.
#include <functional>
#include <string>
#include <vector>

#include "bridge/command.h"
#include "platform/opener.h"

namespace lumora {

struct SafetyCopiesSetup {
    std::string supportEmail;
    std::function<Result<std::string>()> folder;  // safetyCopiesDir in the app
    Opener opener = openWithSystem;
};

std::vector<Command> safetyCopiesCommands(SafetyCopiesSetup setup);

}  // namespace lumora
