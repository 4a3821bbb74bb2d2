/*
 * Performs one blocking libcurl transfer and sorts its end into an outcome. httpsGet points a Sink
 * at the response's body, and libcurl calls onBody for each chunk during curl_easy_perform. The
 * Sink can live on the stack because no callback runs after that call returns. Its capReached flag
 * tells a stop made here from a real transfer error.
 */
#include "platform/https_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace lumora {
namespace {

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

struct Sink {
    std::string* body;
    std::size_t keepAtMost;  // cap + 1
    bool capReached = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    // The subtraction cannot wrap: the transfer ends once the body reaches keepAtMost, so it is
    // shorter on entry. With a cap of 10, keepAtMost is 11; a body of 8 and a chunk of 5 take 3
    // bytes and stop.
    const size_t take = std::min(n, sink->keepAtMost - sink->body->size());
    sink->body->append(data, take);
    if (sink->body->size() < sink->keepAtMost) return n;
    // One byte past the cap is enough to know; returning short aborts the transfer.
    sink->capReached = true;
    return 0;
}

}  // namespace

HttpsResponse httpsGet(const std::string& url, const HttpsOptions& options) {
    static CurlGlobal global;
    HttpsResponse out;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        out.detail = "the HTTP client could not start";
        return out;
    }
    Sink sink{&out.body, options.bodyCap + 1};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for timeouts, which is unsuited to a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(options.deadline.count()));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    if (options.caFile) curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile->c_str());

    const CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
    out.detail = curl_easy_strerror(rc);

    // The order matters: a stop at the cap also fails with a 2xx status, so it must be tested
    // before BodyFailed. A deadline hit after a 200 is BodyFailed; one hit while connecting leaves
    // status 0 and is NoResponse.
    if (rc == CURLE_OK) {
        out.outcome = HttpsResponse::Outcome::Complete;
    } else if (sink.capReached) {
        out.outcome = HttpsResponse::Outcome::CapReached;
    } else if (rc == CURLE_HTTP_RETURNED_ERROR) {
        out.outcome = HttpsResponse::Outcome::ErrorStatus;
    } else if (out.status >= 200 && out.status < 300) {
        // Headers of a good response arrived; the body did not.
        out.outcome = HttpsResponse::Outcome::BodyFailed;
    } else {
        out.outcome = HttpsResponse::Outcome::NoResponse;
    }
    return out;
}

}  // namespace lumora
