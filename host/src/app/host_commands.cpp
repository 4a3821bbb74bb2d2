/*
 * Gathers the host's commands into one table and wires up document opening on the way. A path the
 * desktop hands over passes through the shared context: it is remembered as delivered, put in the
 * pending slot and announced as verse-open, after which a page can take it from the slot and ask
 * for its bytes. The handlers and the hook hold the context by reference, so it must outlive both.
 */
#include "app/host_commands.h"

#include "bridge/args.h"
#include "calendar/calendar_commands.h"
#include "documents/open_documents.h"
#include "platform/emoji_picker.h"
#include "platform/file_io.h"
#include "platform/keychain_secret.h"
#include "platform/open_url.h"
#include "platform/test_trust.h"
#include "platform/web_host.h"
#include "product_info.h"
#include "safety/safety_commands.h"
#include "updater/updater.h"

namespace lumora {
namespace {

// Answers with the path as a JSON string, or JSON null when the slot has none.
Command takePendingVerse(HostContext& ctx) {
    return {"take_pending_verse", RunsOn::MainThread,
            [&ctx](const Json&, const CommandContext&) -> Result<Json> {
                auto path = ctx.pendingVerse.take();
                return path ? Json(*path) : Json();
            },
            {}};
}

// Reads only documents that document opening handed over in this run.
Command readFileBytes(HostContext& ctx) {
    return {"read_file_bytes", RunsOn::MainThread,
            [&ctx](const Json& args, const CommandContext&) -> Result<Json> {
                auto path = requireText(args, "path");
                if (!path) return Error{path.error()};
                // Tested before the file is touched, so an undelivered path fails without any disk
                // access.
                if (!ctx.deliveredPaths.contains(path.value()))
                    return fail("Lumora only reads documents it was asked to open");
                auto bytes = readWholeFile(path.value());
                if (!bytes) return Error{bytes.error()};
                // Sent as a JSON binary value because the bytes need not be valid UTF-8, which a
                // JSON string would require.
                return Json::binary(Json::binary_t::container_type(bytes.value().begin(), bytes.value().end()));
            },
            {}};
}

// Documents the desktop asks us to open: remembered for read_file_bytes,
// kept in the slot, and announced to every window.
void wireDocumentOpening(HostContext& ctx) {
    ctx.onOpenDocuments = [&ctx](const std::vector<std::string>& uris) {
        deliverOpenedDocuments(uris, {[&ctx](const std::string& p) { ctx.rememberDeliveredPath(p); },
                                      [&ctx](const std::string& p) {
                                          ctx.pendingVerse.put(p);
                                          return true;
                                      },
                                      [&ctx](const std::string& p) { ctx.emitToAll("verse-open", Json(p)); }});
    };
}

WebKitWebView* focusedWebView(HostContext& ctx) {
    if (!ctx.webHost) return nullptr;
    // An empty label means no window is active and gives null, as a missing web host does.
    const std::string label = ctx.webHost->activeLabel();
    return label.empty() ? nullptr : ctx.webHost->webView(label);
}

// Taken by value so that each command can be moved out; the order is kept.
void append(std::vector<Command>& to, std::vector<Command> more) {
    for (Command& c : more) to.push_back(std::move(c));
}

}  // namespace

std::vector<Command> buildHostCommands(HostContext& ctx) {
    std::vector<Command> commands;
    commands.push_back(takePendingVerse(ctx));
    commands.push_back(readFileBytes(ctx));
    wireDocumentOpening(ctx);

    commands.push_back(openUrlCommand());
    // The view is looked up when the lambda runs, since focus moves and the web host may not be
    // set while the table is being built.
    commands.push_back(showEmojiPickerCommand([&ctx] { return focusedWebView(ctx); }));
    // The same folder the file scope names.
    append(commands, safetyCopiesCommands({std::string(product::supportEmail),
                                           [&ctx]() -> Result<std::string> { return ctx.safetyCopiesDir; }}));
    HttpsOptions feedHttp;
    feedHttp.caFile = testCaFile();
    append(commands, calendarCommands(
                         std::make_shared<SecretServiceKeychain>(kFeedKeychainService, kFeedKeychainAccount),
                         feedHttp));
    auto updates = defaultUpdaterSettings(std::string(product::updateEndpoint),
                                          std::string(product::updatePublicKey), std::string(product::version));
    // Endpoint and key are replaced together, so the key always belongs to the source in use.
    if (auto source = testUpdateSource()) {
        updates.endpoint = source->endpoint;
        updates.publicKey = source->publicKey;
    }
    updates.manifestHttp.caFile = testCaFile();
    updates.archiveHttp.caFile = testCaFile();
    // The settings are moved away here, so any change to them has to come earlier.
    append(commands, updaterCommands(std::make_shared<Updater>(std::move(updates))));
    return commands;
}

}  // namespace lumora
