/*
 * Decides whether an address is the app's own by comparing its parsed parts. documentAddress first
 * resolves a reference, then puts the result through the same check.
 */
#include "bridge/origin.h"

#include <glib.h>

#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

struct GUriDeleter {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using GUriPtr = std::unique_ptr<GUri, GUriDeleter>;

}  // namespace

bool isOwnOrigin(std::string_view uri) {
    const std::string text(uri);
    GUriPtr parsed(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!parsed) return false;
    const char* scheme = g_uri_get_scheme(parsed.get());
    const char* host = g_uri_get_host(parsed.get());
    return scheme && host && kScheme == scheme && kOriginHost == host && !g_uri_get_userinfo(parsed.get()) &&
           g_uri_get_port(parsed.get()) == -1;
}

std::optional<std::string> documentAddress(std::string_view reference) {
    const std::string base = std::string(kOrigin) + "/";
    const std::string ref(reference);
    GCharPtr resolved(g_uri_resolve_relative(base.c_str(), ref.c_str(), G_URI_FLAGS_NONE, nullptr));
    // A full address in the reference replaces the base, so the resolved text must be checked, not
    // the reference.
    if (!resolved || !isOwnOrigin(resolved.get())) return std::nullopt;
    return std::string(resolved.get());
}

}  // namespace lumora
