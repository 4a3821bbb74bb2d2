#include "platform/bulk_request.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

namespace lumora {
namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";
// encodeURIComponent('{"path":"/s/Caf\u00e9.verse","fsync":true}')
const std::string kArgs = "%7B%22path%22%3A%22%2Fs%2FCaf%C3%A9.verse%22%2C%22fsync%22%3Atrue%7D";

TEST(BulkRequest, AWellFormedPostBecomesTheCallWithoutItsContents) {
    const BulkRequestHead head{"POST", "/.bridge/fs.writeTextFile", kToken, kArgs};
    auto accepted = acceptBulkRequest(head, kToken);
    ASSERT_TRUE(accepted.ok()) << accepted.error();
    EXPECT_EQ(accepted.value(), (Json{{"cmd", "fs.writeTextFile"}, {"args", {{"path", "/s/Café.verse"}, {"fsync", true}}}}));
}

struct RefusedCase {
    const char* what;
    std::string method;
    std::string path;
    std::optional<std::string> token;
    std::optional<std::string> args;
    const char* error;
};

class BulkRequestRefused : public ::testing::TestWithParam<RefusedCase> {};

// An image or a link can make the page load any address; only its own script
// posting with the window's token and a body-taking command gets through.
TEST_P(BulkRequestRefused, IsRefusedBeforeAnythingRuns) {
    const auto& c = GetParam();
    std::optional<std::string_view> token, args;
    if (c.token) token = *c.token;
    if (c.args) args = *c.args;
    auto accepted = acceptBulkRequest(BulkRequestHead{c.method, c.path, token, args}, kToken);
    ASSERT_FALSE(accepted.ok());
    EXPECT_EQ(accepted.error(), c.error);
}

const std::string kDeep = std::string(300, '[') + std::string(300, ']');

INSTANTIATE_TEST_SUITE_P(
    Table, BulkRequestRefused,
    ::testing::Values(
        RefusedCase{"get", "GET", "/.bridge/fs.writeTextFile", kToken, kArgs, "refused: bridge calls are posted"},
        RefusedCase{"no_token", "POST", "/.bridge/fs.writeTextFile", std::nullopt, kArgs,
                    "refused: this document may not call Lumora"},
        RefusedCase{"empty_token", "POST", "/.bridge/fs.writeTextFile", "", kArgs,
                    "refused: this document may not call Lumora"},
        RefusedCase{"wrong_token", "POST", "/.bridge/fs.writeTextFile", "0123456789abcdef0123456789abcdee", kArgs,
                    "refused: this document may not call Lumora"},
        RefusedCase{"other_command", "POST", "/.bridge/process.exit", kToken, kArgs,
                    "refused: process.exit does not take a body"},
        RefusedCase{"no_args", "POST", "/.bridge/fs.writeTextFile", kToken, std::nullopt,
                    "fs.writeTextFile: the arguments are missing"},
        RefusedCase{"args_not_object", "POST", "/.bridge/fs.writeTextFile", kToken, "%5B1%5D",
                    "fs.writeTextFile: the arguments must be an object"},
        RefusedCase{"args_unparsable", "POST", "/.bridge/fs.writeTextFile", kToken, "%7B",
                    "fs.writeTextFile: the arguments must be an object"},
        RefusedCase{"args_too_deep", "POST", "/.bridge/fs.writeTextFile", kToken, kDeep,
                    "fs.writeTextFile: the arguments must be an object"},
        RefusedCase{"contents_in_args", "POST", "/.bridge/fs.writeTextFile", kToken, "%7B%22contents%22%3A%22x%22%7D",
                    "fs.writeTextFile: the contents come in the body"},
        RefusedCase{"not_bridge_path", "POST", "/index.html", kToken, kArgs, "not a bridge address"}),
    lumora::testing::namedBy([](const RefusedCase& c) { return std::string(c.what); }));

}  // namespace
}  // namespace lumora
