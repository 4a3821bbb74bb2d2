#include "platform/emoji_picker.h"

#include <memory>

#include "platform/sync_command.h"

namespace lumora {
namespace {

void onPicked(GtkEmojiChooser* chooser, const char* text, gpointer) {
    GtkWidget* view = gtk_widget_get_parent(GTK_WIDGET(chooser));
    if (!view || !WEBKIT_IS_WEB_VIEW(view) || !text) return;
    gtk_widget_grab_focus(view);
    webkit_web_view_execute_editing_command_with_argument(WEBKIT_WEB_VIEW(view), "InsertText", text);
}

void unparent(GtkWidget* chooser) {
    if (gtk_widget_get_parent(chooser)) gtk_widget_unparent(chooser);
}

gboolean unparentLater(gpointer chooser) {
    unparent(GTK_WIDGET(chooser));
    g_object_unref(chooser);
    return G_SOURCE_REMOVE;
}

void onClosed(GtkPopover* chooser, gpointer) {
    // Unparenting inside the popover's own signal is not allowed; do it next turn.
    g_idle_add(unparentLater, g_object_ref(chooser));
}

}  // namespace

void showEmojiChooser(WebKitWebView* view) {
    if (!view) return;
    GtkWidget* chooser = gtk_emoji_chooser_new();
    gtk_widget_set_parent(chooser, GTK_WIDGET(view));
    // Near the top of the page: the caret's place is the page's secret.
    const int width = gtk_widget_get_width(GTK_WIDGET(view));
    const GdkRectangle spot{width / 2, 48, 1, 1};
    gtk_popover_set_pointing_to(GTK_POPOVER(chooser), &spot);
    g_signal_connect(chooser, "emoji-picked", G_CALLBACK(onPicked), nullptr);
    g_signal_connect(chooser, "closed", G_CALLBACK(onClosed), nullptr);
    // A window closed while the chooser is open takes the chooser with it.
    g_signal_connect_object(view, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer c) { unparent(GTK_WIDGET(c)); }),
                            chooser, G_CONNECT_DEFAULT);
    gtk_popover_popup(GTK_POPOVER(chooser));
}

Command showEmojiPickerCommand(std::function<WebKitWebView*()> focusedView) {
    return syncCommand("show_emoji_picker", RunsOn::MainThread,
                       [focusedView](const Json&, const CommandContext&) -> Result<Json> {
                           // Answer first; the chooser opens on the next turn of the loop.
                           auto task = std::make_unique<std::function<WebKitWebView*()>>(focusedView);
                           g_idle_add_full(
                               G_PRIORITY_DEFAULT_IDLE,
                               [](gpointer data) -> gboolean {
                                   auto* find = static_cast<std::function<WebKitWebView*()>*>(data);
                                   showEmojiChooser((*find)());
                                   return G_SOURCE_REMOVE;
                               },
                               task.release(),
                               [](gpointer data) {
                                   delete static_cast<std::function<WebKitWebView*()>*>(data);
                               });
                           return Json(nullptr);
                       });
}

}  // namespace lumora
