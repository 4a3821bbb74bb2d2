/*
 * Describes the menu bar as plain data, builds the GTK menus from it and carries out the chosen
 * items. The action string is the only link between an item and its handler: "app.undo" reaches
 * the entry named "undo" in kActions, so a new item needs both. Handlers receive the host context
 * and look up the active window or web view at the moment they run, and do nothing to a window
 * that isn't there.
 */
#include "app/menu.h"

#include <webkit/webkit.h>

#include "app/host_context.h"
#include "platform/gobject_ptr.h"
#include "platform/web_host.h"
#include "product_info.h"

namespace lumora {
namespace {

// Null without an application or an active window, so callers test it before use; the about dialog
// accepts a null parent.
GtkWindow* activeWindow(HostContext* ctx) {
    return ctx->app ? gtk_application_get_active_window(ctx->app) : nullptr;
}

WebKitWebView* activeView(HostContext* ctx) {
    if (!ctx->webHost) return nullptr;
    const std::string label = ctx->webHost->activeLabel();
    return label.empty() ? nullptr : ctx->webHost->webView(label);
}

// Dropped when no web view has the focus.
void editing(HostContext* ctx, const char* command) {
    if (WebKitWebView* view = activeView(ctx)) webkit_web_view_execute_editing_command(view, command);
}

template <typename F>
void eachWindow(HostContext* ctx, F f) {
    if (!ctx->app) return;
    // Copy first: closing a window changes the application's list.
    std::vector<GtkWindow*> windows;
    // The list belongs to GTK and must not be freed here.
    for (GList* l = gtk_application_get_windows(ctx->app); l; l = l->next)
        windows.push_back(GTK_WINDOW(l->data));
    for (GtkWindow* w : windows) f(w);
}

// Defines an action handler whose body can use `ctx`, the pointer given to installAppMenu. Commas
// in a body must sit inside parentheses: braces don't shield them from the preprocessor, so a bare
// `int a, b;` would be read as an extra macro argument.
#define LUMORA_ACTION(name, body)                                       \
    void name(GSimpleAction*, GVariant*, gpointer data) {               \
        auto* ctx = static_cast<HostContext*>(data);                    \
        (void)ctx;                                                      \
        body;                                                           \
    }

// The dialog call takes name and value pairs up to a closing nullptr. The std::string copies
// provide the null-terminated text it needs.
LUMORA_ACTION(onAbout, {
    const std::string name(product::name);
    const std::string version(product::version);
    const std::string icon(product::identifier);
    gtk_show_about_dialog(activeWindow(ctx), "program-name", name.c_str(), "version", version.c_str(),
                          "logo-icon-name", icon.c_str(), nullptr);
})
LUMORA_ACTION(onHide, eachWindow(ctx, [](GtkWindow* w) { gtk_window_minimize(w); }))
LUMORA_ACTION(onHideOthers, {
    GtkWindow* keep = activeWindow(ctx);
    eachWindow(ctx, [keep](GtkWindow* w) {
        // With no active window `keep` is null, so every window is minimized.
        if (w != keep) gtk_window_minimize(w);
    });
})
// Closing every window takes the same path as the user closing them, so the
// pages save as they do on any close; the application ends with the last.
LUMORA_ACTION(onQuit, eachWindow(ctx, [](GtkWindow* w) { gtk_window_close(w); }))
LUMORA_ACTION(onCloseWindow, {
    if (GtkWindow* w = activeWindow(ctx)) gtk_window_close(w);
})
LUMORA_ACTION(onUndo, editing(ctx, WEBKIT_EDITING_COMMAND_UNDO))
LUMORA_ACTION(onRedo, editing(ctx, WEBKIT_EDITING_COMMAND_REDO))
LUMORA_ACTION(onCut, editing(ctx, WEBKIT_EDITING_COMMAND_CUT))
LUMORA_ACTION(onCopy, editing(ctx, WEBKIT_EDITING_COMMAND_COPY))
LUMORA_ACTION(onPaste, editing(ctx, WEBKIT_EDITING_COMMAND_PASTE))
LUMORA_ACTION(onSelectAll, editing(ctx, WEBKIT_EDITING_COMMAND_SELECT_ALL))
LUMORA_ACTION(onFullScreen, {
    if (GtkWindow* w = activeWindow(ctx)) {
        // Decided from the window's present state, not a flag of our own, so the toggle stays
        // right when the window manager changed it in between.
        if (gtk_window_is_fullscreen(w))
            gtk_window_unfullscreen(w);
        else
            gtk_window_fullscreen(w);
    }
})
LUMORA_ACTION(onMinimize, {
    if (GtkWindow* w = activeWindow(ctx)) gtk_window_minimize(w);
})
LUMORA_ACTION(onZoom, {
    if (GtkWindow* w = activeWindow(ctx)) {
        if (gtk_window_is_maximized(w))
            gtk_window_unmaximize(w);
        else
            gtk_window_maximize(w);
    }
})

#undef LUMORA_ACTION

const GActionEntry kActions[] = {
    {"about", onAbout, nullptr, nullptr, nullptr, {}},
    {"hide", onHide, nullptr, nullptr, nullptr, {}},
    {"hide-others", onHideOthers, nullptr, nullptr, nullptr, {}},
    {"quit", onQuit, nullptr, nullptr, nullptr, {}},
    {"close-window", onCloseWindow, nullptr, nullptr, nullptr, {}},
    {"undo", onUndo, nullptr, nullptr, nullptr, {}},
    {"redo", onRedo, nullptr, nullptr, nullptr, {}},
    {"cut", onCut, nullptr, nullptr, nullptr, {}},
    {"copy", onCopy, nullptr, nullptr, nullptr, {}},
    {"paste", onPaste, nullptr, nullptr, nullptr, {}},
    {"select-all", onSelectAll, nullptr, nullptr, nullptr, {}},
    {"toggle-full-screen", onFullScreen, nullptr, nullptr, nullptr, {}},
    {"minimize", onMinimize, nullptr, nullptr, nullptr, {}},
    {"zoom", onZoom, nullptr, nullptr, nullptr, {}},
};

}  // namespace

// An empty {} is an item without a label, which installAppMenu turns into a section break. Close
// Window appears in two menus with the same action and shortcut; keep the two alike, because the
// later binding replaces the earlier one.
std::vector<MenuSpec> appMenuLayout(const std::string& productName) {
    // The editing shortcuts are shown but not bound as application
    // shortcuts: bound ones would be taken before the page sees the key, and
    // the web view already performs them in its fields.
    return {
        {productName,
         {{"About " + productName, "app.about", "", false},
          {},
          {"Hide " + productName, "app.hide", "<Primary>h", true},
          {"Hide Others", "app.hide-others", "<Primary><Alt>h", true},
          {},
          {"Quit " + productName, "app.quit", "<Primary>q", true}}},
        {"File", {{"Close Window", "app.close-window", "<Primary>w", true}}},
        {"Edit",
         {{"Undo", "app.undo", "<Primary>z", false},
          {"Redo", "app.redo", "<Primary><Shift>z", false},
          {},
          {"Cut", "app.cut", "<Primary>x", false},
          {"Copy", "app.copy", "<Primary>c", false},
          {"Paste", "app.paste", "<Primary>v", false},
          {"Select All", "app.select-all", "<Primary>a", false}}},
        {"View", {{"Toggle Full Screen", "app.toggle-full-screen", "F11", true}}},
        {"Window",
         {{"Minimize", "app.minimize", "<Primary>m", true},
          {"Zoom", "app.zoom", "", false},
          {},
          {"Close Window", "app.close-window", "<Primary>w", true}}},
        {"Help", {}},
    };
}

void installAppMenu(GtkApplication* app, HostContext& ctx) {
    // The context is passed as a bare pointer, so it must live as long as these actions can be
    // activated.
    g_action_map_add_action_entries(G_ACTION_MAP(app), kActions, G_N_ELEMENTS(kActions), &ctx);

    // g_menu_new returns a reference we own, which adopt takes over. Appending a model makes the
    // parent hold its own reference, so ours can go at the end of each scope.
    auto bar = GObjectPtr<GMenu>::adopt(g_menu_new());
    for (const MenuSpec& menu : appMenuLayout(std::string(product::name))) {
        auto submenu = GObjectPtr<GMenu>::adopt(g_menu_new());
        auto section = GObjectPtr<GMenu>::adopt(g_menu_new());
        for (const MenuItemSpec& item : menu.items) {
            // A separator closes the section filled so far and starts a new one. The first menu
            // has four items and two separators, which gives sections of one, two and one items.
            if (item.label.empty()) {
                // Sections are drawn with a line between them.
                g_menu_append_section(submenu.get(), nullptr, G_MENU_MODEL(section.get()));
                section = GObjectPtr<GMenu>::adopt(g_menu_new());
                continue;
            }
            auto entry = GObjectPtr<GMenuItem>::adopt(g_menu_item_new(item.label.c_str(), item.action.c_str()));
            // This only shows the key beside the item; pressing it does nothing unless it is also
            // bound below.
            if (!item.accel.empty()) g_menu_item_set_attribute(entry.get(), "accel", "s", item.accel.c_str());
            g_menu_append_item(section.get(), entry.get());
            if (item.globalShortcut) {
                // GTK reads the array up to the nullptr, and each call replaces all shortcuts the
                // action had.
                const char* accels[] = {item.accel.c_str(), nullptr};
                gtk_application_set_accels_for_action(app, item.action.c_str(), accels);
            }
        }
        // No separator follows the last section, so it is added here. For Help, which has no
        // items, this is a single empty section.
        g_menu_append_section(submenu.get(), nullptr, G_MENU_MODEL(section.get()));
        g_menu_append_submenu(bar.get(), menu.title.c_str(), G_MENU_MODEL(submenu.get()));
    }
    gtk_application_set_menubar(app, G_MENU_MODEL(bar.get()));
}

}  // namespace lumora
