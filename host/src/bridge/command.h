#pragma once
// One host command: a name, where it runs, and a handler from the argument
// object to a JSON answer or a user-facing error text.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "bridge/result.h"

namespace lumora {

using Json = nlohmann::json;

enum class RunsOn {
    MainThread,  // short work, answered before the next event is handled
    WorkerPool,  // blocking work (network); answered from the pool via the main loop
};

struct CommandContext {
    std::string senderLabel;  // the host's own record of the sending window
};

using CommandHandler = std::function<Result<Json>(const Json& args, const CommandContext& ctx)>;

// Answers a call exactly once, on the main thread. A Json binary value travels
// to the page as a Uint8Array.
using Reply = std::function<void(Result<Json>)>;

// For commands that answer later from the main loop (dialogs wait for the
// user). Runs on the main thread; must call `reply` exactly once.
using AsyncCommandHandler = std::function<void(const Json& args, const CommandContext& ctx, Reply reply)>;

struct Command {
    std::string name;
    RunsOn runsOn = RunsOn::MainThread;
    CommandHandler handler;
    AsyncCommandHandler asyncHandler;  // used instead of `handler` when set
};

}  // namespace lumora
