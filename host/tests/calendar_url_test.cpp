#include <gtest/gtest.h>

#include "support/case_name.h"
#include "calendar/feed_address.h"
#include "calendar/feed_messages.h"

namespace lumora {
namespace {

struct AddressCase {
    const char* typed;
    const char* normalised;  // null when refused
    const char* message;     // expected refusal
};

class FeedAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(FeedAddress, NormalisesOrRefuses) {
    const AddressCase& c = GetParam();
    auto result = normaliseFeedAddress(c.typed);
    if (c.normalised) {
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(result.value(), c.normalised);
    } else {
        ASSERT_FALSE(result.ok()) << result.value();
        EXPECT_EQ(result.error(), c.message);
    }
}

const char* const M1 = feedmsg::kNotAnAddress;
const char* const M2 = feedmsg::kIncomplete;

INSTANTIATE_TEST_SUITE_P(
    Table, FeedAddress,
    ::testing::Values(
        // White space anywhere goes; webcal and http become https.
        AddressCase{" webcal://calendar.example.com/private/\nbasic.ics ",
                    "https://calendar.example.com/private/basic.ics", nullptr},
        AddressCase{"\t\u00a0https://cal.example.org/a b\u2003c.ics\u3000",
                    "https://cal.example.org/abc.ics", nullptr},
        AddressCase{"HTTP://Calendar.Example.COM/Feed.ics", "https://calendar.example.com/Feed.ics",
                    nullptr},
        AddressCase{"WebCal://x.example/a?b=c#d", "https://x.example/a?b=c#d", nullptr},
        AddressCase{"https://example.com", "https://example.com/", nullptr},
        AddressCase{"https://example.com:443/x", "https://example.com/x", nullptr},
        AddressCase{"https://example.com:8443/x", "https://example.com:8443/x", nullptr},
        AddressCase{"https://b\u00fccher.example/cal.ics", "https://xn--bcher-kva.example/cal.ics",
                    nullptr},
        AddressCase{"https://127.0.0.1/cal.ics", "https://127.0.0.1/cal.ics", nullptr},
        // No scheme: a host with a path gets https; anything less is refused.
        AddressCase{"calendar.example.com/basic.ics", "https://calendar.example.com/basic.ics",
                    nullptr},
        AddressCase{"calendar.example.com", nullptr, M1},
        AddressCase{"localhost/basic.ics", nullptr, M2},
        // Other schemes, user info and unparsable text.
        AddressCase{"ftp://calendar.example.com/basic.ics", nullptr, M1},
        AddressCase{"file:///etc/passwd", nullptr, M1},
        AddressCase{"javascript:alert(1)", nullptr, M1},
        AddressCase{"https://user:secret@calendar.example.com/basic.ics", nullptr, M1},
        AddressCase{"https://user@calendar.example.com/basic.ics", nullptr, M1},
        AddressCase{"https://calendar.example.com:99999/x", nullptr, M1},
        AddressCase{"https://calendar.example.com/%zz", nullptr, M1},
        AddressCase{"", nullptr, M1},
        // A host that is missing, has no dot or is too short.
        AddressCase{"https://a.b/basic.ics", nullptr, M2},
        AddressCase{"https:///basic.ics", nullptr, M2},
        AddressCase{"https://", nullptr, M2},
        AddressCase{"https://[::1]/x.ics", nullptr, M2}),
    lumora::testing::namedBy([](const AddressCase& c) { return std::string(c.typed); }));

}  // namespace
}  // namespace lumora
