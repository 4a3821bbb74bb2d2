/*
 * Rewrites a pasted calendar address into a plain https one or picks the message that explains the
 * refusal. White space goes first, then the scheme is swapped or added, and GLib parses the
 * result. The scheme, login part and host are checked on the parsed form, and the answer is
 * rebuilt from those parts rather than copied from the input.
 */
#include "calendar/feed_address.h"

#include <glib.h>

#include <memory>

#include "calendar/feed_messages.h"
#include "platform/unicode_space.h"

namespace lumora {
namespace {

// The length test comes first because a string_view need not end in NUL, and the comparison reads
// up to prefix.size() bytes.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           g_ascii_strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

struct UriDeleter {
    void operator()(GUri* u) const { g_uri_unref(u); }
};

}  // namespace

Result<std::string> normaliseFeedAddress(std::string_view typed) {
    const std::string t = removeWhiteSpace(typed);

    std::string candidate;
    if (startsWithNoCase(t, "webcal://")) {
        candidate = "https://" + t.substr(9);
    } else if (startsWithNoCase(t, "http://")) {
        candidate = "https://" + t.substr(7);
    } else if (startsWithNoCase(t, "https://")) {
        candidate = t;
    } else if (t.find("://") != std::string::npos) {
        // Another scheme, such as ftp, must be caught before the bare-address case, which it could
        // also match with its dot and slashes.
        return fail(feedmsg::kNotAnAddress);
    } else if (t.find('.') != std::string::npos && t.find('/') != std::string::npos) {
        // No scheme was typed. A dot and a slash are both required, so "cal.ics" alone is refused.
        candidate = "https://" + t;
    } else {
        return fail(feedmsg::kNotAnAddress);
    }

    // The encoded flag keeps percent escapes as typed through parsing and rebuilding; the password
    // flag splits the login part so both halves can be checked.
    const auto flags = static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_HAS_PASSWORD |
                                              G_URI_FLAGS_SCHEME_NORMALIZE);
    std::unique_ptr<GUri, UriDeleter> uri(g_uri_parse(candidate.c_str(), flags, nullptr));
    if (!uri) return fail(feedmsg::kNotAnAddress);

    const char* scheme = g_uri_get_scheme(uri.get());
    if (!scheme || g_ascii_strcasecmp(scheme, "https") != 0) return fail(feedmsg::kNotAnAddress);
    const char* user = g_uri_get_user(uri.get());
    const char* password = g_uri_get_password(uri.get());
    if ((user && *user) || (password && *password)) return fail(feedmsg::kNotAnAddress);

    const char* rawHost = g_uri_get_host(uri.get());
    if (!rawHost || !*rawHost) return fail(feedmsg::kIncomplete);
    // International host names become their ASCII form; null means the name cannot be converted.
    std::unique_ptr<gchar, decltype(&g_free)> ascii(g_hostname_to_ascii(rawHost), g_free);
    if (!ascii) return fail(feedmsg::kNotAnAddress);
    std::unique_ptr<gchar, decltype(&g_free)> host(g_ascii_strdown(ascii.get(), -1), g_free);
    const std::string_view h(host.get());
    // "a.io" is just long enough with 4 characters; "a.b" has 3 and "localhost" has no dot, so
    // both count as incomplete.
    if (h.find('.') == std::string_view::npos || h.size() < 4) return fail(feedmsg::kIncomplete);

    std::unique_ptr<GUri, UriDeleter> clean(
        g_uri_build(flags, "https", nullptr, host.get(), g_uri_get_port(uri.get()),
                    g_uri_get_path(uri.get()), g_uri_get_query(uri.get()),
                    g_uri_get_fragment(uri.get())));
    std::unique_ptr<gchar, decltype(&g_free)> text(g_uri_to_string(clean.get()), g_free);
    return std::string(text.get());
}

}  // namespace lumora
