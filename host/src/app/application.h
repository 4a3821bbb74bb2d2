#pragma once
// Start-up and the event loop of the host.
#include <functional>
#include <string>
#include <vector>

#include "app/host_context.h"
#include "assets/asset_bundle.h"
#include "bridge/command.h"

namespace lumora {

struct AppOptions {
    AssetBundle documents;                   // the embedded UI documents
    std::string mainDocument = "index.html";
    bool singleInstance = true;              // a second launch hands its files to the first
    bool consoleToStdout = false;
    bool automation = false;                 // also set by "--automation" (test builds only)
    std::string extraScript;                 // appended to the bridge script
    // Extra commands (test and benchmark probes), registered last.
    std::function<std::vector<Command>(HostContext&)> extraCommands;
};

// Runs the host until its last window closes; answers the exit code.
int runApp(int argc, char** argv, AppOptions options);

}  // namespace lumora
