/*
 * Drives the updater end to end against a local HTTPS server and checks what is left on disk.
 * Helpers build a small application folder, pack it with tar, sign it and publish it with a
 * manifest; an Updater pointed at that manifest then checks, downloads and installs into a folder
 * made for the test. Refusals are judged by the result and, in most tests, by comparing the
 * installation with its starting state. The tests at the end cover how the installation folder is
 * found and who owns it.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

// Creates missing parent folders first. The stream is a temporary, so the file is closed before
// chmod and before any later read.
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

// Names directly inside `dir`, without descending. As a set, the result does not depend on the
// order in which the folder is listed.
std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The server and both key pairs are shared by the whole suite, while the installation is rebuilt
// for each test. Published files stay in the shared folder, which is why each release is given its
// own name.
class HttpsUpdater : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("lumora-updater-" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(root_);
        fs::create_directories(root_ / "files");
        server_ = std::make_unique<LocalHttpsServer>((root_ / "files").string());
        key_ = std::make_unique<MinisignKeyPair>(root_ / "keys/release");
        otherKey_ = std::make_unique<MinisignKeyPair>(root_ / "keys/other");
    }
    static void TearDownTestSuite() {
        // Stops the server before the folder it serves from is deleted. The key pairs hold nothing
        // but paths, so they may outlive their files.
        server_.reset();
        fs::remove_all(root_);
    }

    void SetUp() override {
        // The test's name keeps installations apart. The installation is the sole entry of this
        // folder at the start, so anything an update leaves beside it shows up in entries().
        installs_ = root_ / ("installs-" + std::string(::testing::UnitTest::GetInstance()
                                                            ->current_test_info()
                                                            ->name()));
        fs::remove_all(installs_);
        prefix_ = installs_ / "lumora";
        makeAppTree(prefix_, "old");
    }

    // The trusted comment a release is signed with: it names the version
    // and the platform, which is what binds the unsigned manifest to it.
    static std::string releaseComment(const std::string& version, const std::string& platform = updateTarget()) {
        return "timestamp:1765000000\tfile:lumora.tar.gz\tversion:" + version + "\tplatform:" + platform;
    }

    // Describes a release whose parts can contradict each other: the archive, the version in the
    // manifest, the signed comment and the download address are set separately, which lets a test
    // build a manifest that misstates its archive.
    struct Release {
        std::string name;
        std::string archive;
        // Borrowed for the duration of publish(); must not be null.
        const MinisignKeyPair* signer;
        std::string version = "2.8.0";                 // what the manifest says
        std::optional<std::string> signedComment = {};  // default: releaseComment(version)
        std::optional<std::string> archiveUrl = {};     // default: the published archive
    };

    // Publishes the archive and a manifest for it; answers the manifest's address.
    static std::string publish(const Release& r) {
        writeFile(root_ / "files" / (r.name + ".tar.gz"), r.archive);
        // Without an explicit comment the signature names the manifest's version and this
        // platform, so the two agree.
        const std::string comment = r.signedComment.value_or(releaseComment(r.version));
        // The signature file has several lines, so it is put into the manifest as one Base64
        // string. It is made over r.archive even when archiveUrl points somewhere else.
        const nlohmann::json manifest = {
            {"version", r.version},
            {"notes", "Notes"},
            {"platforms",
             {{updateTarget(),
               {{"url", r.archiveUrl.value_or(server_->url("/files/" + r.name + ".tar.gz"))},
                {"signature", base64(r.signer->sign(r.archive, false, comment))}}}}}};
        writeFile(root_ / "files" / (r.name + ".json"), manifest.dump());
        return server_->url("/files/" + r.name + ".json");
    }

    static std::string publish(const std::string& name, const std::string& archive, const MinisignKeyPair& signer,
                               const std::string& version = "2.8.0") {
        return publish(Release{name, archive, &signer, version});
    }

    // Builds an application tree, packs it and returns the bytes of the .tar.gz.
    static std::string archiveOf(const std::string& version, bool withExecutable = true) {
        // The suffix keeps the two variants apart: version "new" uses stage-new, or
        // stage-new-noexe when the executable is left out.
        const fs::path stage = root_ / ("stage-" + version + (withExecutable ? "" : "-noexe"));
        fs::remove_all(stage);
        makeAppTree(stage, version, withExecutable);
        const fs::path out = stage.string() + ".tar.gz";
        // With -C and "." the entries start at the tree itself, as in ./bin/lumora, with no
        // enclosing folder. The output lies beside the stage folder, so tar does not pack its own
        // result.
        runTool({"tar", "-czf", out.string(), "-C", stage.string(), "."});
        return readFileText(out);
    }

    // An updater that believes it is version 2.7.7 and trusts key_ alone. Manifest and archive
    // have separate HTTP settings, and both need the test certificate. The lambda captures the
    // fixture, so the updater must not outlive the test.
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
        // Catches unpacked or set-aside folders that a failed update would leave next to the
        // installation.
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
    // The old file must be gone: unpacking over the existing folder would have left it there.
    EXPECT_FALSE(fs::exists(prefix_ / "share/old.txt"));
    EXPECT_EQ(entries(installs_), std::set<std::string>{"lumora"});
}

TEST_F(HttpsUpdater, TheSameVersionIsNoUpdate) {
    Updater updater = updaterFor(publish("same", archiveOf("new"), *key_, "2.7.7"));
    auto found = updater.check();
    ASSERT_TRUE(found.ok()) << found.error();
    // A successful result holding null means there is no update, which differs from a failed
    // check.
    EXPECT_TRUE(found.value().is_null());
    EXPECT_FALSE(updater.downloadAndInstall().ok());
    expectUntouched();
}

TEST_F(HttpsUpdater, AnyFailureLeavesTheInstallationUntouched) {
    const std::string good = archiveOf("new");
    // Half of a gzip file, signed as it stands. The signature therefore fits, and the refusal has
    // to come from unpacking.
    const std::string corrupt = good.substr(0, good.size() / 2);
    struct Case {
        const char* name;
        std::string endpoint;
        bool manifestServed = true;
    } cases[] = {
        {"signed by another key", publish("other", good, *otherKey_)},
        {"signed archive that is not a tar", publish("corrupt", corrupt, *key_)},
        {"no executable inside", publish("noexe", archiveOf("new", false), *key_)},
        {"manifest missing", server_->url("/files/none.json"), false},
        {"manifest server error", server_->url("/status/500"), false},
        // The manifest is served fine; only the archive download fails.
        {"archive server error",
         publish(Release{"archive500", good, key_.get(), "2.8.0", {}, server_->url("/status/500")})},
        {"archive missing",
         publish(Release{"archive404", good, key_.get(), "2.8.0", {}, server_->url("/files/gone.tar.gz")})},
    };
    // The cases share one installation. That works because each must leave it as it was, which is
    // checked before the next begins.
    for (const auto& c : cases) {
        Updater updater = updaterFor(c.endpoint);
        // check() is expected to succeed for a bad archive, since the manifest itself is in order;
        // the two cases without a manifest fail here already.
        EXPECT_EQ(updater.check().ok(), c.manifestServed) << c.name;
        EXPECT_FALSE(updater.downloadAndInstall().ok()) << c.name;
        expectUntouched();
    }
    // The archive's own failure is what the user is told.
    Updater updater = updaterFor(cases[5].endpoint);
    // cases[5] is "archive server error", so the index has to follow any change to the list.
    // check() is not called first: downloadAndInstall() has to fetch the manifest by itself.
    auto result = updater.downloadAndInstall();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "The update server answered with an error (500).");
}

// Whoever controls the manifest may serve an older signed release under a
// newer number, or another platform's archive: the signed comment says what
// the archive is, and nothing is installed unless it matches.
TEST_F(HttpsUpdater, AnOlderOrForeignSignedReleaseIsRefused) {
    // Each case below is signed with the trusted key over the very bytes that are served, so the
    // signature holds and the signed comment alone decides. In the first, the manifest says 2.8.0
    // while the comment says 2.6.0. The last names neither version nor platform, and the version
    // is what gets reported.
    const std::string old = archiveOf("older");
    struct Case {
        const char* name;
        std::string endpoint;
        const char* error;
    } cases[] = {
        {"older release offered as newer",
         publish(Release{"rollback", old, key_.get(), "2.8.0", releaseComment("2.6.0")}),
         "The update's signature is for another version than the one offered."},
        {"another platform's archive",
         publish(Release{"foreign", old, key_.get(), "2.8.0", releaseComment("2.8.0", "linux-elsewhere")}),
         "The update's signature is for another platform."},
        {"signature without a release comment",
         publish(Release{"unbound", old, key_.get(), "2.8.0", std::string("timestamp:1765000000\tfile:x.tar.gz")}),
         "The update's signature is for another version than the one offered."},
    };
    for (const auto& c : cases) {
        Updater updater = updaterFor(c.endpoint);
        const auto result = updater.downloadAndInstall();
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
        expectUntouched();
    }
    // Signed for what it is, but older than what runs: not even offered.
    Updater older = updaterFor(publish("older", old, *key_, "2.6.0"));
    auto found = older.check();
    ASSERT_TRUE(found.ok()) << found.error();
    EXPECT_TRUE(found.value().is_null());
    EXPECT_FALSE(older.downloadAndInstall().ok());
    expectUntouched();
}

TEST_F(HttpsUpdater, ATamperedDownloadIsRefused) {
    // The manifest's signature is for other bytes than the served archive.
    const std::string endpoint = publish("tampered", archiveOf("new"), *key_);
    // Replaces the archive under the name publish() gave it, after signing. The manifest still
    // carries the signature of the first archive.
    writeFile(root_ / "files/tampered.tar.gz", archiveOf("evil"));
    Updater updater = updaterFor(endpoint);
    auto result = updater.downloadAndInstall();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "The update's signature does not match.");
    expectUntouched();
}

TEST_F(HttpsUpdater, InstallNeedsAVerifiedDownloadAndAMarkedFolder) {
    Updater updater = updaterFor(publish("good2", archiveOf("new"), *key_));
    // Nothing has been downloaded yet, so there is nothing to install.
    EXPECT_FALSE(updater.install().ok());
    expectUntouched();

    fs::remove(prefix_ / kInstallMarker);
    // Calls the install step directly with a good archive, so no manifest or signature is involved
    // and the missing marker is what must stop it.
    EXPECT_FALSE(installArchive(archiveOf("new"), {prefix_.string(), "bin/lumora"}).ok());
    EXPECT_EQ(readFileText(prefix_ / "bin/lumora"), "#!/bin/sh\necho old\n");
}

// An executable in a bin folder puts the prefix one level higher; otherwise the prefix is the
// executable's own folder. The executable is given relative to the prefix in both cases.
TEST(InstallTarget, FindsTheFolderAboveBin) {
    EXPECT_EQ(installTargetFor("/opt/lumora/bin/lumora").prefix, "/opt/lumora");
    EXPECT_EQ(installTargetFor("/opt/lumora/bin/lumora").executable, "bin/lumora");
    EXPECT_EQ(installTargetFor("/opt/Lumora/lumora").prefix, "/opt/Lumora");
    EXPECT_EQ(installTargetFor("/opt/Lumora/lumora").executable, "lumora");
}

TEST(InstallTarget, AFolderThePackageManagerOwnsIsNotOurs) {
    std::vector<std::string> asked;
    // Stands in for the package manager: it owns exactly one marker file and records each path it
    // is asked about.
    auto owns = [&asked](const std::string& path) {
        asked.push_back(path);
        return path == "/opt/lumora/.lumora-install";
    };
    EXPECT_TRUE(ownedByPackageManager("/opt/lumora", owns));
    // The stub compares whole strings, so a trailing slash must not lead to a doubled one in the
    // path it is asked about.
    EXPECT_TRUE(ownedByPackageManager("/opt/lumora/", owns));
    EXPECT_FALSE(ownedByPackageManager("/home/me/lumora", owns));
    EXPECT_EQ(asked.back(), "/home/me/lumora/.lumora-install");
}

TEST(InstallTarget, DpkgIsAskedAboutTheRealFile) {
    g_autofree char* query = g_find_program_in_path("dpkg-query");
    if (!query) GTEST_SKIP() << "no dpkg here";
    EXPECT_TRUE(dpkgOwns("/usr/bin/dpkg-query"));
    EXPECT_FALSE(dpkgOwns((fs::temp_directory_path() / "lumora-nobody-owns-this").string()));
    // These three must not reach dpkg-query as they are: the first would be read as an option, the
    // bare name as a search for any path containing it, and the last as a wildcard pattern that
    // matches a real file.
    EXPECT_FALSE(dpkgOwns("--help"));
    EXPECT_FALSE(dpkgOwns("dpkg-query"));
    EXPECT_FALSE(dpkgOwns("/usr/bin/dpkg-quer*"));
}

}  // namespace
}  // namespace lumora
