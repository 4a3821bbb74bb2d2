/*
 * Routes one page message to its command and sees that failures come back as an answer. dispatch
 * checks the message's shape, then that the command exists, then that the sending window may use
 * it, and only then runs a handler. An asynchronous handler gets the reply itself, worker commands
 * go to the pool, and the rest are answered before dispatch returns. Commands and probes share one
 * table; probes_ only records which names skip the permission check.
 */
#include "bridge/dispatcher.h"

#include <exception>
#include <memory>

#include "bridge/permissions.h"
#include "bridge/worker_pool.h"

namespace lumora {
namespace {

// The JSON exception derives from std::exception, so it has to be caught first to get its own
// fixed text.
Result<Json> guarded(const std::string& name, const std::function<Result<Json>()>& run) {
    try {
        return run();
    } catch (const nlohmann::json::exception&) {
        return fail(name + ": invalid arguments");
    } catch (const std::exception& e) {
        return fail(name + ": " + e.what());
    } catch (...) {
        return fail(name + ": internal error");
    }
}

// A reply that answers once, whatever the handler does with it.
Reply once(Reply reply) {
    // Copies of the returned function share this one Reply, so an answer through any copy uses it
    // up for all of them.
    auto shared = std::make_shared<Reply>(std::move(reply));
    return [shared](Result<Json> answer) {
        if (!*shared) return;
        // The stored reply is taken out and cleared before it is called, so a second answer made
        // from inside that call is already ignored.
        Reply r = std::move(*shared);
        *shared = nullptr;
        r(std::move(answer));
    };
}

}  // namespace

void Dispatcher::add(Command command) {
    // The key needs its own copy, because the command holding the name is moved into the map by
    // the same call.
    std::string name = command.name;
    commands_.insert_or_assign(std::move(name), std::move(command));
}

void Dispatcher::add(std::vector<Command> commands) {
    for (Command& c : commands) add(std::move(c));
}

void Dispatcher::addProbes(std::vector<Command> probes) {
    for (Command& c : probes) {
        probes_.insert(c.name);
        add(std::move(c));
    }
}

void Dispatcher::dispatch(Json message, const std::string& senderLabel, Reply reply) const {
    // Wrapped before the first check, so every path below, including a handler that answers and
    // then throws, yields at most one answer.
    reply = once(std::move(reply));
    if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
        reply(fail("malformed message: expected {cmd, args}"));
        return;
    }
    const std::string name = message["cmd"].get<std::string>();
    Json args = Json::object();
    // Missing or null arguments leave the empty object in place, so handlers are always given an
    // object; an array or a text is refused.
    if (auto it = message.find("args"); it != message.end() && !it->is_null()) {
        if (!it->is_object()) {
            reply(fail(name + ": the arguments must be an object"));
            return;
        }
        // Moved, not copied: a posted call can carry a whole universe.
        args = std::move(*it);
    }

    auto found = commands_.find(name);
    if (found == commands_.end()) {
        reply(fail("unknown command: " + name));
        return;
    }
    // Deny by default: a command reaches only the windows listed for it.
    if (!isAllowed(senderLabel, name) && !probes_.contains(name)) {
        reply(fail("window \"" + senderLabel + "\" is not allowed to use " + name));
        return;
    }

    const Command& command = found->second;
    const CommandContext ctx{senderLabel};
    if (command.asyncHandler) {
        const auto& handler = command.asyncHandler;
        auto answer = guarded(name, [&]() -> Result<Json> {
            // args and ctx are locals of dispatch and are gone once it returns. A handler that
            // answers later must copy what it still needs from them; the reply can be kept by
            // copy.
            handler(args, ctx, reply);
            return Json();
        });
        // The null returned on success is dropped, as the handler answers for itself. Only an
        // exception is answered here, and once() discards it if the handler had already replied.
        if (!answer) reply(std::move(answer));
        return;
    }
    if (!command.handler) {
        reply(fail(name + ": not available"));
        return;
    }
    if (command.runsOn == RunsOn::WorkerPool) {
        // The job may run after dispatch has returned, so it owns its handler, arguments, context
        // and name instead of referring to them.
        answerOnWorker([handler = command.handler, args = std::move(args), ctx, name] {
            return guarded(name, [&] { return handler(args, ctx); });
        }, reply);
        return;
    }
    reply(guarded(name, [&] { return command.handler(args, ctx); }));
}

}  // namespace lumora
