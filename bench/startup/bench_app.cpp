// Lumora's own start-up path with the real UI documents, plus probes that
// print the time of the main document's first paint and of the universe drawn
// with its real fonts (the UI's lum-universe-drawn event), then quit.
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
                          benchPaintProbe() +
                          "addEventListener('lum-universe-drawn', () => window.__lumoraInternals.invoke('bench_drawn'),"
                          " { once: true });";
    options.extraCommands = [](HostContext& ctx) {
        return std::vector<Command>{{"bench_painted", RunsOn::MainThread,
                                     [](const Json&, const CommandContext&) -> Result<Json> {
                                         benchPrintPainted();
                                         return Json();
                                     },
                                     {}},
                                    {"bench_drawn", RunsOn::MainThread,
                                     [&ctx](const Json&, const CommandContext&) -> Result<Json> {
                                         benchPrintMark("drawn-ms");
                                         ctx.exit(0);
                                         return Json();
                                     },
                                     {}}};
    };
    char* args[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    return runApp(1, args, std::move(options));
}
