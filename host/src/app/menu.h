#pragma once
// The application menu bar: Lumora, File, Edit, View, Window, Help. Items
// act on the focused window; Edit items on its web view. Nothing is sent to
// the pages.
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace lumora {

class HostContext;

struct MenuItemSpec {
    std::string label;   // empty: a separator
    std::string action;  // "app.<name>"
    std::string accel;   // shown in the menu; may be empty
    bool globalShortcut = false;  // also bound as an application shortcut
};

struct MenuSpec {
    std::string title;
    std::vector<MenuItemSpec> items;
};

// The menus and their items, in order. Pure, for tests.
std::vector<MenuSpec> appMenuLayout(const std::string& productName);

void installAppMenu(GtkApplication* app, HostContext& ctx);

}  // namespace lumora
