#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/minisign_tool.h"
#include "updater/minisign.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using lumora::testing::base64;
using lumora::testing::MinisignKeyPair;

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

const std::string kArchive = std::string("archive bytes\0with a nul\n", 25);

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

TEST_F(UpdateSignature, TheBuiltInKeyIsTheOneLineForm) {
    EXPECT_EQ(mine_->publicKeyBase64().size(), 152u);
}

TEST_F(UpdateSignature, RefusesATamperedArchive) {
    for (bool legacy : {false, true}) {
        std::string tampered = kArchive;
        tampered[3] ^= 0x01;
        EXPECT_FALSE(check(mine_->publicKeyFile(), mine_->sign(kArchive, legacy), tampered).ok());
        EXPECT_FALSE(check(mine_->publicKeyFile(), mine_->sign(kArchive, legacy), kArchive + "x").ok());
    }
}

TEST_F(UpdateSignature, RefusesASignatureByAnotherKey) {
    const Status refused = check(mine_->publicKeyFile(), other_->sign(kArchive), kArchive);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "The update was signed with a different key.");
}

TEST_F(UpdateSignature, RefusesAnotherKeyEvenWithAMatchingKeyId) {
    // Same key id, different key: only the cryptographic check can tell.
    auto key = parseMinisignPublicKey(mine_->publicKeyFile()).value();
    auto sig = parseMinisignSignature(other_->sign(kArchive)).value();
    sig.keyId = key.keyId;
    EXPECT_FALSE(verifyMinisign(key, sig, kArchive).ok());
}

TEST_F(UpdateSignature, RefusesAnAlteredTrustedComment) {
    std::string sig = mine_->sign(kArchive, false, "version 2.8.0");
    sig.replace(sig.find("version 2.8.0"), 13, "version 9.9.9");
    EXPECT_FALSE(check(mine_->publicKeyFile(), sig, kArchive).ok());
}

TEST(UpdateSignatureFormat, RefusesMalformedText) {
    for (const char* text : {"", "not base64 at all", "untrusted comment: x\nRWQ=\n",
                             "RWTLeLC8o5yJs3seCsy1xkwClXpY4zRGUzfwufcIf6Bh5AOAbNGfjh"}) {
        EXPECT_FALSE(parseMinisignPublicKey(text).ok()) << text;
        EXPECT_FALSE(parseMinisignSignature(text).ok()) << text;
    }
}

}  // namespace
}  // namespace lumora
