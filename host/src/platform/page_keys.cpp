/*
 * Catches chosen key presses before the web view does and replays them as script events. The
 * controller calls onKeyPressed, which asks pageOwnedKeyScript for a script; without one the key
 * travels on as usual. To add a key, extend the table.
 */
#include "platform/page_keys.h"

namespace lumora {

namespace {

struct PageKey {
    guint keyval;
    const char* key;   // KeyboardEvent.key
    const char* code;  // KeyboardEvent.code
};

// The strings are pasted into single-quoted JavaScript as they are, so an entry must not hold a
// quote or a backslash.
constexpr PageKey kPageKeys[] = {
    {GDK_KEY_semicolon, ";", "Semicolon"},
    {GDK_KEY_period, ".", "Period"},
};

gboolean onKeyPressed(GtkEventControllerKey* controller, guint keyval, guint, GdkModifierType state, gpointer) {
    auto script = pageOwnedKeyScript(keyval, state);
    if (!script) return FALSE;
    GtkWidget* view = gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(controller));
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), script->c_str(), static_cast<gssize>(script->size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
    return TRUE;  // WebKit never sees it, so its chooser never opens
}

}  // namespace

std::optional<std::string> pageOwnedKeyScript(guint keyval, GdkModifierType state) {
    // Lock keys are masked out, so Ctrl+; still matches with Caps Lock or Num Lock on, while
    // Ctrl+Alt+; does not.
    const auto modifiers = state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_ALT_MASK | GDK_SUPER_MASK | GDK_META_MASK);
    if (modifiers != GDK_CONTROL_MASK) return std::nullopt;
    for (const auto& k : kPageKeys) {
        if (k.keyval != keyval) continue;
        return std::string("(() => { const t = document.activeElement || document.body; if (!t) return;"
                           " for (const type of ['keydown', 'keyup']) t.dispatchEvent(new KeyboardEvent(type, {key: '") +
               k.key + "', code: '" + k.code +
               "', ctrlKey: true, bubbles: true, cancelable: true, composed: true})); })();";
    }
    return std::nullopt;
}

void keepPageOwnedKeys(WebKitWebView* view) {
    GtkEventController* keys = gtk_event_controller_key_new();
    // The capture phase runs on the way down to the focused widget, ahead of the default
    // bubble-phase handlers.
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(onKeyPressed), nullptr);
    gtk_widget_add_controller(GTK_WIDGET(view), keys);  // the view owns it
}

}  // namespace lumora
