/*
 * Checks how a raw page message becomes one the host accepts. parsePageMessage() turns text into
 * JSON, or null when it is malformed or nested too deeply, and acceptPageMessage() then compares
 * the token and hands back the message without it. Since a page controls the shape of each field,
 * much of the work here is feeding in values of unexpected types and making sure that they end in
 * a refusal and not an exception.
 */
#include "bridge/page_message.h"

#include <gtest/gtest.h>

#include <random>

#include "support/case_name.h"

namespace lumora {
namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";

struct TokenCase {
    const char* what;
    Json token;
};

class PageMessageToken : public ::testing::TestWithParam<TokenCase> {};

// A page can put anything where the token goes; only the window's own token
// as text is let through, and nothing else may throw.
TEST_P(PageMessageToken, AnythingButTheTokenTextIsRefused) {
    // The other fields are well formed, so the token is the only possible reason for a refusal.
    const Json message = {{"cmd", "x"}, {"args", Json::object()}, {"token", GetParam().token}};
    // Starts as a failure with a different text, so the final comparison cannot pass unless the
    // call has really replaced it.
    Result<Json> accepted = fail("not run");
    ASSERT_NO_THROW(accepted = acceptPageMessage(message, kToken));
    ASSERT_FALSE(accepted.ok());
    EXPECT_EQ(accepted.error(), "refused: the message did not come through Lumora's bridge");
}

// The near misses matter most: the array holds the right token but is not text, the wrong text
// differs in its last digit, and the longer text has the whole token as its beginning, which a
// prefix comparison would let through.
INSTANTIATE_TEST_SUITE_P(Table, PageMessageToken,
                         ::testing::Values(TokenCase{"null", Json()}, TokenCase{"number", Json(42)},
                                           TokenCase{"float", Json(1.5)}, TokenCase{"object", Json{{"a", 1}}},
                                           TokenCase{"array", Json::array({kToken})}, TokenCase{"true", Json(true)},
                                           TokenCase{"false", Json(false)}, TokenCase{"binary", Json::binary({1, 2})},
                                           TokenCase{"empty text", Json("")},
                                           TokenCase{"wrong text", Json("0123456789abcdef0123456789abcdee")},
                                           TokenCase{"longer text", Json(kToken + "0")}),
                         lumora::testing::namedBy([](const TokenCase& c) { return std::string(c.what); }));

TEST(PageMessage, TheTokenIsCheckedAndRemoved) {
    auto accepted = acceptPageMessage({{"cmd", "x"}, {"args", {{"a", 1}}}, {"token", kToken}}, kToken);
    ASSERT_TRUE(accepted.ok());
    EXPECT_EQ(accepted.value(), (Json{{"cmd", "x"}, {"args", {{"a", 1}}}}));

    // Values that are not objects, and an object without a token, must be refused before a field
    // is looked up in them.
    for (const Json& message : {Json(), Json("text"), Json(7), Json::array({kToken}), Json{{"cmd", "x"}}})
        EXPECT_FALSE(acceptPageMessage(message, kToken).ok()) << message.dump();
    // A window without a token accepts nothing, not even an empty one.
    EXPECT_FALSE(acceptPageMessage({{"cmd", "x"}, {"token", ""}}, "").ok());
}

TEST(PageMessage, UnparsableOrTooDeepTextIsNull) {
    EXPECT_TRUE(parsePageMessage("{").is_null());
    EXPECT_TRUE(parsePageMessage("").is_null());
    EXPECT_EQ(parsePageMessage(R"({"cmd":"x"})"), (Json{{"cmd", "x"}}));

    // The outer object and args make up two levels, so levels - 2 arrays are added: nested(3, "1")
    // gives {"cmd":"x","args":{"a":[1]}}, which is three deep.
    auto nested = [](int levels, const std::string& inner) {
        return R"({"cmd":"x","args":{"a":)" + std::string(levels - 2, '[') + inner + std::string(levels - 2, ']') + "}}";
    };
    // The limit is inclusive: exactly kMaxMessageDepth levels still parse and one more gives null.
    // The 200000 levels show that far deeper input ends the same way.
    EXPECT_FALSE(parsePageMessage(nested(kMaxMessageDepth, "1")).is_null());
    EXPECT_TRUE(parsePageMessage(nested(kMaxMessageDepth + 1, "1")).is_null());
    EXPECT_TRUE(parsePageMessage(nested(200000, "1")).is_null());
    // Brackets inside text are not nesting.
    EXPECT_FALSE(parsePageMessage(nested(3, "\"" + std::string(1000, '[') + "\\\"\"")).is_null());
}

// Seeded random values in every field: never an exception.
TEST(PageMessage, RandomMessagesNeverThrow) {
    // The fixed seed gives the same messages on each run, so a failure can be repeated.
    std::mt19937 random(13);
    // A lambda cannot refer to itself by name, so it receives itself as self to build nested
    // values.
    auto anyValue = [&random](auto& self, int depth) -> Json {
        // Beyond depth 3 the choice shrinks to the five plain values, which ends the recursion:
        // arrays and objects appear at depths 0 to 3 and their contents reach depth 4 at most.
        switch (random() % (depth > 3 ? 5 : 7)) {
            case 0:
                return Json();
            case 1:
                return Json(static_cast<int>(random()));
            case 2:
                return Json(random() % 2 == 0);
            case 3:
                return Json(std::string(random() % 40, 'a'));
            case 4:
                // Mixing in the real token gives some messages a chance to get past the token
                // check, so the code behind it is exercised too.
                return Json(kToken);
            case 5: {
                Json array = Json::array();
                for (unsigned i = random() % 4; i > 0; --i) array.push_back(self(self, depth + 1));
                return array;
            }
            default: {
                Json object = Json::object();
                // Each key is present about half the time, so missing fields are covered as well
                // as mistyped ones.
                for (const char* key : {"cmd", "args", "token", "__proto__"})
                    if (random() % 2) object[key] = self(self, depth + 1);
                return object;
            }
        }
    };
    for (int i = 0; i < 2000; ++i) {
        const Json message = anyValue(anyValue, 0);
        // Accepted or refused does not matter here, so the result is discarded; on an exception
        // the message is printed.
        EXPECT_NO_THROW((void)acceptPageMessage(message, kToken)) << message.dump();
    }
}

}  // namespace
}  // namespace lumora
