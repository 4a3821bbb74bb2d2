#include "platform/opener.h"

#include <glib.h>

#include <memory>

namespace lumora {

Status spawnDetached(const std::vector<std::string>& argv) {
    std::vector<gchar*> raw;
    raw.reserve(argv.size() + 1);
    for (const auto& a : argv) raw.push_back(const_cast<gchar*>(a.c_str()));
    raw.push_back(nullptr);
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD GLib reaps the child itself, so nothing
    // lingers; stdin from /dev/null keeps the child off our terminal.
    const auto flags =
        static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDIN_FROM_DEV_NULL);
    if (!g_spawn_async(nullptr, raw.data(), nullptr, flags, nullptr, nullptr, nullptr, &error)) {
        std::string message = error ? error->message : "the program could not be started";
        if (error) g_error_free(error);
        return fail(std::move(message));
    }
    return okStatus();
}

Status openWithSystem(const std::string& target) {
    std::unique_ptr<gchar, decltype(&g_free)> xdg(g_find_program_in_path("xdg-open"), g_free);
    if (xdg) return spawnDetached({xdg.get(), target});
    return spawnDetached({"gio", "open", target});
}

}  // namespace lumora
