#pragma once
// A drawing snapshot made safe to open on its own: the SVG is re-written from
// a whitelist, so nothing in it can run (no scripts, no event handlers, no
// animation) or reach outside the file (only "#" references and embedded
// images). Anything that is not plain well-formed SVG is refused whole.
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora::verse {

inline constexpr int kMaxSvgDepth = 256;

Result<std::string> cleanSvg(std::string_view svg);

// Whether CSS text (a style element or attribute) refers only to "#" targets
// and embedded data, and cannot pull anything in.
bool isSelfContainedCss(std::string_view css);

}  // namespace lumora::verse
