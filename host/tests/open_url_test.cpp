/*
 * Checks the command that opens a link outside the app, and the helper that starts a program. The
 * command is built around an opener function, so the tests pass in one that records its target or
 * fails on purpose, and nothing is launched. A link is trimmed and its beginning checked before
 * the opener sees it; the opener's result then decides the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "platform/open_url.h"

namespace lumora {
namespace {

struct UrlCase {
    const char* url;
    const char* opened;  // what the opener gets; null when refused
};

class OpenUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, OpensOnlyWebAndMailLinksTrimmed) {
    std::vector<std::string> opened;
    // Records the target in place of launching anything. It holds opened by reference, so the list
    // must live as long as the command.
    const Command command = openUrlCommand([&](const std::string& target) {
        opened.push_back(target);
        return okStatus();
    });
    // Success carries null. A refusal carries the fixed text, and the empty list proves that the
    // opener was not called at all.
    const auto result = command.handler(Json{{"url", GetParam().url}}, CommandContext{"main"});
    if (GetParam().opened) {
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_TRUE(result.value().is_null());
        EXPECT_EQ(opened, std::vector<std::string>{GetParam().opened});
    } else {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), kOnlyWebAndMailLinks);
        EXPECT_TRUE(opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenUrl,
                         ::testing::Values(UrlCase{"https://example.com/a?b=1&c=$(x)", "https://example.com/a?b=1&c=$(x)"},
                                           UrlCase{"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
                                           UrlCase{"  http://example.com  ", "http://example.com"},
                                           UrlCase{" http://x.y/%2Fetc%2Fpasswd", "http://x.y/%2Fetc%2Fpasswd"},
                                           UrlCase{"\u00a0https://example.com\t\n", "https://example.com"},
                                           UrlCase{"mailto:a@b.c?subject=Hi&body=Line%0A2",
                                                   "mailto:a@b.c?subject=Hi&body=Line%0A2"},
                                           UrlCase{"http:/", nullptr},
                                           UrlCase{"mailto", nullptr},
                                           UrlCase{"file:///etc/passwd", nullptr},
                                           UrlCase{" /etc/passwd", nullptr},
                                           UrlCase{"ftp://example.com", nullptr},
                                           UrlCase{"javascript:alert(1)", nullptr},
                                           UrlCase{"--help https://x.y", nullptr},
                                           UrlCase{"", nullptr}),
                         lumora::testing::namedBy([](const UrlCase& c) { return std::string(c.url); }));

// The link itself is acceptable, so the error must be the opener's own text, word for word, and
// not the text used for refused links.
TEST(OpenUrlCommand, PassesTheOpenerFailureTextOn) {
    const Command command =
        openUrlCommand([](const std::string&) -> Status { return fail("No such file or directory"); });
    const auto result = command.handler(Json{{"url", "https://example.com"}}, CommandContext{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "No such file or directory");
}

// The opener here would succeed, so a failure can come only from the argument check: once for a
// missing url, once for a number in its place.
TEST(OpenUrlCommand, RefusesAMissingArgument) {
    const Command command = openUrlCommand([](const std::string&) { return okStatus(); });
    EXPECT_FALSE(command.handler(Json::object(), CommandContext{}).ok());
    EXPECT_FALSE(command.handler(Json{{"url", 7}}, CommandContext{}).ok());
}

// The first element is the program and the rest are its arguments. Even for a detached child, a
// failed start has to be known when the call returns, and the error must name the program.
TEST(SpawnDetached, ReportsAProgramThatCannotStart) {
    const auto result = spawnDetached({"lumora-no-such-program-here", "x"});
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("lumora-no-such-program-here"), std::string::npos);
}

}  // namespace
}  // namespace lumora
