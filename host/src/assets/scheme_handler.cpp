/*
 * Answers the web view's requests for the host's own scheme from the embedded documents. A request
 * passes the origin check, then the optional intercept, then path lookup and decompression, and
 * ends in a 200 response or an error. Every way out of the handler must leave the request finished
 * once, or taken over by the intercept.
 */
#include "assets/scheme_handler.h"

#include <libsoup/soup.h>

#include <string>

#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

// All failures carry the same not-found code; only the message tells a damaged document from a
// missing one.
void finishWithError(WebKitURISchemeRequest* request, const std::string& message) {
    GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve(WebKitURISchemeRequest* request, gpointer userData) {
    const auto& scheme = *static_cast<const DocumentScheme*>(userData);
    const auto& store = *scheme.store;
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    if (!uri || !isOwnOrigin(uri)) {
        finishWithError(request, "not found");
        return;
    }
    // True means the intercept has taken the request over, so it must not be finished here as
    // well.
    if (scheme.intercept && scheme.intercept(request)) return;
    const char* rawPath = webkit_uri_scheme_request_get_path(request);
    // Keys are plain text, so "/my%20page.html" has to become "/my page.html". A malformed escape
    // gives null and ends as not found.
    GCharPtr path(g_uri_unescape_string(rawPath ? rawPath : "/", nullptr));
    const AssetEntry* entry = path ? store.resolve(path.get()) : nullptr;
    if (!entry) {
        finishWithError(request, "not found");
        return;
    }
    auto body = store.read(*entry);
    if (!body) {
        finishWithError(request, body.error());
        return;
    }

    // Taken from the entry found, not the requested path: "/about" answered by "about.html" is
    // still HTML.
    const std::string contentType(contentTypeFor(entry->key));
    // The string lives on the heap so the stream can read it after this function returns without a
    // second copy; the free function deletes it with the last reference to the bytes.
    auto* text = new std::string(std::move(body).value());
    const gsize length = text->size();
    auto bytes = g_bytes_new_with_free_func(text->data(), length,
                                            [](gpointer p) { delete static_cast<std::string*>(p); }, text);
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    // The stream holds its own reference.
    g_bytes_unref(bytes);

    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
    webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(response.get(), contentType.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", contentType.c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    soup_message_headers_append(headers, "Content-Security-Policy",
                                std::string(kContentSecurityPolicy).c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void registerDocumentScheme(WebKitWebContext* context, const DocumentScheme& documents) {
    const std::string scheme(kScheme);
    // The address is kept as user data for later requests, so `documents` must outlive the
    // context's use of the scheme. The cast only satisfies the C signature; the handler reads it
    // as const.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, const_cast<DocumentScheme*>(&documents),
                                           nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace lumora
