/*
 * Decides which WebKit features to switch and applies them to a settings object. The presence of a
 * render node sets the starting list, the environment variable is then read over it, and the
 * outcome is matched against the features this WebKit reports. With nothing to set, WebKit is not
 * asked for its list.
 */
#include "platform/render_features.h"

#include <glob.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>

namespace lumora {

std::vector<FeatureChoice> renderFeatureChoices(bool hasGpu, std::string_view overrides) {
    std::vector<FeatureChoice> out;
    // Compositing only the damaged parts of the page is what makes a small
    // change cheap without a GPU; drawing on the CPU instead made no measurable
    // difference, so that is left to WebKit.
    if (!hasGpu) out.emplace_back("UseDamagingInformationForCompositing", true);
    while (!overrides.empty()) {
        const auto comma = overrides.find(',');
        const std::string_view item = overrides.substr(0, comma);
        // With no comma left the rest becomes empty, which ends the loop.
        overrides = comma == std::string_view::npos ? std::string_view{} : overrides.substr(comma + 1);
        const auto eq = item.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        const std::string_view value = item.substr(eq + 1);
        if (value != "0" && value != "1") continue;
        const std::string name(item.substr(0, eq));
        // A later item replaces an earlier one or the built-in choice of the same name, so
        // "A=1,A=0" leaves one entry with A off.
        std::erase_if(out, [&](const FeatureChoice& c) { return c.first == name; });
        out.emplace_back(name, value == "1");
    }
    return out;
}

bool hasGpuRenderNode() {
    glob_t found{};
    // A pattern without a match makes glob return GLOB_NOMATCH, not 0, so that case comes out
    // false.
    const bool any = glob("/dev/dri/renderD*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

void applyRenderFeatures(WebKitSettings* settings) {
    const char* overrides = std::getenv("LUMORA_WEBKIT_FEATURES");
    const auto choices = renderFeatureChoices(hasGpuRenderNode(), overrides ? overrides : "");
    if (choices.empty()) return;
    WebKitFeatureList* all = webkit_settings_get_all_features();
    for (const auto& [name, enabled] : choices) {
        for (gsize i = 0; i < webkit_feature_list_get_length(all); i++) {
            WebKitFeature* feature = webkit_feature_list_get(all, i);
            if (name != webkit_feature_get_identifier(feature)) continue;
            webkit_settings_set_feature_enabled(settings, feature, enabled);
            break;
        }
    }
    webkit_feature_list_unref(all);
}

}  // namespace lumora
