#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/case_name.h"
#include "calendar/feed_fetch.h"
#include "calendar/feed_messages.h"
#include "support/local_https_server.h"

namespace lumora {
namespace {

using lumora::testing::LocalHttpsServer;

class HttpsFeedFetch : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<LocalHttpsServer>(); }
    static void TearDownTestSuite() { server_.reset(); }

    static HttpsOptions trusted() {
        HttpsOptions o;
        o.caFile = server_->caFile();
        return o;
    }
    static std::unique_ptr<LocalHttpsServer> server_;
};
std::unique_ptr<LocalHttpsServer> HttpsFeedFetch::server_;

struct FetchCase {
    std::string path;
    std::string message;  // empty: the feed is accepted
    friend void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.path; }
};

class HttpsFeedFetchTable : public HttpsFeedFetch,
                            public ::testing::WithParamInterface<FetchCase> {};

TEST_P(HttpsFeedFetchTable, MapsWhatTheServerDoes) {
    const std::string url = server_->url(GetParam().path);
    auto result = fetchFeed(url, trusted());
    if (GetParam().message.empty()) {
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_NE(result.value().find("BEGIN:VCALENDAR"), std::string::npos);
    } else {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), GetParam().message);
        EXPECT_EQ(result.error().find("127.0.0.1"), std::string::npos);
    }
}

const std::string kCap = std::to_string(kFeedByteLimit);

INSTANTIATE_TEST_SUITE_P(
    Table, HttpsFeedFetchTable,
    ::testing::Values(FetchCase{"/feed", ""},
                      FetchCase{"/status/401", feedmsg::kNoLongerValid},
                      FetchCase{"/status/403", feedmsg::kNoLongerValid},
                      FetchCase{"/status/404", feedmsg::kNotFound},
                      FetchCase{"/status/410", feedmsg::serverError(410)},
                      FetchCase{"/status/503", feedmsg::serverError(503)},
                      FetchCase{"/redirect/5", ""},
                      FetchCase{"/redirect/6", feedmsg::kUnreachable},
                      FetchCase{"/to-http", feedmsg::kUnreachable},
                      FetchCase{"/html", feedmsg::kNotCalendar},
                      FetchCase{"/size/" + kCap, ""},
                      FetchCase{"/size/" + std::to_string(kFeedByteLimit + 1), feedmsg::kTooLarge},
                      FetchCase{"/size/" + std::to_string(kFeedByteLimit + 4096), feedmsg::kTooLarge},
                      FetchCase{"/cut/" + kCap, feedmsg::kNotText}),
    lumora::testing::namedBy([](const FetchCase& c) { return c.path; }));

TEST_F(HttpsFeedFetch, ExactlyTheCapArrivesWhole) {
    auto result = fetchFeed(server_->url("/size/" + kCap), trusted());
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().size(), kFeedByteLimit);
}

TEST_F(HttpsFeedFetch, AServerNotTrustedIsUnreachable) {
    auto result = fetchFeed(server_->url("/feed"), HttpsOptions{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), feedmsg::kUnreachable);
}

TEST_F(HttpsFeedFetch, AStalledServerEndsAtTheDeadline) {
    HttpsOptions options = trusted();
    options.deadline = std::chrono::milliseconds(300);
    auto result = fetchFeed(server_->url("/stall"), options);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), feedmsg::kUnreachable);
}

TEST(FeedText, ChecksUtf8BeforeLengthAndAllowsNul) {
    const auto text = [](HttpsResponse::Outcome outcome, std::string body) {
        HttpsResponse r;
        r.outcome = outcome;
        r.status = 200;
        r.body = std::move(body);
        return feedTextFrom(r);
    };
    using O = HttpsResponse::Outcome;
    EXPECT_TRUE(text(O::Complete, std::string("BEGIN:VCALENDAR\0x", 17)).ok());
    EXPECT_EQ(text(O::CapReached, "BEGIN:VCALENDAR\xC3").error(), feedmsg::kNotText);
    EXPECT_EQ(text(O::CapReached, "BEGIN:VCALENDAR").error(), feedmsg::kTooLarge);
    EXPECT_EQ(text(O::Complete, "begin:vcalendar").error(), feedmsg::kNotCalendar);
    EXPECT_EQ(text(O::BodyFailed, "").error(), feedmsg::kNotText);
}

}  // namespace
}  // namespace lumora
