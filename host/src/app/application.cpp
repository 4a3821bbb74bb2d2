/*
 * Starts the host, runs its event loop and turns the way the loop ended into an exit code. runApp
 * keeps a Runtime on its own stack, registers the commands with the dispatcher and passes the
 * Runtime's address to the application's signals, so the handlers share their state through it.
 * Startup creates the web host, activation and file opening make sure of the main window, and
 * shutdown drops the web host. Page messages travel from the web host to the dispatcher with the
 * sender's label. Handlers only record an error, an exit code or a restart and quit the loop;
 * runApp acts on it afterwards.
 */
#include "app/application.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/env_file.h"
#include "app/facilities.h"
#include "app/host_commands.h"
#include "assets/asset_store.h"
#include "bridge/dispatcher.h"
#include "bridge/fs_facility.h"
#include "bridge/origin.h"
#include "platform/quit_signals.h"
#include "platform/automation.h"
#include "platform/gobject_ptr.h"
#include "platform/web_host.h"
#include "product_info.h"
#include "safety/safety_copies.h"

#if __has_include("app/menu.h")
#include "app/menu.h"
#define LUMORA_HAS_APP_MENU 1
#endif

namespace lumora {
namespace {

// The menu module brings the application menu; without it there is none.
void installMenu(GtkApplication* app, HostContext& ctx) {
#ifdef LUMORA_HAS_APP_MENU
    installAppMenu(app, ctx);
#else
    (void)app;
    (void)ctx;
#endif
}

// Members are destroyed from the bottom up, so the web host and the dispatcher go before the
// context and assets they refer to. Keep that order when adding a member.
struct Runtime {
    AppOptions options;
    std::unique_ptr<AssetStore> assets;
    std::unique_ptr<HostContext> ctx;
    Dispatcher dispatcher;
    std::unique_ptr<WebHost> webHost;
    // Set when the main window cannot be opened inside the loop, where no handler can return an
    // error; runApp reads it once the loop has ended.
    std::string buildError;
    int exitCode = 0;
    bool restart = false;
    std::string installedProgram;  // what a restart launches, fixed before any update replaces it
};

constexpr std::string_view kAutomationFlag = "--automation";

// Answers the exit code, so a caller can print and return in one statement.
int buildFailed(const std::string& why) {
    std::fprintf(stderr, "error while building Lumora: %s\n", why.c_str());
    return 1;
}

// On Linux the link gains a " (deleted)" suffix once the running file has been replaced, which is
// why runApp reads it early. An empty answer rules out a restart.
std::string installedProgramPath(const char* argv0) {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating zero, so the length has to come from n.
    if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
    return argv0 ? argv0 : "";
}

// An unusable mainDocument falls back to the index page, which runApp has already found among the
// assets.
WindowSpec mainWindowSpec(const Runtime& rt) {
    WindowSpec spec;
    spec.label = "main";
    auto address = documentAddress(rt.options.mainDocument);
    spec.address = address ? *address : "lumora://localhost/index.html";
    spec.title = std::string(product::name);
    spec.width = 1400;
    spec.height = 900;
    spec.minWidth = 980;
    spec.minHeight = 640;
    return spec;
}

// May be called repeatedly: activation, file opening and automation all come here, and an open
// main window is brought forward, not opened twice.
void ensureMainWindow(Runtime& rt) {
    // There is no web host before startup or after shutdown.
    if (!rt.webHost) return;
    if (rt.webHost->hasWindow("main")) {
        (void)rt.webHost->present("main");
        return;
    }
    if (auto opened = rt.webHost->openWindow(mainWindowSpec(rt)); !opened) {
        rt.buildError = opened.error();
        g_application_quit(G_APPLICATION(rt.ctx->app));
    }
}

// GApplication emits this once, in the primary instance, before activate or open. A second launch
// that hands its files over never gets here and so creates no web host.
void onStartup(GApplication* app, gpointer data) {
    auto& rt = *static_cast<Runtime*>(data);
    WebHost::Settings settings;
    settings.dataDir = rt.ctx->appDataDir + "/WebKit";
    settings.cacheDir = rt.ctx->appDataDir + "/WebKitCache";
    settings.extraScript = rt.options.extraScript;
    settings.consoleToStdout = rt.options.consoleToStdout;
    settings.automation = rt.options.automation;
    WebHost::Callbacks callbacks;
    // The label comes from the web host and not from the message, so commands can rely on it to
    // know which window is asking.
    callbacks.onMessage = [&rt](const std::string& label, Json message, Reply reply) {
        rt.dispatcher.dispatch(std::move(message), label, std::move(reply));
    };
    // Drops the listeners registered under that label, so a document that is gone leaves none
    // behind for the next one.
    callbacks.onDocumentGone = [&rt](const std::string& label) { rt.ctx->events.forget(label); };
    callbacks.onAutomationWindow = [&rt] { ensureMainWindow(rt); };
    rt.webHost = std::make_unique<WebHost>(GTK_APPLICATION(app), *rt.assets, settings, callbacks);
    // A borrowed pointer; the Runtime owns the object and onShutdown clears this again.
    rt.ctx->webHost = rt.webHost.get();
    installMenu(GTK_APPLICATION(app), *rt.ctx);
}

void onActivate(GApplication*, gpointer data) { ensureMainWindow(*static_cast<Runtime*>(data)); }

// Runs in place of activate when files are given, also for files passed on by a second launch, so
// it has to provide the window itself.
void onOpen(GApplication*, GFile** files, gint count, gchar*, gpointer data) {
    auto& rt = *static_cast<Runtime*>(data);
    ensureMainWindow(rt);
    std::vector<std::string> uris;
    for (gint i = 0; i < count; ++i) {
        GCharPtr uri(g_file_get_uri(files[i]));
        if (uri) uris.emplace_back(uri.get());
    }
    // The callback is optional; without one the files only bring up the window.
    if (rt.ctx->onOpenDocuments) rt.ctx->onOpenDocuments(uris);
}

void onShutdown(GApplication*, gpointer data) {
    auto& rt = *static_cast<Runtime*>(data);
    // Cleared before the host is destroyed, so a command that runs during teardown finds null and
    // not a half-destroyed object.
    rt.ctx->webHost = nullptr;
    rt.webHost.reset();
}

}  // namespace

int runApp(int argc, char** argv, AppOptions options) {
    Runtime rt;
    rt.options = std::move(options);

    // "--automation" is ours (a WebDriver launches us with it); the rest are
    // documents for the application to open.
    std::vector<char*> args;
    // Index 0 is kept whatever it says, being the program name. {"lumora", "--automation",
    // "a.verse"} becomes {"lumora", "a.verse"} with argc 2; left in, the flag would be rejected as
    // an unknown option.
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == kAutomationFlag)
            rt.options.automation = true;
        else
            args.push_back(argv[i]);
    }
    if (rt.options.automation && !automationAvailable())
        return buildFailed("automation is only available in test builds");
    // argv must end with a null pointer that argc does not count, hence the minus one below.
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    rt.installedProgram = installedProgramPath(argc > 0 ? argv[0] : nullptr);

    // 1. The development environment file; absent on users' machines.
    loadEnvFile(std::string(build::envFilePath));

    // 2. The application.
    const std::string identifier(product::identifier);
    // HANDLES_OPEN turns file arguments into the open signal. Without the non-unique flag a later
    // launch passes its files to the first instance and ends.
    auto flags = static_cast<GApplicationFlags>(G_APPLICATION_HANDLES_OPEN |
                                                (rt.options.singleInstance ? 0 : G_APPLICATION_NON_UNIQUE));
    auto app = GObjectPtr<GtkApplication>::adopt(gtk_application_new(identifier.c_str(), flags));
    g_set_application_name(std::string(product::name).c_str());

    auto dataDir = appDataDir();
    if (!dataDir) return buildFailed(dataDir.error());
    auto safetyDir = safetyCopiesDir();
    if (!safetyDir) return buildFailed(safetyDir.error());
    rt.assets = std::make_unique<AssetStore>(rt.options.documents);
    // Checked before the loop, so a build without documents fails with a message and not with an
    // empty window.
    if (!rt.assets->find("index.html")) return buildFailed("the embedded documents have no index.html");
    rt.ctx = std::make_unique<HostContext>(dataDir.value(), safetyDir.value());
    HostContext& ctx = *rt.ctx;
    ctx.app = app.get();
    // Only asks the loop to end and then returns, so the calling command can still give its
    // answer.
    ctx.exit = [&rt](int code) {
        rt.exitCode = code;
        g_application_quit(G_APPLICATION(rt.ctx->app));
    };
    ctx.restart = [&rt] {
        rt.restart = true;
        g_application_quit(G_APPLICATION(rt.ctx->app));
    };

    // 3. Facilities, in order: dialogs, file system, updater (with the host
    //    commands below), process; then windows and events.
    rt.dispatcher.add(dialogFacilityCommands(ctx));
    rt.dispatcher.add(fileFacilityCommands(ctx.fileScope));
    rt.dispatcher.add(processFacilityCommands(ctx));
    rt.dispatcher.add(windowFacilityCommands(ctx));
    rt.dispatcher.add(eventFacilityCommands(ctx));
    // 4. The PendingVerse slot is part of the context, created empty.
    // 5. The command handler.
    rt.dispatcher.add(buildHostCommands(ctx));
    // Probes are added last and through their own call, after the host's commands are in place.
    if (rt.options.extraCommands) rt.dispatcher.addProbes(rt.options.extraCommands(ctx));

    // 6. Build on start-up: web context, scheme, menu; the main window on
    //    activation or when documents are opened.
    g_signal_connect(app.get(), "startup", G_CALLBACK(onStartup), &rt);
    g_signal_connect(app.get(), "activate", G_CALLBACK(onActivate), &rt);
    g_signal_connect(app.get(), "open", G_CALLBACK(onOpen), &rt);
    g_signal_connect(app.get(), "shutdown", G_CALLBACK(onShutdown), &rt);

    // 7. The event loop; it ends when the last window has closed.
    int status = 0;
    {
        // Limited to this block, so it is gone before the application it points to is released.
        const QuitOnSignals quitOnSignals(G_APPLICATION(app.get()));
        status = g_application_run(G_APPLICATION(app.get()), argc, argv);
    }
    app.reset();  // releases the bus name, so a restarted instance becomes the primary

    // A failed build comes first: even with a restart asked for, it is reported and ends with 1.
    if (!rt.buildError.empty()) return buildFailed(rt.buildError);
    if (rt.restart && !rt.installedProgram.empty()) {
        // Only the program path is passed, so a restart opens no documents and drops
        // "--automation". execv returns only when it fails, which is the one way to reach the
        // lines after it.
        char* args[] = {rt.installedProgram.data(), nullptr};
        execv(rt.installedProgram.c_str(), args);
        std::fprintf(stderr, "[host] restart failed: %s\n", g_strerror(errno));
        return 1;
    }
    // The loop's own failure outranks the code given to exit. With status 0 and exit(3) the answer
    // is 3.
    return status != 0 ? status : rt.exitCode;
}

}  // namespace lumora
