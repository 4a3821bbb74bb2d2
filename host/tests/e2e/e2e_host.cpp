// The real host serving the fixture pages of tests/e2e/pages. The page named
// by the scenario runs its checks and reports one line through `e2e_report`;
// this program prints it ("E2E-RESULT PASS …" or "E2E-RESULT FAIL …") and
// exits 0 only on PASS.
#include <fcntl.h>
#include <signal.h>
#include <glib.h>
#include <stdio.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/application.h"
#include "bridge/args.h"
#include "platform/gobject_ptr.h"
#include "platform/web_host.h"

namespace lumora {
AssetBundle e2ePagesAssets();
}

using namespace lumora;

namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Swaps "Safety Copies/race/swap" (a real folder holding target.txt) with
// "Safety Copies/race/alt" (a link to a folder outside) over and over, with
// seeded pauses, while the page runs file operations on swap/target.txt.
class LinkSwapper {
public:
    Result<Json> start(const HostContext& ctx, unsigned seed) {
        (void)stop();
        const fs::path race = fs::path(ctx.safetyCopiesDir) / "race";
        outside_ = fs::path(ctx.appDataDir) / "outside";
        std::error_code ec;
        fs::remove_all(race, ec);
        fs::remove_all(outside_, ec);
        fs::create_directories(race / "swap", ec);
        fs::create_directories(outside_, ec);
        std::ofstream(race / "swap/target.txt") << "inside";
        std::ofstream(outside_ / "target.txt") << "outside";
        fs::create_directory_symlink(outside_, race / "alt", ec);
        if (ec) return fail("cannot set up the race: " + ec.message());
        running_ = true;
        thread_ = std::thread([this, race, seed] {
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> pause(0, 200);
            const std::string a = (race / "swap").string(), b = (race / "alt").string();
            while (running_) {
                renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
                for (int i = pause(random); i > 0; --i) std::this_thread::yield();
            }
        });
        return Json((race / "swap/target.txt").string());
    }

    // What is outside afterwards: it must be exactly what was put there.
    Result<Json> stop() {
        running_ = false;
        if (thread_.joinable()) thread_.join();
        Json names = Json::array();
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(outside_, ec)) names.push_back(entry.path().filename().string());
        return Json{{"outside", fileText(outside_ / "target.txt")}, {"entries", names}};
    }

    ~LinkSwapper() { (void)stop(); }

private:
    fs::path outside_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// Runs a script in another window's page and answers its value as text.
void evaluateIn(HostContext& ctx, const std::string& label, const std::string& script, Reply reply) {
    WebKitWebView* view = ctx.webHost ? ctx.webHost->webView(label) : nullptr;
    if (!view) return reply(fail("no window " + label));
    auto* pending = std::make_unique<Reply>(std::move(reply)).release();  // owned by the callback
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Reply> answer(static_cast<Reply*>(data));
            GError* error = nullptr;
            auto value = GObjectPtr<JSCValue>::adopt(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error));
            if (!value) {
                GErrorPtr owned(error);
                return (*answer)(fail(owned ? owned->message : "evaluation failed"));
            }
            GCharPtr text(jsc_value_to_string(value.get()));
            (*answer)(Json(std::string(text ? text.get() : "")));
        },
        pending);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <scenario>\n", argv[0]);
        return 2;
    }
    const std::string scenario = argv[1];

    // Hang guard: a scenario that never reports fails instead of blocking the run.
    g_timeout_add_seconds(150, [](gpointer) -> gboolean {
        std::printf("E2E-RESULT FAIL no result within the time limit\n");
        std::fflush(stdout);
        _exit(1);
    }, nullptr);

    // A GLib critical (for example a call on a freed object) ends the run,
    // so a scenario cannot pass over one.
    g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_FATAL_MASK | G_LOG_LEVEL_CRITICAL));

    auto swapper = std::make_shared<LinkSwapper>();
    AppOptions options;
    options.documents = e2ePagesAssets();
    options.singleInstance = false;  // scenarios may run side by side
    options.consoleToStdout = std::getenv("LUMORA_E2E_CONSOLE") != nullptr;
    options.extraCommands = [scenario, swapper](HostContext& ctx) {
        return std::vector<Command>{
            {"e2e_race", RunsOn::MainThread,
             [&ctx, swapper](const Json& args, const CommandContext&) -> Result<Json> {
                 auto action = requireText(args, "action");
                 if (!action) return Error{action.error()};
                 if (action.value() == "stop") return swapper->stop();
                 auto seed = optionalInteger(args, "seed");
                 if (!seed) return Error{seed.error()};
                 return swapper->start(ctx, static_cast<unsigned>(seed.value().value_or(1)));
             },
             {}},
            {"e2e_eval", RunsOn::MainThread, {},
             [&ctx](const Json& args, const CommandContext&, Reply reply) {
                 auto label = requireText(args, "label");
                 auto script = requireText(args, "script");
                 if (!label || !script) return reply(fail("e2e_eval needs a label and a script"));
                 evaluateIn(ctx, label.value(), script.value(), std::move(reply));
             }},
            {"e2e_scenario", RunsOn::MainThread,
             [scenario](const Json&, const CommandContext&) -> Result<Json> { return Json(scenario); }, {}},
            {"e2e_echo", RunsOn::MainThread,
             [](const Json& args, const CommandContext& call) -> Result<Json> {
                 return Json{{"args", args}, {"sender", call.senderLabel}};
             },
             {}},
            {"e2e_paths", RunsOn::MainThread,
             [&ctx](const Json&, const CommandContext&) -> Result<Json> {
                 return Json{{"safetyCopies", ctx.safetyCopiesDir}, {"appData", ctx.appDataDir}};
             },
             {}},
            // What document opening does with an accepted path.
            {"e2e_deliver", RunsOn::MainThread,
             [&ctx](const Json& args, const CommandContext&) -> Result<Json> {
                 auto path = requireText(args, "path");
                 if (!path) return Error{path.error()};
                 ctx.rememberDeliveredPath(path.value());
                 ctx.pendingVerse.put(path.value());
                 ctx.emitToAll("verse-open", path.value());
                 return Json();
             },
             {}},
            // Prints the page's result line, then sends this process SIGTERM:
            // the run passes only when the process then ends as a quit does.
            {"e2e_terminate", RunsOn::MainThread,
             [](const Json& args, const CommandContext& call) -> Result<Json> {
                 auto text = optionalText(args, "line");
                 const std::string line = text && text.value() ? *text.value() : "FAIL empty report";
                 std::printf("E2E-RESULT %s [from %s]\n", line.c_str(), call.senderLabel.c_str());
                 std::fflush(stdout);
                 g_idle_add([](gpointer) -> gboolean {
                     kill(getpid(), SIGTERM);
                     return G_SOURCE_REMOVE;
                 }, nullptr);
                 return Json();
             },
             {}},
            {"e2e_report", RunsOn::MainThread,
             [&ctx](const Json& args, const CommandContext& call) -> Result<Json> {
                 auto text = optionalText(args, "line");
                 const std::string line = text && text.value() ? *text.value() : "FAIL empty report";
                 std::printf("E2E-RESULT %s [from %s]\n", line.c_str(), call.senderLabel.c_str());
                 std::fflush(stdout);
                 ctx.exit(line.rfind("PASS", 0) == 0 ? 0 : 1);
                 return Json();
             },
             {}},
        };
    };
    char* args[] = {argv[0], nullptr};
    return runApp(1, args, std::move(options));
}
