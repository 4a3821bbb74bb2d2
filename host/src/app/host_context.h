#pragma once
// What the host's commands and services share: the windows, the event hub,
// the file scope, the PendingVerse slot and the delivered-paths registry.
// Created once at start-up; lives until the process ends. Main thread unless
// a member says otherwise.
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/command.h"
#include "bridge/event_hub.h"
#include "bridge/file_scope.h"
#include "documents/delivered_paths.h"
#include "documents/pending_verse.h"

namespace lumora {

class WebHost;

class HostContext {
public:
    HostContext(std::string appDataDir, std::string safetyCopiesDir);
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    // Sends a host event to every window that listens for it.
    void emitToAll(const std::string& event, const Json& payload) { events.emitToAll(event, payload); }
    // Lets read_file_bytes read a path that document opening handed over (any thread).
    void rememberDeliveredPath(const std::string& path) { deliveredPaths.remember(path); }

    GtkApplication* app = nullptr;  // null in unit tests
    WebHost* webHost = nullptr;     // set once the application is built; null in unit tests
    const std::string appDataDir;       // $XDG_DATA_HOME/com.quillfern.lumora
    const std::string safetyCopiesDir;  // appDataDir + "/Safety Copies"

    PendingVerse pendingVerse;      // any thread
    DeliveredPaths deliveredPaths;  // any thread
    EventHub events;
    std::shared_ptr<FileScope> fileScope;

    // Called with the URIs of the documents the system asks us to open (at
    // launch, or forwarded from a second launch). Set by the command wiring.
    std::function<void(const std::vector<std::string>& uris)> onOpenDocuments;

    // Leaves the event loop; the process ends with `code`.
    std::function<void(int code)> exit = [](int) {};
    // Leaves the event loop and starts the installed program again.
    std::function<void()> restart = [] {};
};

}  // namespace lumora
