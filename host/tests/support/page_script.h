#pragma once
// Running script in a web view from a test: the main loop turns until the
// answer comes (or a hang guard runs out).
#include <webkit/webkit.h>

#include <string>

namespace lumora::testing {

inline void spinUntil(const bool& done) {
    const gint64 giveUp = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;  // hang guard only
    while (!done && g_get_monotonic_time() < giveUp) g_main_context_iteration(nullptr, TRUE);
}

struct ScriptCall {
    bool done = false;
    std::string value;  // the result as text
};

// Starts `script` without waiting for it.
inline void startScript(WebKitWebView* view, const std::string& script, ScriptCall& call) {
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* c = static_cast<ScriptCall*>(data);
            if (JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr)) {
                char* text = jsc_value_to_string(v);
                c->value = text ? text : "";
                g_free(text);
                g_object_unref(v);
            }
            c->done = true;
        },
        &call);
}

// Loads `html` as the document at `base` and waits until it has loaded.
inline void loadHtml(WebKitWebView* view, const char* html, const char* base) {
    bool loaded = false;
    const gulong id = g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer d) {
                                           if (e == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(d) = true;
                                       }),
                                       &loaded);
    webkit_web_view_load_html(view, html, base);
    spinUntil(loaded);
    g_signal_handler_disconnect(view, id);
}

inline std::string evaluate(WebKitWebView* view, const std::string& script) {
    ScriptCall call;
    startScript(view, script, call);
    spinUntil(call.done);
    return call.value;
}

}  // namespace lumora::testing
