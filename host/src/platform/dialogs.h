#pragma once
// Native open/save/message dialogs. Each answers through its callback on the
// main thread once the user closes it.
#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot: "verse", "json"
};

struct FileDialogOptions {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    bool multiple = false;
    bool directory = false;
    std::vector<FileFilter> filters;
    std::optional<std::string> defaultPath;  // a folder, or for saving a file name or full path
};

// `done` gets the picked paths; none when the user cancelled.
void showFileDialog(GtkWindow* parent, const FileDialogOptions& options,
                    std::function<void(std::vector<std::string>)> done);

enum class MessageKind { Info, Warning, Error };

void showMessageDialog(GtkWindow* parent, const std::string& title, const std::string& message, MessageKind kind,
                       std::function<void()> done);

}  // namespace lumora
