#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "support/local_https_server.h"
#include "support/minisign_tool.h"
#include "updater/updater.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using lumora::testing::base64;
using lumora::testing::LocalHttpsServer;
using lumora::testing::MinisignKeyPair;
using lumora::testing::readFileText;
using lumora::testing::runTool;

void writeFile(const fs::path& p, const std::string& text, bool executable = false) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    if (executable) chmod(p.c_str(), 0755);
}

// An application folder: marker, executable and one file naming its version.
void makeAppTree(const fs::path& root, const std::string& version, bool withExecutable = true) {
    writeFile(root / kInstallMarker, "");
    if (withExecutable) writeFile(root / "bin/lumora", "#!/bin/sh\necho " + version + "\n", true);
    writeFile(root / ("share/" + version + ".txt"), version);
}

std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class HttpsUpdater : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("lumora-updater-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "files");
        server_ = std::make_unique<LocalHttpsServer>((root_ / "files").string());
        key_ = std::make_unique<MinisignKeyPair>(root_ / "keys/release");
        otherKey_ = std::make_unique<MinisignKeyPair>(root_ / "keys/other");
    }
    static void TearDownTestSuite() {
        server_.reset();
        fs::remove_all(root_);
    }

    void SetUp() override {
        installs_ = root_ / ("installs-" + std::string(::testing::UnitTest::GetInstance()
                                                            ->current_test_info()
                                                            ->name()));
        fs::remove_all(installs_);
        prefix_ = installs_ / "lumora";
        makeAppTree(prefix_, "old");
    }

    // Publishes an archive of `tree` (or raw `archive` bytes) under `name`
    // with a manifest for `version`, signed by `signer`.
    static std::string publish(const std::string& name, const std::string& archive,
                               const MinisignKeyPair& signer, const std::string& version = "2.8.0") {
        writeFile(root_ / "files" / (name + ".tar.gz"), archive);
        const nlohmann::json manifest = {
            {"version", version},
            {"notes", "Notes"},
            {"platforms",
             {{updateTarget(),
               {{"url", server_->url("/files/" + name + ".tar.gz")},
                {"signature", base64(signer.sign(archive))}}}}}};
        writeFile(root_ / "files" / (name + ".json"), manifest.dump());
        return server_->url("/files/" + name + ".json");
    }

    static std::string archiveOf(const std::string& version, bool withExecutable = true) {
        const fs::path stage = root_ / ("stage-" + version + (withExecutable ? "" : "-noexe"));
        fs::remove_all(stage);
        makeAppTree(stage, version, withExecutable);
        const fs::path out = stage.string() + ".tar.gz";
        runTool({"tar", "-czf", out.string(), "-C", stage.string(), "."});
        return readFileText(out);
    }

    Updater updaterFor(const std::string& endpoint) {
        auto settings = defaultUpdaterSettings(endpoint, key_->publicKeyBase64(), "2.7.7");
        settings.manifestHttp.caFile = server_->caFile();
        settings.archiveHttp.caFile = server_->caFile();
        settings.installTarget = [this]() -> Result<InstallTarget> {
            return InstallTarget{prefix_.string(), "bin/lumora"};
        };
        return Updater(settings);
    }

    void expectUntouched() {
        EXPECT_EQ(readFileText(prefix_ / "bin/lumora"), "#!/bin/sh\necho old\n");
        EXPECT_TRUE(fs::exists(prefix_ / "share/old.txt"));
        EXPECT_EQ(entries(installs_), std::set<std::string>{"lumora"});
    }

    static inline fs::path root_;
    static inline std::unique_ptr<LocalHttpsServer> server_;
    static inline std::unique_ptr<MinisignKeyPair> key_, otherKey_;
    fs::path installs_, prefix_;
};

TEST_F(HttpsUpdater, ChecksDownloadsVerifiesAndReplacesTheWholeFolder) {
    Updater updater = updaterFor(publish("good", archiveOf("new"), *key_));
    auto found = updater.check();
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_EQ(found.value()["version"], "2.8.0");
    EXPECT_EQ(found.value()["notes"], "Notes");
    EXPECT_EQ(found.value()["current_version"], "2.7.7");

    auto installed = updater.downloadAndInstall();
    ASSERT_TRUE(installed.ok()) << installed.error();
    EXPECT_EQ(readFileText(prefix_ / "bin/lumora"), "#!/bin/sh\necho new\n");
    EXPECT_TRUE(fs::exists(prefix_ / "share/new.txt"));
    EXPECT_FALSE(fs::exists(prefix_ / "share/old.txt"));
    EXPECT_EQ(entries(installs_), std::set<std::string>{"lumora"});
}

TEST_F(HttpsUpdater, TheSameVersionIsNoUpdate) {
    Updater updater = updaterFor(publish("same", archiveOf("new"), *key_, "2.7.7"));
    auto found = updater.check();
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_TRUE(found.value().is_null());
    EXPECT_FALSE(updater.downloadAndInstall().ok());
    expectUntouched();
}

TEST_F(HttpsUpdater, AnyFailureLeavesTheInstallationUntouched) {
    const std::string good = archiveOf("new");
    const std::string corrupt = good.substr(0, good.size() / 2);
    struct Case {
        const char* name;
        std::string endpoint;
    } cases[] = {
        {"signed by another key", publish("other", good, *otherKey_)},
        {"signed archive that is not a tar", publish("corrupt", corrupt, *key_)},
        {"no executable inside", publish("noexe", archiveOf("new", false), *key_)},
        {"manifest missing", server_->url("/files/none.json")},
        {"archive server error", server_->url("/status/500")},
    };
    for (const auto& c : cases) {
        Updater updater = updaterFor(c.endpoint);
        EXPECT_FALSE(updater.downloadAndInstall().ok()) << c.name;
        expectUntouched();
    }
}

TEST_F(HttpsUpdater, ATamperedDownloadIsRefused) {
    // The manifest's signature is for other bytes than the served archive.
    const std::string endpoint = publish("tampered", archiveOf("new"), *key_);
    writeFile(root_ / "files/tampered.tar.gz", archiveOf("evil"));
    Updater updater = updaterFor(endpoint);
    auto result = updater.downloadAndInstall();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "The update's signature does not match.");
    expectUntouched();
}

TEST_F(HttpsUpdater, InstallNeedsAVerifiedDownloadAndAMarkedFolder) {
    Updater updater = updaterFor(publish("good2", archiveOf("new"), *key_));
    EXPECT_FALSE(updater.install().ok());
    expectUntouched();

    fs::remove(prefix_ / kInstallMarker);
    EXPECT_FALSE(installArchive(archiveOf("new"), {prefix_.string(), "bin/lumora"}).ok());
    EXPECT_EQ(readFileText(prefix_ / "bin/lumora"), "#!/bin/sh\necho old\n");
}

TEST(InstallTarget, FindsTheFolderAboveBin) {
    EXPECT_EQ(installTargetFor("/opt/lumora/bin/lumora").prefix, "/opt/lumora");
    EXPECT_EQ(installTargetFor("/opt/lumora/bin/lumora").executable, "bin/lumora");
    EXPECT_EQ(installTargetFor("/opt/Lumora/lumora").prefix, "/opt/Lumora");
    EXPECT_EQ(installTargetFor("/opt/Lumora/lumora").executable, "lumora");
}

}  // namespace
}  // namespace lumora
