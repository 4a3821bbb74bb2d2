#pragma once
// Serves the embedded documents under lumora://localhost.
#include <webkit/webkit.h>

#include <functional>
#include <string_view>

#include "assets/asset_store.h"
#include "bridge/origin.h"

namespace lumora {

// Only our own origin's scripts run: no inline script, no eval, so a hostile
// document cannot reach the bridge. Styles may be inline (React sets them).
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; "
    "script-src 'self' 'wasm-unsafe-eval'; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data:; "
    "media-src 'self' data: blob:; "
    "connect-src 'self' data: blob:; "
    "worker-src 'self' blob:; "
    "frame-src 'self'; "
    "object-src 'none'; "
    "base-uri 'self'; "
    "form-action 'none'";

// Takes a request before the documents are looked up (the bridge's posted
// calls); true when it answered the request.
using SchemeInterceptor = std::function<bool(WebKitURISchemeRequest*)>;

struct DocumentScheme {
    const AssetStore* store = nullptr;
    SchemeInterceptor intercept;
};

// Registers the scheme on the context and marks it secure and CORS-enabled
// (never "local": that would switch off storage and broadcast channels).
// `scheme` (and its store) must outlive the context.
void registerDocumentScheme(WebKitWebContext* context, const DocumentScheme& scheme);

}  // namespace lumora
