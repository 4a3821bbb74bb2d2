/*
 * Builds the commands that connect, check, refresh and disconnect one calendar feed. Connecting
 * normalises the typed address, downloads from it and only then saves it; a refresh loads the
 * saved address and downloads again, so the keychain is the state the commands share. The two that
 * download run on the worker pool because the fetch blocks, the other two on the main thread. Each
 * handler stops at its first failure and passes that error on as its answer.
 */
#include "calendar/calendar_commands.h"

#include "calendar/feed_address.h"
#include "calendar/feed_fetch.h"
#include "calendar/feed_messages.h"
#include "bridge/args.h"
#include "platform/sync_command.h"

namespace lumora {

// The handlers capture the shared pointer by value, so the keychain lives at least as long as the
// returned commands.
std::vector<Command> calendarCommands(std::shared_ptr<FeedKeychain> keychain, HttpsOptions http) {
    std::vector<Command> commands;

    commands.push_back(syncCommand("calendar_has_feed", RunsOn::MainThread,
                        [keychain](const Json&, const CommandContext&) -> Result<Json> {
                            auto stored = keychain->load();
                            if (!stored) return fail(stored.error());
                            // An empty slot answers false; only a load that failed is an error.
                            return Json(stored.value().has_value());
                        }));

    commands.push_back(syncCommand(
        "calendar_set_feed_url", RunsOn::WorkerPool,
         [keychain, http](const Json& args, const CommandContext&) -> Result<Json> {
             auto typed = requireText(args, "url");
             if (!typed) return fail(typed.error());
             auto address = normaliseFeedAddress(typed.value());
             if (!address) return fail(address.error());
             // Store only an address that has delivered calendar data once,
             // so a bad paste never replaces a working one.
             auto text = fetchFeed(address.value(), http);
             if (!text) return fail(text.error());
             // The normalised form is saved, not the typed text, so later fetches use exactly the
             // address tried here. If saving fails, the downloaded text is dropped.
             if (auto saved = keychain->save(address.value()); !saved) return fail(saved.error());
             return Json(std::move(text).value());
         }));

    commands.push_back(syncCommand("calendar_fetch_ics", RunsOn::WorkerPool,
                        [keychain, http](const Json&, const CommandContext&) -> Result<Json> {
                            auto stored = keychain->load();
                            if (!stored) return fail(stored.error());
                            // A load that worked can still hold nothing, so this check must come
                            // before the address is dereferenced below.
                            if (!stored.value()) return fail(feedmsg::kNotConnected);
                            auto text = fetchFeed(*stored.value(), http);
                            if (!text) return fail(text.error());
                            return Json(std::move(text).value());
                        }));

    commands.push_back(syncCommand("calendar_clear_feed", RunsOn::MainThread,
                        [keychain](const Json&, const CommandContext&) -> Result<Json> {
                            if (auto cleared = keychain->clear(); !cleared)
                                return fail(cleared.error());
                            return Json(nullptr);
                        }));

    return commands;
}

}  // namespace lumora
