#include "calendar/feed_fetch.h"

#include <glib.h>

#include "calendar/feed_messages.h"

namespace lumora {
namespace {

// NUL is valid UTF-8 but GLib's validator stops at it, so check piecewise.
bool isUtf8(const std::string& bytes) {
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        if (!g_utf8_validate_len(bytes.data() + start, end - start, nullptr)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

Result<std::string> feedTextFrom(const HttpsResponse& response) {
    using Outcome = HttpsResponse::Outcome;
    switch (response.outcome) {
        case Outcome::NoResponse:
            return fail(feedmsg::kUnreachable);
        case Outcome::ErrorStatus:
            if (response.status == 401 || response.status == 403) return fail(feedmsg::kNoLongerValid);
            if (response.status == 404) return fail(feedmsg::kNotFound);
            return fail(feedmsg::serverError(response.status));
        case Outcome::BodyFailed:
            return fail(feedmsg::kNotText);
        case Outcome::CapReached:
        case Outcome::Complete:
            break;
    }
    // A cut inside a multi-byte character makes the text invalid before it
    // makes it too long, so the UTF-8 check comes first.
    const std::string& body = response.body;
    if (!isUtf8(body)) return fail(feedmsg::kNotText);
    if (response.outcome == Outcome::CapReached || body.size() > kFeedByteLimit)
        return fail(feedmsg::kTooLarge);
    if (body.find("BEGIN:VCALENDAR") == std::string::npos) return fail(feedmsg::kNotCalendar);
    return body;
}

Result<std::string> fetchFeed(const std::string& address, HttpsOptions options) {
    options.bodyCap = kFeedByteLimit;
    return feedTextFrom(httpsGet(address, options));
}

}  // namespace lumora
