/*
 * Answers page calls whose large argument arrives as the body of a custom-scheme request. The body
 * is read asynchronously in chunks, added to the message as args.contents and dispatched like
 * another command; the reply becomes a 200 with the encoded answer or a 400 with the error text.
 * Nothing outside keeps a list of running calls: the pending read holds the call alive first, then
 * the reply callback does. Requests turned away beforehand are answered without reading their
 * body.
 */
#include "platform/bulk_call.h"

#include <libsoup/soup.h>

#include <memory>

#include "bridge/bridge_script.h"
#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

// 4 << 20 is 4,194,304 bytes, the most asked for in one read; a read may bring less.
constexpr gsize kChunk = 4 << 20;
// A rescue copy of a very large universe still fits; anything beyond is refused.
constexpr std::size_t kMaxBody = std::size_t{1} << 31;

void respond(WebKitURISchemeRequest* request, int status, const std::string& contentType, std::string body) {
    // The text moves to the heap so that the stream can serve it without a copy. It outlives this
    // function and is deleted when the last reference to the bytes goes.
    auto* text = new std::string(std::move(body));
    const gsize length = text->size();
    GBytes* bytes = g_bytes_new_with_free_func(text->data(), length,
                                               [](gpointer p) { delete static_cast<std::string*>(p); }, text);
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    // The stream holds its own reference from here on.
    g_bytes_unref(bytes);
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), contentType.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", contentType.c_str());
    // Answers are kept out of caches, and the next header stops the content type from being
    // guessed.
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// Owns the request until it is answered; answers with an error when dropped
// unanswered, so the page's promise always settles.
class BulkCall : public std::enable_shared_from_this<BulkCall> {
public:
    // Takes its own reference to the request, since the answer may come long after the caller has
    // returned.
    BulkCall(WebKitURISchemeRequest* request, std::string label, Json message,
             std::function<void(const std::string&, Json, Reply)> dispatch)
        : request_(GObjectPtr<WebKitURISchemeRequest>::retain(request)),
          label_(std::move(label)),
          message_(std::move(message)),
          dispatch_(std::move(dispatch)) {}
    // request_ is empty once an answer went out, so this replies only if the last owner let go
    // without one.
    ~BulkCall() {
        if (request_) answer(fail("the host dropped the call"));
    }
    BulkCall(const BulkCall&) = delete;
    BulkCall& operator=(const BulkCall&) = delete;

    void start() {
        body_ = GObjectPtr<GInputStream>::adopt(webkit_uri_scheme_request_get_http_body(request_.get()));
        if (!body_) {
            answer(fail("the call came without a body"));
            return;
        }
        readMore();
    }

private:
    // Only one read is pending at a time; the next is started after the last chunk was appended,
    // which keeps the body in order.
    void readMore() {
        // The stream keeps this call alive until its read finishes.
        auto* self = new std::shared_ptr<BulkCall>(shared_from_this());
        g_input_stream_read_bytes_async(body_.get(), kChunk, G_PRIORITY_DEFAULT, nullptr, &BulkCall::onRead, self);
    }

    static void onRead(GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back the pointer made in readMore, so it is freed on every path. If the call goes
        // on, the next read or the reply holds its own.
        std::unique_ptr<std::shared_ptr<BulkCall>> self(static_cast<std::shared_ptr<BulkCall>*>(data));
        (*self)->received(source, result);
    }

    void received(GObject* source, GAsyncResult* result) {
        GError* raw = nullptr;
        GBytes* bytes = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &raw);
        GErrorPtr error(raw);
        // Null means the read failed; the end of the body is a non-null result of size zero.
        if (!bytes) {
            answer(fail(std::string("the call's body could not be read: ") + (error ? error->message : "unknown error")));
            return;
        }
        gsize size = 0;
        const auto* chunk = static_cast<const char*>(g_bytes_get_data(bytes, &size));
        // Checked before appending, so text_ never grows past the limit. A body of exactly
        // 2,147,483,648 bytes still fits; one more byte is refused.
        const bool fits = text_.size() + size <= kMaxBody;
        if (fits && size > 0) text_.append(chunk, size);
        // chunk points into these bytes, so they are released only after the append.
        g_bytes_unref(bytes);
        if (!fits) {
            answer(fail("the call's body is too large"));
            return;
        }
        // A short chunk does not mean the end; only an empty one does.
        if (size > 0) {
            readMore();
            return;
        }
        // The body becomes one string value as it stands, without being parsed, and replaces any
        // contents the message already had.
        message_["args"]["contents"] = std::move(text_);
        // The callback keeps the call alive until dispatch lets go of it. If it is dropped
        // uncalled, the destructor sends the error.
        auto self = shared_from_this();
        dispatch_(label_, std::move(message_), [self](Result<Json> result) { self->answer(std::move(result)); });
    }

    void answer(Result<Json> result) {
        // Makes a second reply harmless: the request is finished at most once.
        if (!request_) return;
        if (result)
            respond(request_.get(), 200, "text/plain; charset=utf-8", encodeAnswer(result.value()));
        else
            respond(request_.get(), 400, "text/plain; charset=utf-8", result.error());
        // Marks the call as answered, for the check above and for the destructor.
        request_.reset();
    }

    GObjectPtr<WebKitURISchemeRequest> request_;
    GObjectPtr<GInputStream> body_;
    std::string label_;
    Json message_;
    std::string text_;
    std::function<void(const std::string&, Json, Reply)> dispatch_;
};

}  // namespace

void runBulkCall(WebKitURISchemeRequest* request, std::string label, Json message,
                 std::function<void(const std::string&, Json, Reply)> dispatch) {
    // The shared pointer must exist before start, because readMore calls shared_from_this; that is
    // why reading does not begin in the constructor.
    auto call = std::make_shared<BulkCall>(request, std::move(label), std::move(message), std::move(dispatch));
    call->start();
}

// For requests refused before a call object exists; the caller chooses the status, and the reason
// is sent as plain text.
void refuseBulkRequest(WebKitURISchemeRequest* request, int status, const std::string& reason) {
    respond(request, status, "text/plain; charset=utf-8", reason);
}

}  // namespace lumora
