// The baseline: a bare GTK window with one web view showing an empty page
// from a custom scheme, with the same first-paint probe.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstring>
#include <string>

#include "bench_clock.h"

namespace {

void serveEmptyPage(WebKitURISchemeRequest* request, gpointer) {
    static const char kPage[] = "<!doctype html><html><head><meta charset=\"utf-8\"><title></title></head><body></body></html>";
    GInputStream* stream = g_memory_input_stream_new_from_data(kPage, std::strlen(kPage), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(kPage)), "text/html");
    g_object_unref(stream);
}

void onPainted(WebKitUserContentManager*, JSCValue*, gpointer app) {
    benchPrintPainted();
    g_application_quit(G_APPLICATION(app));
}

void activate(GtkApplication* app, gpointer) {
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "lumora", serveEmptyPage, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "lumora");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const std::string probe = std::string("window.__benchPainted = () => window.webkit.messageHandlers.bench.postMessage(1);") +
                              benchPaintProbe();
    WebKitUserScript* script = webkit_user_script_new(probe.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    webkit_user_content_manager_register_script_message_handler(content, "bench", nullptr);
    g_signal_connect(content, "script-message-received::bench", G_CALLBACK(onPainted), app);
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                              content, nullptr));
    g_object_unref(content);
    g_object_unref(context);
    GtkWidget* window = gtk_application_window_new(app);
    gtk_window_set_default_size(GTK_WINDOW(window), 1400, 900);
    gtk_window_set_child(GTK_WINDOW(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "lumora://localhost/index.html");
    gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
    GtkApplication* app = gtk_application_new("com.quillfern.lumora.benchbaseline", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(activate), nullptr);
    char* args[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    const int status = g_application_run(G_APPLICATION(app), 1, args);
    g_object_unref(app);
    return status;
}
