#pragma once
// WebKit features chosen for the machine the host runs on. Without a GPU
// render node WebKit composites in a software rasteriser, and compositing the
// whole page for every small change kept a core busy while globes turned.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _WebKitSettings WebKitSettings;

namespace lumora {

using FeatureChoice = std::pair<std::string, bool>;

/// The features to set: the software-rendering choices when there is no GPU,
/// then each "Name=0|1" of `overrides` (comma separated; others are ignored).
std::vector<FeatureChoice> renderFeatureChoices(bool hasGpu, std::string_view overrides);

/// Whether the machine has a GPU render node (/dev/dri/renderD*).
bool hasGpuRenderNode();

/// Applies the choices for this machine (LUMORA_WEBKIT_FEATURES overrides)
/// to `settings`; names this WebKit does not know are skipped.
void applyRenderFeatures(WebKitSettings* settings);

}  // namespace lumora
