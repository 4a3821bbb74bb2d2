// Lumora's own start-up path with the real UI documents, plus a probe that
// prints the time of the main document's first paint and quits.
#include <string>

#include "app/application.h"
#include "bench_clock.h"

namespace lumora {
AssetBundle uiAssets();
}

using namespace lumora;

int main(int argc, char** argv) {
    AppOptions options;
    options.documents = uiAssets();
    options.extraScript = std::string("window.__benchPainted = () => window.__lumoraInternals.invoke('bench_painted');") +
                          benchPaintProbe();
    options.extraCommands = [](HostContext& ctx) {
        return std::vector<Command>{{"bench_painted", RunsOn::MainThread,
                                     [&ctx](const Json&, const CommandContext&) -> Result<Json> {
                                         benchPrintPainted();
                                         ctx.exit(0);
                                         return Json();
                                     },
                                     {}}};
    };
    char* args[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    return runApp(1, args, std::move(options));
}
