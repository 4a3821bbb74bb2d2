/*
 * Checks version comparison and the reading of update manifests, both on plain strings with no
 * network or files. Versions are parsed and compared in pairs from a table, followed by a list of
 * texts the parser must refuse. The manifest tests tell three outcomes apart: an offer, a success
 * without an offer, and an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/case_name.h"
#include "updater/manifest.h"
#include "updater/semver.h"

namespace lumora {
namespace {

struct VersionCase {
    const char* a;
    const char* b;
    int order;  // sign of compare(a, b)
};

class SemVerOrder : public ::testing::TestWithParam<VersionCase> {};

// Compares each pair in both directions, so a comparison that is right one way but not its mirror
// image fails too.
TEST_P(SemVerOrder, FollowsPrecedenceRules) {
    const auto a = parseSemVer(GetParam().a);
    const auto b = parseSemVer(GetParam().b);
    ASSERT_TRUE(a && b);
    const int got = compareSemVer(*a, *b);
    // Reduces the result to -1, 0 or 1, because only the sign of compareSemVer counts here.
    EXPECT_EQ((got > 0) - (got < 0), GetParam().order);
    const int back = compareSemVer(*b, *a);
    EXPECT_EQ((back > 0) - (back < 0), -GetParam().order);
}

// Numbers compare as numbers, so 2.10.0 is above 2.9.9 and beta.2 below beta.11. A pre-release
// ranks below its release, a shorter one below the same with more parts, and a numeric part below
// a word. A leading v and build data after + make no difference.
INSTANTIATE_TEST_SUITE_P(Table, SemVerOrder,
                         ::testing::Values(VersionCase{"2.7.7", "2.7.7", 0},
                                           VersionCase{"2.7.8", "2.7.7", 1},
                                           VersionCase{"2.10.0", "2.9.9", 1},
                                           VersionCase{"10.0.0", "9.99.99", 1},
                                           VersionCase{"v2.8.0", "2.7.7", 1},
                                           VersionCase{"2.8.0-beta.1", "2.7.7", 1},
                                           VersionCase{"2.8.0-beta.1", "2.8.0", -1},
                                           VersionCase{"2.8.0-alpha", "2.8.0-alpha.1", -1},
                                           VersionCase{"2.8.0-alpha.1", "2.8.0-alpha.beta", -1},
                                           VersionCase{"2.8.0-beta.2", "2.8.0-beta.11", -1},
                                           VersionCase{"2.8.0-rc.1", "2.8.0-beta.11", 1},
                                           VersionCase{"2.7.7+build.5", "2.7.7", 0}),
                         lumora::testing::namedBy([](const VersionCase& c) {
                             return std::string(c.a) + " vs " + c.b;
                         }));

// Covers too few or too many parts, leading zeros (also in a numeric pre-release part, as in
// 2.7.7-01), empty parts after - or +, letters in the core and surrounding space.
TEST(SemVerParse, RefusesMalformedVersions) {
    for (const char* bad : {"", "2.7", "2.7.7.1", "02.7.7", "2.7.x", "2.7.7-", "2.7.7-a..b",
                            "2.7.7-01", "2.7.7+", " 2.7.7"})
        EXPECT_FALSE(parseSemVer(bad).has_value()) << bad;
}

constexpr const char* kTarget = "linux-x86_64";

TEST(Manifest, OffersANewerVersionForThisPlatform) {
    const auto offer = parseManifest(R"({
        "version": "2.8.0", "notes": "Faster globes", "pub_date": "2025-05-01T10:00:00Z",
        "platforms": {
            "darwin-aarch64": {"url": "https://dl.example/mac.tar.gz", "signature": "MAC"},
            "linux-x86_64": {"url": "https://dl.example/linux.tar.gz", "signature": "LINUX"}
        }})",
                                     kTarget, "2.7.7");
    ASSERT_TRUE(offer.ok()) << offer.error();
    ASSERT_TRUE(offer.value().has_value());
    EXPECT_EQ(offer.value()->version, "2.8.0");
    EXPECT_EQ(offer.value()->notes, "Faster globes");
    EXPECT_EQ(offer.value()->pubDate, "2025-05-01T10:00:00Z");
    EXPECT_EQ(offer.value()->url, "https://dl.example/linux.tar.gz");
    EXPECT_EQ(offer.value()->signature, "LINUX");
}

// Here the address and signature stand beside the version, without a platforms object. The leading
// v is dropped: v3.0.0 is offered as 3.0.0.
TEST(Manifest, AcceptsTheTopLevelForm) {
    const auto offer = parseManifest(
        R"({"version": "v3.0.0", "url": "https://dl.example/a.tar.gz", "signature": "S"})", kTarget,
        "2.7.7");
    ASSERT_TRUE(offer.ok()) << offer.error();
    ASSERT_TRUE(offer.value().has_value());
    EXPECT_EQ(offer.value()->version, "3.0.0");
    EXPECT_EQ(offer.value()->url, "https://dl.example/a.tar.gz");
}

// Being up to date is a success with an empty offer, not an error. The last pair shows that a
// pre-release is not offered to someone running its release.
TEST(Manifest, OffersNothingForTheSameOrAnOlderVersion) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.7.7", "2.7.7"}, {"2.7.6", "2.7.7"}, {"2.8.0-beta.1", "2.8.0"}};
    for (const auto& [offered, running] : cases) {
        const std::string json = std::string(R"({"version": ")") + offered +
                                 R"(", "url": "https://dl.example/a", "signature": "S"})";
        const auto offer = parseManifest(json, kTarget, running);
        ASSERT_TRUE(offer.ok()) << offer.error();
        EXPECT_FALSE(offer.value().has_value()) << offered;
    }
}

// In order: not JSON, not an object, no version, a version that does not parse, no entry for this
// platform, an address without TLS, and no signature. Where a version parses it is newer than
// 2.7.7, so the refusal cannot stem from an old version.
TEST(Manifest, RefusesManifestsItCannotUse) {
    for (const char* json : {
             "not json",
             "[]",
             R"({"url": "https://dl.example/a", "signature": "S"})",
             R"({"version": "next", "url": "https://dl.example/a", "signature": "S"})",
             R"({"version": "2.8.0", "platforms": {"darwin-aarch64": {"url": "https://x/a", "signature": "S"}}})",
             R"({"version": "2.8.0", "url": "http://dl.example/a", "signature": "S"})",
             R"({"version": "2.8.0", "url": "https://dl.example/a"})",
         })
        EXPECT_FALSE(parseManifest(json, kTarget, "2.7.7").ok()) << json;
}

}  // namespace
}  // namespace lumora
