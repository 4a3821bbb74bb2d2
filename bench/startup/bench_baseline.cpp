// The baseline: a bare GTK window with one web view showing a page from a
// custom scheme, with the same first-paint probe. The page is empty, or with
// "--static=<bytes>" a static page of about that many bytes of text on the
// app's dark colours (what the app's start-up is compared with once drawn).
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_clock.h"

namespace {

// servePage is registered without user data, so it finds the page here. main may replace it before
// the loop starts; after that it must not change, because streams read from its memory.
std::string gPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title></title></head><body></body></html>";

// Adds whole paragraphs of 40 words until the page has reached the wanted size. The size is tested
// before each one, so the result runs over by part of a paragraph plus the closing tags, and 0
// gives the heading alone.
std::string staticPage(std::size_t bytes) {
    std::string page =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Static</title><style>"
        "html,body{margin:0;background:#08090b;color:#eceef2;font:15px sans-serif}p{margin:8px 24px}"
        "</style></head><body><h1>Static page</h1>";
    static const char* kWords[] = {"globe ", "cube ", "card ", "space ", "orbit ", "sign ", "note ", "moon "};
    std::size_t n = 0;
    while (page.size() < bytes) {
        page += "<p>";
        for (int i = 0; i < 40; ++i) page += kWords[(n++ * 7 + static_cast<std::size_t>(i)) % 8];
        page += "</p>";
    }
    return page + "</body></html>";
}

// Answers any lumora: address with the same page, without looking at the path.
void servePage(WebKitURISchemeRequest* request, gpointer) {
    // With no destroy function the stream borrows gPage's bytes and neither copies nor frees them.
    GInputStream* stream = g_memory_input_stream_new_from_data(gPage.data(), static_cast<gssize>(gPage.size()), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(gPage.size()), "text/html");
    // The request holds its own reference to the stream, so only the one from creation is given up
    // here.
    g_object_unref(stream);
}

void onPainted(WebKitUserContentManager*, JSCValue*, gpointer app) {
    benchPrintPainted();
    g_application_quit(G_APPLICATION(app));
}

// Sets up everything the page depends on, scheme, probe and message handler, before the load
// starts.
void activate(GtkApplication* app, gpointer) {
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "lumora", servePage, nullptr, nullptr);
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "lumora");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    // The shared probe calls window.__benchPainted, which has to be defined by the program that
    // uses it; here it posts to the "bench" handler.
    const std::string probe = std::string("window.__benchPainted = () => window.webkit.messageHandlers.bench.postMessage(1);") +
                              benchPaintProbe();
    // Injected at document start, so the probe's load listener is in place before the load event
    // can fire.
    WebKitUserScript* script = webkit_user_script_new(probe.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    // This name, the signal detail below and messageHandlers.bench in the probe must stay the
    // same, or the paint is never reported and the program does not quit.
    webkit_user_content_manager_register_script_message_handler(content, "bench", nullptr);
    g_signal_connect(content, "script-message-received::bench", G_CALLBACK(onPainted), app);
    // Both properties can only be set at construction, hence g_object_new. The view takes its own
    // references, which lets the two below be released.
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                              content, nullptr));
    g_object_unref(content);
    g_object_unref(context);
    GtkWidget* window = gtk_application_window_new(app);
    // The same size as the app's main window, so both paint an equal area.
    gtk_window_set_default_size(GTK_WINDOW(window), 1400, 900);
    gtk_window_set_child(GTK_WINDOW(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "lumora://localhost/index.html");
    gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string flag = "--static=";
    // "--static=50000" builds a page of about 50,000 bytes. A value that is not a number reads as
    // 0.
    if (argc > 1 && std::string(argv[1]).starts_with(flag))
        gPage = staticPage(static_cast<std::size_t>(std::strtoull(argv[1] + flag.size(), nullptr, 10)));
    // Non-unique, so a run opens its own window and does not hand its activation to an instance
    // still running.
    GtkApplication* app = gtk_application_new("com.quillfern.lumora.benchbaseline", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(activate), nullptr);
    // Only the program name is passed on, since GApplication would reject "--static" as an unknown
    // option.
    char* args[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    const int status = g_application_run(G_APPLICATION(app), 1, args);
    g_object_unref(app);
    return status;
}
