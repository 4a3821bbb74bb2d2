#pragma once
// Keys the page owns although the toolkit binds them: WebKitGTK turns Ctrl+;
// and Ctrl+. into its own emoji chooser, which would take the page's Create
// palette shortcut. The view hands these keys to the page instead.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <optional>
#include <string>

namespace lumora {

// The script that replays the key in the page (a keydown and a keyup on the
// focused element), or nothing when the key is not one the page owns.
std::optional<std::string> pageOwnedKeyScript(guint keyval, GdkModifierType state);

// Installs the key handling on `view` (before WebKit's own).
void keepPageOwnedKeys(WebKitWebView* view);

}  // namespace lumora
