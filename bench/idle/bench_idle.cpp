// Lumora's own host and documents for the idle benchmark, plus two things
// the run needs: global keys written before the page's scripts run
// (LUMORA_BENCH_SEED, a JSON object of key to text), and a probe that prints
// "ready" once as many elements match a selector as asked
// (LUMORA_BENCH_READY, {"selector": …, "count": n}); LUMORA_BENCH_SCRIPT
// adds a script of one's own for looking into a run. Files named on the
// command line are opened as a user's launch would open them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/application.h"

namespace lumora {
AssetBundle uiAssets();
}

using namespace lumora;

namespace {

Json envJson(const char* name, Json fallback) {
    const char* text = std::getenv(name);
    if (!text) return fallback;
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        std::fprintf(stderr, "%s is not JSON\n", name);
        std::exit(2);
    }
    return value;
}

std::string probeScript(const Json& seed, const Json& ready) {
    return "(() => {\n"
           "  const seed = " + seed.dump() + ";\n"
           "  for (const [k, v] of Object.entries(seed)) { try { localStorage.setItem(k, String(v)); } catch {} }\n"
           "  const want = " + ready.dump() + ";\n"
           "  if (!want) return;\n"
           "  const poll = setInterval(() => {\n"
           "    if (document.querySelectorAll(want.selector).length < want.count) return;\n"
           "    clearInterval(poll);\n"
           "    window.__lumoraInternals.invoke('bench_ready');\n"
           "  }, 250);\n"
           "})();\n";
}

}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.documents = uiAssets();
    options.extraScript = probeScript(envJson("LUMORA_BENCH_SEED", Json::object()), envJson("LUMORA_BENCH_READY", Json()));
    // A diagnostic script of one's own, with the console on standard output.
    if (const char* extra = std::getenv("LUMORA_BENCH_SCRIPT")) {
        options.extraScript += extra;
        options.consoleToStdout = true;
    }
    options.extraCommands = [](HostContext&) {
        return std::vector<Command>{{"bench_ready", RunsOn::MainThread,
                                     [](const Json&, const CommandContext&) -> Result<Json> {
                                         std::printf("ready\n");
                                         std::fflush(stdout);
                                         return Json();
                                     },
                                     {}}};
    };
    return runApp(argc, argv, std::move(options));
}
