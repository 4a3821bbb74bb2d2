// The real host under a display: a document given at launch is handed over
// once through take_pending_verse, and a second launch with another document
// reaches the running instance as `verse-open`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/host_context.h"
#include "platform/sync_command.h"

namespace lumora {
// Declared outside the unnamed namespace so that it links to the definition elsewhere; inside, it
// would name a separate function local to this file.
AssetBundle e2ePagesAssets();
}

namespace lumora {
namespace {

namespace fs = std::filesystem;

// Tells the two processes apart, as both run the same test: when set, it holds the document path
// and marks the process as the second launch.
constexpr const char* kForwardVariable = "LUMORA_TEST_FORWARD_DOCUMENT";

// Runs in the main document; reports one JSON line through `probe_report`.
constexpr const char* kProbe = R"JS(
(async () => {
  if (location.pathname !== '/index.html') return;
  const b = window.__lumoraInternals;
  const report = (line) => b.invoke('probe_report', { line });
  try {
    const events = [];
    let second;
    const secondArrived = new Promise((resolve) => { second = resolve; });
    await b.listen('verse-open', (path) => {
      events.push(path);
      if (String(path).endsWith('Two.verse')) second();
    });
    const first = await b.invoke('take_pending_verse');
    const again = await b.invoke('take_pending_verse');
    const bytes = Array.from(await b.invoke('read_file_bytes', { path: first }));
    await b.invoke('probe_second_launch');
    await secondArrived;
    const slot = await b.invoke('take_pending_verse');
    await report(JSON.stringify({ first, again, bytes, events, slot }));
  } catch (error) {
    await report(JSON.stringify({ error: String(error && error.message || error) }));
  }
})();
)JS";

std::string selfPath() {
    std::error_code ec;
    // With the error code overload a failed read gives an empty path instead of an exception.
    return fs::read_symlink("/proc/self/exe", ec).string();
}

// argv is taken by value because raw points into its strings, which must stay in place until
// runApp returns. The closing null pointer follows the C convention for argv and is not counted in
// argc.
int launch(std::vector<std::string> argv, AppOptions options) {
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    return runApp(static_cast<int>(argv.size()), raw.data(), std::move(options));
}

TEST(VerseOpenSession, LaunchHandsOverOnceAndASecondLaunchReachesTheFirst) {
    const char* inSession = std::getenv("LUMORA_IN_TEST_SESSION");
    if (!inSession || std::string(inSession) != "1") GTEST_SKIP() << "needs scripts/test-session";

    AppOptions options;
    options.documents = e2ePagesAssets();
    options.singleInstance = true;

    // The second launch: this same binary, started by the first instance.
    if (const char* forward = std::getenv(kForwardVariable)) {
        // Returning straight after this keeps the second process from installing the probe, which
        // would start a third one.
        EXPECT_EQ(launch({selfPath(), forward}, options), 0);
        return;
    }

    const fs::path dir = fs::temp_directory_path() / ("lumora-verse-open-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string one = (dir / "One.verse").string();
    const std::string two = (dir / "Two.verse").string();
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the host starts.
    std::ofstream(one) << "one";
    std::ofstream(two) << "two";
    // A data folder of its own: two hosts must never share one.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);

    std::string reported;
    HostContext* host = nullptr;
    // The probe subscribes to verse-open before it asks for the second launch, so the event cannot
    // be missed. It takes the pending document twice, reads the file, waits for Two.verse, then
    // takes the slot once more and reports everything in a single line.
    options.extraScript = kProbe;
    // The commands capture locals of this test by reference, which holds because launch returns
    // before they go out of scope.
    options.extraCommands = [&](HostContext& ctx) {
        host = &ctx;
        return std::vector<Command>{
            syncCommand("probe_report", RunsOn::MainThread,
                        [&](const Json& args, const CommandContext&) -> Result<Json> {
                            reported = args.value("line", std::string());
                            // The report is the probe's last step, so the session ends here with
                            // the status 0 that the test expects.
                            ctx.exit(0);
                            return Json();
                        }),
            syncCommand("probe_second_launch", RunsOn::MainThread,
                        [two](const Json&, const CommandContext&) -> Result<Json> {
                            // g_environ_setenv works on the copied list and takes it over, so the
                            // variable reaches the child only and this process never looks like a
                            // second launch.
                            gchar** env = g_environ_setenv(g_get_environ(), kForwardVariable, two.c_str(), TRUE);
                            std::string exe = selfPath();
                            // Limits the child to this suite, as it would otherwise run every test
                            // in the binary.
                            std::string filter = "--gtest_filter=VerseOpenSession.*";
                            char* argv[] = {exe.data(), filter.data(), nullptr};
                            GError* error = nullptr;
                            // Returns without waiting for the child, which matters because this
                            // runs on the main thread and the running instance still has to
                            // receive the child's document.
                            const bool started =
                                g_spawn_async(nullptr, argv, env, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr,
                                              nullptr, nullptr, &error);
                            g_strfreev(env);
                            if (!started) {
                                // Copied first, since g_error_free releases the message too.
                                std::string m = error->message;
                                g_error_free(error);
                                return fail(m);
                            }
                            return Json();
                        }),
        };
    };
    // Hang guard only: a run that never reports fails instead of blocking.
    const guint guard = g_timeout_add_seconds(
        90,
        [](gpointer data) -> gboolean {
            // The timer is given the address of host because the pointer is still null when the
            // timer is set; it is filled in once extraCommands runs.
            auto* ctx = *static_cast<HostContext**>(data);
            if (ctx) ctx->exit(1);
            return G_SOURCE_REMOVE;
        },
        &host);

    // notes.VERSE is passed but never created. The checks below expect One.verse from the slot and
    // no event for either launch document.
    const int status = launch({selfPath(), one, (dir / "notes.VERSE").string()}, options);
    g_source_remove(guard);
    fs::remove_all(dir);

    EXPECT_EQ(status, 0);
    // With exceptions off, an empty report, as after the hang guard fires, gives a discarded value
    // that the next assertion turns into a plain failure.
    const Json result = Json::parse(reported, nullptr, false);
    ASSERT_TRUE(result.is_object()) << reported;
    ASSERT_FALSE(result.contains("error")) << reported;
    EXPECT_EQ(result["first"], one);
    EXPECT_TRUE(result["again"].is_null());
    // The characters become the numbers 111, 110 and 101, matching the byte values the script
    // reports.
    EXPECT_EQ(result["bytes"], Json::array({'o', 'n', 'e'}));
    EXPECT_EQ(result["events"], Json::array({two}));
    // The forwarded document is expected both as an event and in the slot, so a page that was not
    // yet listening could still fetch it.
    EXPECT_EQ(result["slot"], two);
}

}  // namespace
}  // namespace lumora
