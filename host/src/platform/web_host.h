#pragma once
// The windows and their web views: one web context and one network session
// for all of them (so storage and broadcast channels are shared), the
// document scheme, the injected bridge and the message handler.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_store.h"
#include "assets/scheme_handler.h"
#include "bridge/command.h"
#include "platform/gobject_ptr.h"

namespace lumora {

struct WindowSpec {
    std::string label;
    std::string address;  // absolute lumora://localhost/… address
    std::string title = "Lumora";
    int width = 800;
    int height = 600;
    int minWidth = 0;
    int minHeight = 0;
    bool resizable = true;
    bool focus = true;
    bool fullScreen = false;
    // A window that may not set its own title shows its document's title.
    bool followDocumentTitle = false;
};

// A window label: 1 to 64 of A–Z, a–z, 0–9, "-", "_", ":".
bool validWindowLabel(const std::string& label);

class WebHost {
public:
    struct Settings {
        std::string dataDir;   // website data (storage, IndexedDB)
        std::string cacheDir;
        std::string extraScript;  // appended to the bridge script (test probes)
        bool consoleToStdout = false;
        bool automation = false;  // views may be driven by WebDriver (test builds)
        // Painted behind every view until its document draws, so no window
        // ever shows a flash of another colour.
        std::string background = "#08090b";
    };
    struct Callbacks {
        // A message from the page of window `label`, already known to come
        // from a document on our origin.
        std::function<void(const std::string& label, Json message, Reply reply)> onMessage;
        // The window's page was replaced (new document or closed window).
        std::function<void(const std::string& label)> onDocumentGone;
        // A WebDriver session wants the main window; open it when it is not.
        std::function<void()> onAutomationWindow;
    };

    WebHost(GtkApplication* app, const AssetStore& assets, Settings settings, Callbacks callbacks);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    Status openWindow(const WindowSpec& spec);
    bool hasWindow(const std::string& label) const { return windows_.contains(label); }
    std::vector<std::string> labels() const;

    Status close(const std::string& label);
    Status present(const std::string& label);
    Status setTitle(const std::string& label, const std::string& title);
    Status setFullScreen(const std::string& label, bool fullScreen);
    Result<bool> isFullScreen(const std::string& label) const;

    // Runs a script in the window's page (main world); no answer.
    void evaluate(const std::string& label, const std::string& script);

    GtkWindow* window(const std::string& label) const;
    WebKitWebView* webView(const std::string& label) const;
    // The label of the application's active window, or "" when none.
    std::string activeLabel() const;

    // Entry points of the GTK/WebKit signal handlers.
    struct Record;  // one window with its view
    void handleMessage(const std::string& label, Json message, Reply reply);
    // A bridge call posted to the document scheme; true when the request was one.
    bool handleBulkRequest(WebKitURISchemeRequest* request);
    void documentGone(const std::string& label);
    void windowDestroyed(Record* record);

private:
    Record* find(const std::string& label) const;

    GtkApplication* app_;
    Settings settings_;
    Callbacks callbacks_;
    std::unique_ptr<DocumentScheme> scheme_;  // outlives the context below
    GObjectPtr<WebKitWebContext> context_;
    GObjectPtr<WebKitNetworkSession> session_;
    GObjectPtr<WebKitSettings> viewSettings_;
    GdkRGBA background_{};
    std::map<std::string, std::unique_ptr<Record>> windows_;
};

}  // namespace lumora
