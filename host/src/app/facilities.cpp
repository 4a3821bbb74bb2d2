/*
 * Builds the command lists through which pages work with windows, events, dialogs and the process.
 * The handlers keep a reference to the HostContext, so it must outlive the commands. They read
 * their arguments step by step and answer the first error before anything is changed. Window,
 * event and process commands return their result directly, while dialogs answer later through a
 * Reply. Where a command concerns the asking window, that window is known by the sender's label in
 * the CommandContext.
 */
#include "app/facilities.h"

#include <algorithm>

#include "bridge/args.h"
#include "bridge/origin.h"
#include "bridge/permissions.h"
#include "platform/dialogs.h"
#include "platform/web_host.h"

namespace lumora {
namespace {

// The answer while ctx.webHost is null, which is the case until the application's startup and
// again from its shutdown.
Error notReady() { return fail("Lumora has no windows yet"); }

// Turns a status without a value into a command's answer: null on success, the same error text
// otherwise.
Result<Json> fromStatus(const Status& status) {
    if (!status) return Error{status.error()};
    return Json();
}

// The window an operation acts on: the sender itself unless `label` names
// another, which only windows that may create windows can do.
Result<std::string> targetWindow(const Json& args, const CommandContext& ctx) {
    auto label = optionalText(args, "label");
    if (!label) return Error{label.error()};
    // A missing label and the sender's own label mean the same, and neither needs a permission.
    if (!label.value() || *label.value() == ctx.senderLabel) return ctx.senderLabel;
    if (!isAllowed(ctx.senderLabel, "window.create"))
        return fail("window \"" + ctx.senderLabel + "\" may only act on itself");
    // Whether a window with this label exists is not looked at here; the label goes on to the web
    // host as it is.
    return *label.value();
}

// Wraps a window operation with the steps such commands share: is there a web host, which window
// is meant, may the sender act on it. op runs only after all three and is stored by value, since
// the handler lives on after this call.
template <typename Op>
CommandHandler onTarget(HostContext& ctx, Op op) {
    return [&ctx, op](const Json& args, const CommandContext& call) -> Result<Json> {
        if (!ctx.webHost) return notReady();
        auto target = targetWindow(args, call);
        if (!target) return Error{target.error()};
        return op(*ctx.webHost, target.value(), args);
    };
}

// Reads an optional size in pixels. A missing one keeps the fallback; 0 and 100000 are both
// accepted.
Result<int> dimension(const Json& args, const char* name, int fallback) {
    auto value = optionalInteger(args, name);
    if (!value) return Error{value.error()};
    if (!value.value()) return fallback;
    // Tested on the wide integer before the cast, so 5000000000 is refused and not cut down to
    // some other int.
    if (*value.value() < 0 || *value.value() > 100000) return fail(std::string("argument \"") + name + "\" is out of range");
    return static_cast<int>(*value.value());
}

// Turns a page's request into a window description. Label and url are required; what else is
// missing keeps the value WindowSpec starts with.
Result<WindowSpec> windowSpecFrom(const Json& args) {
    WindowSpec spec;
    auto label = requireText(args, "label");
    if (!label) return Error{label.error()};
    spec.label = label.value();
    auto url = requireText(args, "url");
    if (!url) return Error{url.error()};
    // Gives no address for anything but the embedded documents, so a page cannot open a window on
    // an outside site.
    auto address = documentAddress(url.value());
    if (!address) return fail("windows can only show Lumora's own documents");
    spec.address = *address;
    auto title = optionalText(args, "title");
    if (!title) return Error{title.error()};
    if (title.value()) spec.title = *title.value();
    // Each pair joins an argument name to the field it fills. The field's present value serves as
    // the fallback, so {"width": 800} changes the width and leaves the other three as they were.
    for (auto [name, field] : {std::pair{"width", &spec.width}, std::pair{"height", &spec.height},
                               std::pair{"minWidth", &spec.minWidth}, std::pair{"minHeight", &spec.minHeight}}) {
        auto value = dimension(args, name, *field);
        if (!value) return Error{value.error()};
        *field = value.value();
    }
    // The same scheme for the switches; a value that cannot be read as a flag ends the request
    // before a window is opened.
    for (auto [name, field] : {std::pair{"resizable", &spec.resizable}, std::pair{"focus", &spec.focus},
                               std::pair{"fullScreen", &spec.fullScreen}}) {
        auto value = flag(args, name, *field);
        if (!value) return Error{value.error()};
        *field = value.value();
    }
    // A presenter window cannot set its title, so it shows its document's;
    // other windows keep the title they were opened with.
    spec.followDocumentTitle = spec.label.starts_with("presenter-") && !isAllowed(spec.label, "window.setTitle");
    return spec;
}

// Shared by listen, unlisten and both emit commands, so a name that can be listened for can also
// be sent.
Result<std::string> eventName(const Json& args, const char* member = "event") {
    auto name = requireText(args, member);
    if (!name) return name;
    if (name.value().empty() || name.value().size() > 256) return fail("the event name must be 1 to 256 characters");
    return name;
}

// One handler for both listen and unlisten, with the EventHub method passed in. The sender's label
// is used, not an argument, so a window changes only its own listeners.
CommandHandler listenerChange(HostContext& ctx, void (EventHub::*change)(const std::string&, const std::string&)) {
    return [&ctx, change](const Json& args, const CommandContext& call) -> Result<Json> {
        auto name = eventName(args);
        if (!name) return Error{name.error()};
        (ctx.events.*change)(call.senderLabel, name.value());
        return Json();
    };
}

// A missing payload is sent as null, so an event can serve as a bare signal.
Json payloadOf(const Json& args) {
    auto it = args.find("payload");
    return it == args.end() ? Json() : *it;
}

// A missing or null list means no filters. {"name": "Verse", "extensions": ["verse"]} becomes one
// filter, and a single bad entry fails the whole list instead of being skipped.
Result<std::vector<FileFilter>> filtersFrom(const Json& args) {
    std::vector<FileFilter> filters;
    auto it = args.find("filters");
    if (it == args.end() || it->is_null()) return filters;
    if (!it->is_array()) return fail("argument \"filters\" must be a list");
    for (const Json& f : *it) {
        // The members are tested before use because f is const, and operator[] may not be used
        // there for an absent key.
        if (!f.is_object() || !f.contains("extensions") || !f["extensions"].is_array())
            return fail("each filter needs a name and a list of extensions");
        FileFilter filter;
        auto name = optionalText(f, "name");
        if (!name) return Error{name.error()};
        filter.name = name.value().value_or("");
        for (const Json& ext : f["extensions"]) {
            if (!ext.is_string()) return fail("filter extensions must be text");
            filter.extensions.push_back(ext.get<std::string>());
        }
        filters.push_back(std::move(filter));
    }
    return filters;
}

// Reads the same arguments for opening and saving; kind comes from the command's registration and
// never from the page.
Result<FileDialogOptions> dialogOptionsFrom(const Json& args, FileDialogOptions::Kind kind) {
    FileDialogOptions options;
    options.kind = kind;
    auto title = optionalText(args, "title");
    if (!title) return Error{title.error()};
    options.title = title.value().value_or("");
    auto multiple = flag(args, "multiple", false);
    if (!multiple) return Error{multiple.error()};
    options.multiple = multiple.value();
    auto directory = flag(args, "directory", false);
    if (!directory) return Error{directory.error()};
    options.directory = directory.value();
    auto defaultPath = optionalText(args, "defaultPath");
    if (!defaultPath) return Error{defaultPath.error()};
    // Stays optional, so "no path given" remains distinct from an empty path.
    options.defaultPath = defaultPath.value();
    auto filters = filtersFrom(args);
    if (!filters) return Error{filters.error()};
    options.filters = std::move(filters).value();
    return options;
}

// Makes the handler behind dialog.open and dialog.save. It returns once the dialog has been
// requested, and every path through it answers exactly once, whether with an error, a null or the
// choice.
AsyncCommandHandler fileDialog(HostContext& ctx, FileDialogOptions::Kind kind) {
    return [&ctx, kind](const Json& args, const CommandContext& call, Reply reply) {
        if (!ctx.webHost) return reply(notReady());
        auto options = dialogOptionsFrom(args, kind);
        if (!options) return reply(Error{options.error()});
        // Decides the form of the answer: a list only for an open dialog that allows several
        // files. A save dialog answers a single path even when "multiple" was sent.
        const bool many = options.value().multiple && kind == FileDialogOptions::Kind::Open;
        // The callback can run after this handler has returned, so scope, many and reply are
        // captured by value and args and call are not used in it.
        auto scope = ctx.fileScope;
        showFileDialog(ctx.webHost->window(call.senderLabel), options.value(),
                       [scope, many, reply](std::vector<std::string> paths) {
                           // What the user picks becomes writable and readable for this run.
                           for (const std::string& p : paths) scope->allowPicked(p);
                           // No paths means the dialog was cancelled, which is answered with null
                           // and not as an error. The paths are allowed above before any reply, so
                           // the page can use them as soon as it hears of them.
                           if (paths.empty()) return reply(Json());
                           // Picking one file here still gives a list of one, so the page need not
                           // handle two forms.
                           if (many) return reply(Json(paths));
                           reply(Json(paths.front()));
                       });
    };
}

}  // namespace

// These run on the main thread because GTK may only be used from there. The empty last member of
// an entry is the place for an asynchronous handler.
std::vector<Command> windowFacilityCommands(HostContext& ctx) {
    return {
        {"window.create", RunsOn::MainThread,
         [&ctx](const Json& args, const CommandContext&) -> Result<Json> {
             if (!ctx.webHost) return notReady();
             auto spec = windowSpecFrom(args);
             if (!spec) return Error{spec.error()};
             // The web host has the last word; its refusal reaches the page as the command's
             // error.
             return fromStatus(ctx.webHost->openWindow(spec.value()));
         },
         {}},
        {"window.close", RunsOn::MainThread,
         onTarget(ctx, [](WebHost& host, const std::string& label, const Json&) { return fromStatus(host.close(label)); }),
         {}},
        {"window.setFocus", RunsOn::MainThread,
         onTarget(ctx, [](WebHost& host, const std::string& label, const Json&) { return fromStatus(host.present(label)); }),
         {}},
        {"window.setTitle", RunsOn::MainThread,
         onTarget(ctx,
                  [](WebHost& host, const std::string& label, const Json& args) -> Result<Json> {
                      auto title = requireText(args, "title");
                      if (!title) return Error{title.error()};
                      return fromStatus(host.setTitle(label, title.value()));
                  }),
         {}},
        {"window.setFullScreen", RunsOn::MainThread,
         onTarget(ctx,
                  [](WebHost& host, const std::string& label, const Json& args) -> Result<Json> {
                      // Calling it without the argument turns full screen on; leaving it takes an
                      // explicit false.
                      auto on = flag(args, "fullScreen", true);
                      if (!on) return Error{on.error()};
                      return fromStatus(host.setFullScreen(label, on.value()));
                  }),
         {}},
        {"window.isFullScreen", RunsOn::MainThread,
         onTarget(ctx,
                  [](WebHost& host, const std::string& label, const Json&) -> Result<Json> {
                      auto full = host.isFullScreen(label);
                      if (!full) return Error{full.error()};
                      return Json(full.value());
                  }),
         {}},
    };
}

// Listeners are kept under the window's label, the same key the host uses to forget a document
// that has gone.
std::vector<Command> eventFacilityCommands(HostContext& ctx) {
    return {
        {"event.listen", RunsOn::MainThread, listenerChange(ctx, &EventHub::listen), {}},
        {"event.unlisten", RunsOn::MainThread, listenerChange(ctx, &EventHub::unlisten), {}},
        {"event.emit", RunsOn::MainThread,
         [&ctx](const Json& args, const CommandContext&) -> Result<Json> {
             auto name = eventName(args);
             if (!name) return Error{name.error()};
             ctx.events.emitToAll(name.value(), payloadOf(args));
             return Json();
         },
         {}},
        {"event.emitTo", RunsOn::MainThread,
         [&ctx](const Json& args, const CommandContext&) -> Result<Json> {
             // Required, unlike a window command's label: there is no falling back to the sender.
             auto target = requireText(args, "target");
             if (!target) return Error{target.error()};
             auto name = eventName(args);
             if (!name) return Error{name.error()};
             ctx.events.emitTo(target.value(), name.value(), payloadOf(args));
             return Json();
         },
         {}},
    };
}

// The synchronous place stays empty and the asynchronous one is filled, so the main thread is not
// held while a dialog is open.
std::vector<Command> dialogFacilityCommands(HostContext& ctx) {
    return {
        {"dialog.open", RunsOn::MainThread, {}, fileDialog(ctx, FileDialogOptions::Kind::Open)},
        {"dialog.save", RunsOn::MainThread, {}, fileDialog(ctx, FileDialogOptions::Kind::Save)},
        {"dialog.message", RunsOn::MainThread, {},
         [&ctx](const Json& args, const CommandContext& call, Reply reply) {
             if (!ctx.webHost) return reply(notReady());
             auto message = requireText(args, "message");
             if (!message) return reply(Error{message.error()});
             auto title = optionalText(args, "title");
             if (!title) return reply(Error{title.error()});
             auto kindText = optionalText(args, "kind");
             if (!kindText) return reply(Error{kindText.error()});
             const std::string kind = kindText.value().value_or("info");
             // Any kind other than "error" or "warning", a misspelt one included, shows as an
             // information message.
             const MessageKind messageKind = kind == "error"     ? MessageKind::Error
                                             : kind == "warning" ? MessageKind::Warning
                                                                 : MessageKind::Info;
             // The dialog belongs to the asking window. The page gets null from the callback, so
             // awaiting the command waits for the dialog.
             showMessageDialog(ctx.webHost->window(call.senderLabel), title.value().value_or(""), message.value(),
                               messageKind, [reply] { reply(Json()); });
         }},
    };
}

// Both commands end the event loop through the context's functions and still return null, since
// those functions come back to the caller.
std::vector<Command> processFacilityCommands(HostContext& ctx) {
    return {
        {"process.exit", RunsOn::MainThread,
         [&ctx](const Json& args, const CommandContext&) -> Result<Json> {
             auto code = optionalInteger(args, "code");
             if (!code) return Error{code.error()};
             // An exit status holds one byte. Clamping in 64 bits before the cast gives 255 for
             // 300, which would otherwise wrap to 44; -1 becomes 0, and so does a missing code.
             ctx.exit(static_cast<int>(std::clamp<std::int64_t>(code.value().value_or(0), 0, 255)));
             return Json();
         },
         {}},
        {"process.restart", RunsOn::MainThread,
         [&ctx](const Json&, const CommandContext&) -> Result<Json> {
             ctx.restart();
             return Json();
         },
         {}},
    };
}

}  // namespace lumora
