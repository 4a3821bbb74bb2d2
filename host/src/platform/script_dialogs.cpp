/*
 * Connects to a view's script-dialog signal and shows the page's questions as GTK message dialogs.
 * onScriptDialog builds the dialog and hands a Pending to its response handler; onResponse passes
 * the user's choice to WebKit and destroys the dialog, which releases the Pending. The page's
 * script stays blocked in between, while the GTK main loop runs on.
 */
#include "platform/script_dialogs.h"

#include <memory>
#include <string>

namespace lumora {
namespace {

// One open dialog: holds WebKit's dialog until the user answers, so the page
// waits; the last reference going (a dialog destroyed unanswered, say with its
// window) answers it as cancelled.
struct Pending {
    WebKitScriptDialog* dialog;
    GtkEntry* entry = nullptr;

    explicit Pending(WebKitScriptDialog* d) : dialog(webkit_script_dialog_ref(d)) {}
    ~Pending() { webkit_script_dialog_unref(dialog); }
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;
};

// Any response other than OK, such as closing the dialog with Escape, counts as cancelled. An
// alert has no answer to set, so it goes straight to the close.
void onResponse(GtkDialog* gtkDialog, int response, gpointer data) {
    auto* p = static_cast<Pending*>(data);
    const bool ok = response == GTK_RESPONSE_OK;
    switch (webkit_script_dialog_get_dialog_type(p->dialog)) {
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed(p->dialog, ok);
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            // Left unset, the page's prompt answers null: cancelled.
            if (ok && p->entry) webkit_script_dialog_prompt_set_text(p->dialog, gtk_editable_get_text(GTK_EDITABLE(p->entry)));
            break;
        default:
            break;
    }
    // The answer has to be set before this call, which lets the page's script go on.
    webkit_script_dialog_close(p->dialog);
    // Destroying the dialog drops its signal handler and with it p, so p must not be used
    // afterwards.
    gtk_window_destroy(GTK_WINDOW(gtkDialog));
}

gboolean onScriptDialog(WebKitWebView* view, WebKitScriptDialog* scriptDialog, gpointer data) {
    const auto type = webkit_script_dialog_get_dialog_type(scriptDialog);
    // FALSE leaves the dialog to WebKit's default handler.
    if (webkit_web_view_is_controlled_by_automation(view) || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        return FALSE;
    GtkRoot* root = gtk_widget_get_root(GTK_WIDGET(view));
    GtkWindow* parent = GTK_IS_WINDOW(root) ? GTK_WINDOW(root) : nullptr;
    const bool question = type != WEBKIT_SCRIPT_DIALOG_ALERT;
    // "Question?\n\nWhat it means." reads as a heading over its explanation.
    const char* raw = webkit_script_dialog_get_message(scriptDialog);
    const std::string message = raw ? raw : "";
    // Only the first blank line splits: "Delete?\n\nIt is gone.\n\nSure?" has the heading
    // "Delete?" and keeps the second gap inside the explanation.
    const auto gap = message.find("\n\n");
    const std::string heading = gap == std::string::npos ? message : message.substr(0, gap);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    // The message is the page's plain text, never markup.
    GtkWidget* dialog = gtk_message_dialog_new(
        parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, question ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
        heading.c_str());
    if (gap != std::string::npos)
        gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", message.substr(gap + 2).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), static_cast<const std::string*>(data)->c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // The reference taken here is what lets this handler return before the user has answered.
    // Ownership passes to the signal connection, whose destroy notifier deletes the Pending when
    // the handler goes.
    auto pending = std::make_unique<Pending>(scriptDialog);
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
        GtkWidget* entry = gtk_entry_new();
        const char* text = webkit_script_dialog_prompt_get_default_text(scriptDialog);
        gtk_editable_set_text(GTK_EDITABLE(entry), text ? text : "");
        // Enter in the field triggers the default response, set to OK above.
        gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
        gtk_box_append(GTK_BOX(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))), entry);
        pending->entry = GTK_ENTRY(entry);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_signal_connect_data(dialog, "response", G_CALLBACK(onResponse), pending.release(),
                          [](gpointer p, GClosure*) { std::unique_ptr<Pending>(static_cast<Pending*>(p)); },
                          static_cast<GConnectFlags>(0));
    gtk_window_present(GTK_WINDOW(dialog));
    return TRUE;
}

}  // namespace

void presentScriptDialogs(WebKitWebView* view, const std::string& title) {
    // The title lives as long as the view's handler.
    g_signal_connect_data(view, "script-dialog", G_CALLBACK(onScriptDialog), std::make_unique<std::string>(title).release(),
                          [](gpointer p, GClosure*) { std::unique_ptr<std::string>(static_cast<std::string*>(p)); },
                          static_cast<GConnectFlags>(0));
}

}  // namespace lumora
