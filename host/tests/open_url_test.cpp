#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/open_url.h"

namespace lumora {
namespace {

struct UrlCase {
    const char* url;
    bool opens;
};

class OpenUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(OpenUrl, OpensOnlyWebAndMailLinksWithTheTextAsReceived) {
    std::vector<std::string> opened;
    const Command command = openUrlCommand([&](const std::string& target) {
        opened.push_back(target);
        return okStatus();
    });
    const auto result = command.handler(Json{{"url", GetParam().url}}, CommandContext{"main"});
    if (GetParam().opens) {
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_TRUE(result.value().is_null());
        EXPECT_EQ(opened, std::vector<std::string>{GetParam().url});
    } else {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), kOnlyWebAndMailLinks);
        EXPECT_TRUE(opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OpenUrl,
                         ::testing::Values(UrlCase{"https://example.com/a?b=1&c=$(x)", true},
                                           UrlCase{"HTTPS://EXAMPLE.COM", true},
                                           UrlCase{"  http://example.com  ", true},
                                           UrlCase{"\u00a0https://example.com", true},
                                           UrlCase{"mailto:a@b.c?subject=Hi&body=Line%0A2", true},
                                           UrlCase{"http:/", false},
                                           UrlCase{"mailto", false},
                                           UrlCase{"file:///etc/passwd", false},
                                           UrlCase{"ftp://example.com", false},
                                           UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"--help https://x.y", false},
                                           UrlCase{"", false}));

TEST(OpenUrlCommand, PassesTheOpenerFailureTextOn) {
    const Command command =
        openUrlCommand([](const std::string&) -> Status { return fail("No such file or directory"); });
    const auto result = command.handler(Json{{"url", "https://example.com"}}, CommandContext{});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "No such file or directory");
}

TEST(OpenUrlCommand, RefusesAMissingArgument) {
    const Command command = openUrlCommand([](const std::string&) { return okStatus(); });
    EXPECT_FALSE(command.handler(Json::object(), CommandContext{}).ok());
    EXPECT_FALSE(command.handler(Json{{"url", 7}}, CommandContext{}).ok());
}

TEST(SpawnDetached, ReportsAProgramThatCannotStart) {
    const auto result = spawnDetached({"lumora-no-such-program-here", "x"});
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("lumora-no-such-program-here"), std::string::npos);
}

}  // namespace
}  // namespace lumora
