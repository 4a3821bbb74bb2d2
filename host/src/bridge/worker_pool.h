#pragma once
// Blocking work off the main thread. `work` runs on GLib's shared worker
// pool; `done` runs afterwards on the main thread (the thread-default main
// context of the caller), so it may touch GTK and WebKit.
#include <functional>

#include "bridge/command.h"

namespace lumora {

void runOnWorker(std::function<void()> work, std::function<void()> done);

// The usual shape for a command: compute an answer on the pool, reply on main.
void answerOnWorker(std::function<Result<Json>()> work, Reply reply);

// Runs `task` on the main loop: queued when called from another thread, at
// once when already on the main thread.
void invokeOnMain(std::function<void()> task);

}  // namespace lumora
