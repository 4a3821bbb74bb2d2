#include "bridge/bridge_script.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(BridgeScript, EventScriptsCarryAnyTextAsPlainAscii) {
    const std::string script = eventDispatchScript("verse-open", "/home/u/\u2028\"');</script>.verse");
    for (unsigned char c : script) EXPECT_LT(c, 0x80);
    EXPECT_NE(script.find("\\u2028"), std::string::npos);
    EXPECT_NE(script.find("\\\"');</script>"), std::string::npos);
}

TEST(BridgeScript, AnswersTravelAsJsonOrBase64) {
    EXPECT_EQ(encodeAnswer(Json()), "jnull");
    EXPECT_EQ(encodeAnswer(Json{{"a", "\u00fc"}}), "j{\"a\":\"\\u00fc\"}");
    EXPECT_EQ(encodeAnswer(Json::binary({0x00, 0xff, 0x10})), "bAP8Q");
    EXPECT_EQ(encodeAnswer(Json::binary({})), "b");
}

TEST(BridgeScript, EmbedsTheWindowsOwnRandomToken) {
    const std::string a = newBridgeToken().value();
    const std::string b = newBridgeToken().value();
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
    const std::string script = bridgeScript(a);
    EXPECT_NE(script.find("'" + a + "'"), std::string::npos);
    EXPECT_EQ(script.find("@TOKEN@"), std::string::npos);
}

}  // namespace
}  // namespace lumora
