#pragma once
// `show_emoji_picker`: the desktop's emoji chooser over the focused window's
// web view; the pick is typed into whatever field of the page has focus.
#include <functional>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "bridge/command.h"

namespace lumora {

// Shows the chooser over `view` (when there is one). Main thread.
void showEmojiChooser(WebKitWebView* view);

// `focusedView` is asked on the main thread when the posted task runs.
Command showEmojiPickerCommand(std::function<WebKitWebView*()> focusedView);

}  // namespace lumora
