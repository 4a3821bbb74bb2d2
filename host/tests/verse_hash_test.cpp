// The canonical bundle hash against the vectors the UI layer's hash must
// reproduce too, and ECMAScript number formatting on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/case_name.h"
#include "support/verse_support.h"
#include "verse/bundle_hash.h"

namespace lumora::verse {
namespace {

using nlohmann::json;

json vectors() {
    return json::parse(testing::readText(LUMORA_VERSE_TESTDATA_DIR "/integrity-vectors.json"))["cases"];
}

class IntegrityVector : public ::testing::TestWithParam<json> {};

TEST_P(IntegrityVector, CanonicalTextAndHashMatch) {
    const json& c = GetParam();
    // The text is compared before the hash because a differing text shows where the two sides
    // part, while a differing hash shows only that they do.
    auto canonical = canonicalJson(c["bundle"]);
    ASSERT_TRUE(canonical) << canonical.error();
    EXPECT_EQ(canonical.value(), c["canonical"].get<std::string>());
    EXPECT_EQ(bundleHash(c["bundle"]).value(), c["sha256"].get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Shared, IntegrityVector, ::testing::ValuesIn(vectors()),
                         [](const ::testing::TestParamInfo<json>& info) { return testing::caseName(info.index, info.param["name"].get<std::string>()); });

// The parameterised suite runs however many cases the file holds, so a shortened file would go
// unnoticed without this lower bound.
TEST(IntegrityVectorFile, HasCases) { EXPECT_GE(vectors().size(), 5u); }

struct NumberCase {
    double value;
    const char* text;
};

class EcmaNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(EcmaNumber, FormatsLikeNumberToString) { EXPECT_EQ(ecmaNumber(GetParam().value), GetParam().text); }

// The cases sit on both sides of the switches to exponent form: 1e20 is written out and 1e21 is
// not, 1e-6 is written out and 1e-7 is not. 9007199254740993 is 2^53 + 1, which no double can
// hold, so the literal is already 9007199254740992 when it arrives. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(Cases, EcmaNumber,
                         ::testing::Values(NumberCase{0.0, "0"}, NumberCase{-0.0, "0"}, NumberCase{1e21, "1e+21"},
                                           NumberCase{1e20, "100000000000000000000"}, NumberCase{1e-7, "1e-7"},
                                           NumberCase{1e-6, "0.000001"}, NumberCase{-1.5, "-1.5"},
                                           NumberCase{0.1 + 0.2, "0.30000000000000004"},
                                           NumberCase{9007199254740993.0, "9007199254740992"},
                                           NumberCase{1.2345e-10, "1.2345e-10"}, NumberCase{-5e-324, "-5e-324"},
                                           NumberCase{123.456, "123.456"}, NumberCase{4.5e300, "4.5e+300"}));

TEST(CanonicalJson, IntegersAreNumbersLikeAnyOther) {
    // The UI layer reads every number as a double, so big integers round alike.
    EXPECT_EQ(canonicalJson(json::parse("[18446744073709551615, -9223372036854775807, 10]")).value(),
              "[18446744073709552000,-9223372036854776000,10]");
}

// JSON has no notation for these values, and the library's own dump writes them as null, which
// would give such a bundle the same text as one that really holds null.
TEST(CanonicalJson, RefusesNumbersThatAreNotFinite) {
    EXPECT_FALSE(canonicalJson(json::array({std::numeric_limits<double>::infinity()})));
    EXPECT_FALSE(canonicalJson(json::array({std::nan("")})));
}

TEST(CanonicalJson, OneChangedByteChangesTheHash) {
    const json a = {{"localStorage", {{"lum-card-c1-meta", "{\"textHtml\":\"<p>Hello</p>\"}"}}}, {"blobs", json::object()}};
    json b = a;
    // The changed letter lies in JSON that is itself a string value, so the hash has to cover the
    // string's content. b is a deep copy, so a keeps "Hello".
    b["localStorage"]["lum-card-c1-meta"] = "{\"textHtml\":\"<p>Hellp</p>\"}";
    EXPECT_NE(bundleHash(a).value(), bundleHash(b).value());
}

}  // namespace
}  // namespace lumora::verse
