/*
 * Shows GTK file and message dialogs without blocking: both functions return once the dialog is
 * presented, and the answer arrives later through a signal handler. The caller's stack is gone by
 * then, so the callback is moved to the heap, and the handler that answers takes it into a
 * unique_ptr and frees it after the call. A file dialog gets its filters, start folder and name
 * before it is shown. Cancelling gives the callback an empty list.
 */
#include "platform/dialogs.h"

#include <memory>

#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

// Lives from showFileDialog until the response handler. It holds the reference that keeps the
// native dialog alive while open, since GTK does not own a GtkFileChooserNative the way it owns
// its windows.
struct FilePick {
    GObjectPtr<GtkFileChooserNative> dialog;
    std::function<void(std::vector<std::string>)> done;
};

std::vector<std::string> pickedPaths(GtkFileChooser* chooser) {
    std::vector<std::string> paths;
    auto files = GObjectPtr<GListModel>::adopt(gtk_file_chooser_get_files(chooser));
    const guint n = files ? g_list_model_get_n_items(files.get()) : 0;
    for (guint i = 0; i < n; ++i) {
        auto file = GObjectPtr<GFile>::adopt(G_FILE(g_list_model_get_item(files.get(), i)));
        // A pick with no local path, such as some remote locations, gives null here and is left
        // out, so the list can be shorter than the selection.
        if (GCharPtr path(g_file_get_path(file.get())); path) paths.emplace_back(path.get());
    }
    return paths;
}

// An existing folder becomes the start folder. Otherwise an absolute path is split: saving to
// /tmp/a/notes.json starts in /tmp/a with the name notes.json, while a bare notes.json sets only
// the name. Opening uses just the folder part, because GTK accepts a suggested name only in save
// mode.
void applyDefaultPath(GtkFileChooser* chooser, const FileDialogOptions& options) {
    if (!options.defaultPath || options.defaultPath->empty()) return;
    const std::string& path = *options.defaultPath;
    const bool isFolder = g_file_test(path.c_str(), G_FILE_TEST_IS_DIR);
    if (isFolder) {
        auto folder = GObjectPtr<GFile>::adopt(g_file_new_for_path(path.c_str()));
        gtk_file_chooser_set_current_folder(chooser, folder.get(), nullptr);
        return;
    }
    if (g_path_is_absolute(path.c_str())) {
        GCharPtr dir(g_path_get_dirname(path.c_str()));
        auto folder = GObjectPtr<GFile>::adopt(g_file_new_for_path(dir.get()));
        gtk_file_chooser_set_current_folder(chooser, folder.get(), nullptr);
    }
    if (options.kind == FileDialogOptions::Kind::Save) {
        GCharPtr name(g_path_get_basename(path.c_str()));
        gtk_file_chooser_set_current_name(chooser, name.get());
    }
}

}  // namespace

void showFileDialog(GtkWindow* parent, const FileDialogOptions& options,
                    std::function<void(std::vector<std::string>)> done) {
    const bool save = options.kind == FileDialogOptions::Kind::Save;
    const GtkFileChooserAction action = save                ? GTK_FILE_CHOOSER_ACTION_SAVE
                                        : options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
    const char* title = options.title.empty() ? (save ? "Save" : "Open") : options.title.c_str();
    auto* pick = new FilePick{GObjectPtr<GtkFileChooserNative>::adopt(gtk_file_chooser_native_new(
                                  title, parent, action, save ? "_Save" : "_Open", "_Cancel")),
                              std::move(done)};
    auto* chooser = GTK_FILE_CHOOSER(pick->dialog.get());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(pick->dialog.get()), TRUE);
    gtk_file_chooser_set_select_multiple(chooser, options.multiple && !save);
    for (const FileFilter& f : options.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const std::string& ext : f.extensions) {
            // A suffix filter needs a dot in the name, so "*" goes in as a pattern to let files
            // without an extension through.
            if (ext == "*")
                gtk_file_filter_add_pattern(filter, "*");
            else
                gtk_file_filter_add_suffix(filter, ext.c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);
        g_object_unref(filter);
    }
    applyDefaultPath(chooser, options);

    g_signal_connect(pick->dialog.get(), "response", G_CALLBACK(+[](GtkNativeDialog* dialog, int response,
                                                                      gpointer data) {
                         // Takes over the pick, so it is freed when the handler returns. The paths
                         // are read while the dialog is still up, and the handler is disconnected
                         // so that no later response can reach the freed pick.
                         std::unique_ptr<FilePick> owned(static_cast<FilePick*>(data));
                         std::vector<std::string> paths;
                         if (response == GTK_RESPONSE_ACCEPT) paths = pickedPaths(GTK_FILE_CHOOSER(dialog));
                         gtk_native_dialog_hide(dialog);
                         g_signal_handlers_disconnect_by_data(dialog, data);
                         owned->done(std::move(paths));
                     }),
                     pick);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(pick->dialog.get()));
}

void showMessageDialog(GtkWindow* parent, const std::string& title, const std::string& message, MessageKind kind,
                       std::function<void()> done) {
    const GtkMessageType type = kind == MessageKind::Error     ? GTK_MESSAGE_ERROR
                                : kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                                                               : GTK_MESSAGE_INFO;
    // The message goes through "%s" because this argument is a printf format: a percent sign in
    // the text must not be read as a directive.
    GtkWidget* dialog = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                               GTK_BUTTONS_OK, "%s", message.c_str());
    if (!title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    // Answered when the dialog goes away, also when its parent window closes it.
    auto* pending = new std::function<void()>(std::move(done));
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, int, gpointer) {
                         gtk_window_destroy(GTK_WINDOW(d));
                     }),
                     nullptr);
    g_signal_connect(dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                         std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(data));
                         (*owned)();
                     }),
                     pending);
    gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace lumora
