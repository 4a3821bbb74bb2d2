// The real host serving the fixture pages of tests/e2e/pages. The page named
// by the scenario runs its checks and reports one line through `e2e_report`;
// this program prints it ("E2E-RESULT PASS …" or "E2E-RESULT FAIL …") and
// exits 0 only on PASS.
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/application.h"
#include "bridge/args.h"

namespace lumora {
AssetBundle e2ePagesAssets();
}

using namespace lumora;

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

    AppOptions options;
    options.documents = e2ePagesAssets();
    options.singleInstance = false;  // scenarios may run side by side
    options.consoleToStdout = std::getenv("LUMORA_E2E_CONSOLE") != nullptr;
    options.extraCommands = [scenario](HostContext& ctx) {
        return std::vector<Command>{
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
            {"e2e_report", RunsOn::MainThread,
             [&ctx](const Json& args, const CommandContext& call) -> Result<Json> {
                 const std::string line = args.value("line", std::string("FAIL empty report"));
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
