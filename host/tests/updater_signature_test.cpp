/*
 * Checks signature verification and the rule that ties a signed comment to the offered release.
 * Keys and signatures come from the minisign program and pass through the same parse and verify
 * steps as text from outside; single bytes, key ids or comments are then altered to see that
 * verification fails. The binding tests need no keys, as they work on comment text alone. The key
 * built into the product is checked for its form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "product_info.h"
#include "support/case_name.h"
#include "support/minisign_tool.h"
#include "updater/minisign.h"
#include "updater/release_binding.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using lumora::testing::base64;
using lumora::testing::MinisignKeyPair;

// Two key pairs are made once for the suite: mine_ plays the trusted key, other_ a stranger's.
class UpdateSignature : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("lumora-minisign-" + std::to_string(getpid()));
        mine_ = std::make_unique<MinisignKeyPair>(dir_ / "mine");
        other_ = std::make_unique<MinisignKeyPair>(dir_ / "other");
    }
    static void TearDownTestSuite() {
        mine_.reset();
        other_.reset();
        fs::remove_all(dir_);
    }

    // Parses the key, then the signature, then verifies, and passes on the first error. A test can
    // thus compare the message without knowing which step refused.
    static Status check(const std::string& keyText, const std::string& sigText,
                        const std::string& message) {
        auto key = parseMinisignPublicKey(keyText);
        if (!key) return fail(key.error());
        auto sig = parseMinisignSignature(sigText);
        if (!sig) return fail(sig.error());
        return verifyMinisign(key.value(), sig.value(), message);
    }

    static inline fs::path dir_;
    static inline std::unique_ptr<MinisignKeyPair> mine_, other_;
};

// The explicit length of 25 keeps the bytes after the nul; built from the literal alone, the
// string would end after 13.
const std::string kArchive = std::string("archive bytes\0with a nul\n", 25);

// Two algorithms, two forms of the key and two of the signature give eight combinations, and each
// must verify.
TEST_F(UpdateSignature, VerifiesBothAlgorithmsInEveryTextForm) {
    for (bool legacy : {false, true}) {
        const std::string sig = mine_->sign(kArchive, legacy);
        for (const std::string& key : {mine_->publicKeyFile(), mine_->publicKeyBase64()}) {
            for (const std::string& s : {sig, base64(sig)}) {
                const Status ok = check(key, s, kArchive);
                EXPECT_TRUE(ok.ok()) << (legacy ? "Ed " : "ED ") << ok.error();
            }
        }
    }
}

// The key product.json ships: one Base64 line of 152 characters holding the
// two-line key file, which the verifier reads.
TEST(BuiltInUpdateKey, IsTheOneLineFormOfAKeyFile) {
    const std::string shipped(product::updatePublicKey);
    EXPECT_EQ(shipped.size(), 152u);
    // Checked before decoding, because g_base64_decode skips characters outside the Base64
    // alphabet and would hide a line break.
    EXPECT_EQ(shipped.find_first_of(" \t\r\n"), std::string::npos);
    gsize length = 0;
    guchar* raw = g_base64_decode(shipped.c_str(), &length);
    // 152 characters are 38 groups of four, so at most 114 bytes come out. The buffer is copied by
    // length, since it is not a terminated string.
    const std::string file(reinterpret_cast<const char*>(raw), length);
    g_free(raw);
    EXPECT_TRUE(file.starts_with("untrusted comment: ")) << file;
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2) << file;
    auto key = parseMinisignPublicKey(shipped);
    EXPECT_TRUE(key.ok()) << key.error();
}

TEST_F(UpdateSignature, RefusesATamperedArchive) {
    for (bool legacy : {false, true}) {
        std::string tampered = kArchive;
        // Flips one bit, turning the h of "archive" into an i; the length stays the same. The
        // second check below appends a byte instead.
        tampered[3] ^= 0x01;
        EXPECT_FALSE(check(mine_->publicKeyFile(), mine_->sign(kArchive, legacy), tampered).ok());
        EXPECT_FALSE(check(mine_->publicKeyFile(), mine_->sign(kArchive, legacy), kArchive + "x").ok());
    }
}

TEST_F(UpdateSignature, RefusesASignatureByAnotherKey) {
    // The two pairs have different key ids, and the message must say so instead of reporting a
    // damaged archive.
    const Status refused = check(mine_->publicKeyFile(), other_->sign(kArchive), kArchive);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "The update was signed with a different key.");
}

TEST_F(UpdateSignature, RefusesAnotherKeyEvenWithAMatchingKeyId) {
    // Same key id, different key: only the cryptographic check can tell.
    auto key = parseMinisignPublicKey(mine_->publicKeyFile()).value();
    auto sig = parseMinisignSignature(other_->sign(kArchive)).value();
    // Overwrites the id in the parsed signature, which gets it past the comparison of ids.
    sig.keyId = key.keyId;
    EXPECT_FALSE(verifyMinisign(key, sig, kArchive).ok());
}

TEST_F(UpdateSignature, RefusesAnAlteredTrustedComment) {
    std::string sig = mine_->sign(kArchive, false, "version 2.8.0");
    // Both texts are 13 characters long, so the layout of the file is unchanged. The archive still
    // fits its signature; what breaks is the second signature, which covers the trusted comment.
    sig.replace(sig.find("version 2.8.0"), 13, "version 9.9.9");
    EXPECT_FALSE(check(mine_->publicKeyFile(), sig, kArchive).ok());
}

struct BindingCase {
    const char* comment;
    const char* offered;
    const char* error;  // null: accepted
};

class ReleaseBinding : public ::testing::TestWithParam<BindingCase> {};

// The signed comment must name the offered version and this platform, and
// the version must be newer than the running 2.7.7.
TEST_P(ReleaseBinding, AcceptsOnlyTheSignedVersionAndPlatform) {
    // Platform and running version are fixed, so the rows differ in the comment and the offered
    // version alone.
    const Status bound = checkReleaseBinding(GetParam().comment, GetParam().offered, "linux-x86_64", "2.7.7");
    if (!GetParam().error) {
        EXPECT_TRUE(bound.ok()) << bound.error();
    } else {
        ASSERT_FALSE(bound.ok());
        EXPECT_EQ(bound.error(), GetParam().error);
    }
}

// Compared word for word with what checkReleaseBinding answers, so a change of wording there has
// to be made here too.
constexpr const char* kOtherVersion = "The update's signature is for another version than the one offered.";
constexpr const char* kOtherPlatform = "The update's signature is for another platform.";
constexpr const char* kNotNewer = "The offered update is not newer than this version.";

// Fields may be separated by tabs or spaces, and a leading v is accepted. Names and values must
// match in full: "myversion:" is not a version field, and linux-x86_64x is not this platform. Two
// version fields are refused even though one of them fits. A comment with neither field reports
// the version, so that is judged before the platform. The last two rows match their offer and fail
// only against the running 2.7.7.
INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseBinding,
    ::testing::Values(
        BindingCase{"timestamp:1765000000\tfile:lumora.tar.gz\tversion:2.8.0\tplatform:linux-x86_64", "2.8.0", nullptr},
        BindingCase{"version:v2.8.0 platform:linux-x86_64", "2.8.0", nullptr},
        BindingCase{"version:2.8.0-rc.1 platform:linux-x86_64", "2.8.0-rc.1", nullptr},
        // An older signed release offered under a newer number.
        BindingCase{"version:2.6.0 platform:linux-x86_64", "2.8.0", kOtherVersion},
        BindingCase{"version:2.8.0-rc.1 platform:linux-x86_64", "2.8.0", kOtherVersion},
        BindingCase{"timestamp:1765000000\tfile:lumora.tar.gz\thashed", "2.8.0", kOtherVersion},
        BindingCase{"version:2.8.0 version:2.6.0 platform:linux-x86_64", "2.8.0", kOtherVersion},
        BindingCase{"myversion:2.8.0 platform:linux-x86_64", "2.8.0", kOtherVersion},
        BindingCase{"version:2.8.0 platform:linux-aarch64", "2.8.0", kOtherPlatform},
        BindingCase{"version:2.8.0", "2.8.0", kOtherPlatform},
        BindingCase{"version:2.8.0 platform:linux-x86_64x", "2.8.0", kOtherPlatform},
        // Signed for what it is, but not newer than what runs.
        BindingCase{"version:2.7.7 platform:linux-x86_64", "2.7.7", kNotNewer},
        BindingCase{"version:2.6.0 platform:linux-x86_64", "2.6.0", kNotNewer}),
    lumora::testing::namedBy([](const BindingCase& c) { return std::string(c.offered) + " " + c.comment; }));

TEST(UpdateSignatureFormat, RefusesMalformedText) {
    // Both parsers must refuse each text. The third has the shape of a key file, but its second
    // line decodes to just two bytes.
    for (const char* text : {"", "not base64 at all", "untrusted comment: x\nRWQ=\n",
                             "RWTLeLC8o5yJs3seCsy1xkwClXpY4zRGUzfwufcIf6Bh5AOAbNGfjh"}) {
        EXPECT_FALSE(parseMinisignPublicKey(text).ok()) << text;
        EXPECT_FALSE(parseMinisignSignature(text).ok()) << text;
    }
}

}  // namespace
}  // namespace lumora
