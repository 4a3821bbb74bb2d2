#pragma once
// Blocking HTTPS GET with an overall deadline, a redirect limit, https-only
// (also after redirects) and a body cap enforced while reading.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace lumora {

struct HttpsOptions {
    std::chrono::milliseconds deadline{30000};
    long maxRedirects = 5;
    // Bytes kept at most; the read stops once one byte more than this
    // has arrived, so a caller can tell "exactly the cap" from "over".
    std::size_t bodyCap = 10 * 1024 * 1024;
    // Extra CA bundle to trust instead of the system store. Only tests set it.
    std::optional<std::string> caFile;
};

struct HttpsResponse {
    enum class Outcome {
        Complete,      // the whole body arrived (it may still be an error status)
        NoResponse,    // lookup, connect, TLS, deadline, redirect limit or refused scheme
        ErrorStatus,   // final status 400 or above
        BodyFailed,    // the response started but reading the body failed
        CapReached,    // the body is longer than bodyCap; `body` holds bodyCap + 1 bytes
    };
    Outcome outcome = Outcome::NoResponse;
    long status = 0;
    std::string body;
    std::string detail;  // the client's own description, never the address
};

HttpsResponse httpsGet(const std::string& url, const HttpsOptions& options);

}  // namespace lumora
