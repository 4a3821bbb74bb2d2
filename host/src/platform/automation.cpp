/*
 * Comes in two forms, chosen by LUMORA_TEST_AUTOMATION. With it, allowAutomation listens on the
 * web context; when a session starts, the handler describes the application and connects a second
 * handler that supplies the main view on request. The test overrides are read from the
 * environment. Without it, the same functions exist but ignore the environment and refuse
 * automation.
 */
#include "platform/automation.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/test_trust.h"
#include "product_info.h"

namespace lumora {

#ifdef LUMORA_TEST_AUTOMATION

namespace {

// Boxes the callback so that it can travel through the single data pointer of a C signal.
struct AutomationHooks {
    std::function<WebKitWebView*()> mainView;
};

WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
    auto* hooks = static_cast<AutomationHooks*>(data);
    WebKitWebView* view = hooks->mainView ? hooks->mainView() : nullptr;
    if (!view) std::fprintf(stderr, "[host] automation: no main window to hand over\n");
    return view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    const std::string name(product::packageName);
    const std::string version(product::version);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    // "1.4.2" gives 1, 4 and 2. Parts that are not there keep their zero, so "1.4" gives 1, 4 and
    // 0.
    std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                        static_cast<guint64>(micro));
    webkit_automation_session_set_application_info(session, info);
    // Drops only our reference; the session holds its own.
    webkit_application_info_unref(info);
    // The hooks are borrowed here, with no destroy function; they stay owned by the connection on
    // the context.
    g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), data);
}

// GLib calls this when the connection goes away; the temporary unique_ptr takes the hooks back and
// deletes them.
void freeHooks(gpointer data, GClosure*) { std::unique_ptr<AutomationHooks>(static_cast<AutomationHooks*>(data)).reset(); }

}  // namespace

bool automationAvailable() { return true; }

std::optional<std::string> testCaFile() {
    const char* path = std::getenv("LUMORA_TEST_CA_FILE");
    // A variable set to the empty string counts as unset.
    if (!path || !*path) return std::nullopt;
    return std::string(path);
}

std::optional<TestUpdateSource> testUpdateSource() {
    const char* endpoint = std::getenv("LUMORA_TEST_UPDATE_ENDPOINT");
    const char* key = std::getenv("LUMORA_TEST_UPDATE_PUBLIC_KEY");
    // Both values are needed; an endpoint without its key is ignored, and so is a key without its
    // endpoint.
    if (!endpoint || !*endpoint || !key || !*key) return std::nullopt;
    return TestUpdateSource{endpoint, key};
}

Status allowAutomation(WebKitWebContext* context, std::function<WebKitWebView*()> mainView) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    // The hooks live as long as the signal connection, that is the context.
    auto hooks = std::make_unique<AutomationHooks>();
    hooks->mainView = std::move(mainView);
    // Ownership passes to the connection here, so nothing may delete the hooks afterwards except
    // freeHooks.
    g_signal_connect_data(context, "automation-started", G_CALLBACK(onAutomationStarted), hooks.release(),
                          freeHooks, GConnectFlags(0));
    return okStatus();
}

#else

bool automationAvailable() { return false; }

std::optional<std::string> testCaFile() { return std::nullopt; }

std::optional<TestUpdateSource> testUpdateSource() { return std::nullopt; }

Status allowAutomation(WebKitWebContext*, std::function<WebKitWebView*()>) {
    return fail("automation is only available in test builds");
}

#endif

}  // namespace lumora
