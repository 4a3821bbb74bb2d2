#pragma once
// A command whose handler answers before returning (on the main thread or
// on the worker pool, as `runsOn` says).
#include <string>
#include <utility>

#include "bridge/command.h"

namespace lumora {

inline Command syncCommand(std::string name, RunsOn runsOn, CommandHandler handler) {
    Command command;
    command.name = std::move(name);
    command.runsOn = runsOn;
    command.handler = std::move(handler);
    return command;
}

}  // namespace lumora
