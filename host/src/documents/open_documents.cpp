/*
 * Filters the addresses the desktop hands over and passes each accepted path on to the sinks. An
 * address must be a local file URI, convert to a path and end in a known suffix; one that fails is
 * skipped and the rest still go through.
 */
#include "documents/open_documents.h"

#include <glib.h>

#include <memory>
#include <string_view>

namespace lumora {
namespace {

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::optional<std::string> acceptedDocumentPath(const std::string& uri) {
    GUri* parsed = g_uri_parse(uri.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (!parsed) return std::nullopt;
    const std::string scheme = g_uri_get_scheme(parsed) ? g_uri_get_scheme(parsed) : "";
    // The host string belongs to the parsed URI, so it is compared before the unref below. A
    // missing host, an empty one and "localhost" all mean this machine.
    const char* host = g_uri_get_host(parsed);
    const bool local = g_ascii_strcasecmp(scheme.c_str(), "file") == 0 &&
                       (!host || !*host || g_ascii_strcasecmp(host, "localhost") == 0);
    g_uri_unref(parsed);
    if (!local) return std::nullopt;

    // Only a hierarchical, absolute file address converts to a path.
    std::unique_ptr<gchar, decltype(&g_free)> raw(g_filename_from_uri(uri.c_str(), nullptr, nullptr),
                                                  g_free);
    if (!raw) return std::nullopt;
    std::unique_ptr<gchar, decltype(&g_free)> text(g_utf8_make_valid(raw.get(), -1), g_free);
    std::string path(text.get());
    if (!endsWith(path, ".verse") && !endsWith(path, ".json")) return std::nullopt;
    return path;
}

void deliverOpenedDocuments(const std::vector<std::string>& uris, const DocumentSinks& sinks) {
    for (const auto& uri : uris) {
        auto path = acceptedDocumentPath(uri);
        if (!path) continue;
        // The path is registered before it is emitted, so a window that reacts to the event at
        // once can already read the file. Each sink may be empty.
        if (sinks.remember) sinks.remember(*path);
        if (sinks.store) (void)sinks.store(*path);
        if (sinks.emit) sinks.emit(*path);
    }
}

}  // namespace lumora
