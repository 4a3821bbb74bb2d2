#include "bridge/file_scope.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// home/Safety Copies/inner/, home/Documents/, and links planted inside the
// Safety Copies folder that lead back out.
class FileScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(safety + "/inner");
        fs::create_directories(documents);
        std::ofstream(documents + "/secret.txt") << "x";
        std::ofstream(safety + "/inner/copy.verse") << "x";
        fs::create_directory_symlink(documents, safety + "/to-documents");
        fs::create_symlink(documents + "/secret.txt", safety + "/secret-link");
        fs::create_directory_symlink(safety + "/inner", safety + "/to-inner");
        fs::create_symlink(documents + "/not-there", safety + "/dangling");
    }

    TempDir home;
    const std::string safety = home / "Safety Copies";
    const std::string documents = home / "Documents";
    FileScope scope{safety};
};

TEST_F(FileScopeTest, AllowsTheFolderAndEverythingBelowIt) {
    for (const std::string& path : {safety, safety + "/", safety + "/inner/copy.verse", safety + "/new.verse",
                                    safety + "/new/folder/file.txt", safety + "/./inner/../inner/copy.verse",
                                    safety + "/to-inner/copy.verse"}) {
        EXPECT_TRUE(scope.check(path).ok()) << path;
    }
}

TEST_F(FileScopeTest, RefusesPathsOutsideIncludingEscapes) {
    for (const std::string& path : {documents + "/secret.txt", home.path(), std::string("/etc/passwd"),
                                    safety + "/../Documents/secret.txt", safety + "/inner/../../Documents",
                                    safety + "/missing/../../Documents/secret.txt", safety + "/to-documents/secret.txt",
                                    safety + "/to-documents/new.txt", safety + "/secret-link",
                                    safety + "/dangling", safety + "-other/file", std::string("relative/path"),
                                    std::string("")}) {
        EXPECT_FALSE(scope.check(path).ok()) << path;
    }
}

TEST_F(FileScopeTest, ActsOnTheCanonicalForm) {
    auto checked = scope.check(safety + "/to-inner/./copy.verse");
    ASSERT_TRUE(checked.ok());
    EXPECT_EQ(checked.value(), safety + "/inner/copy.verse");
}

TEST_F(FileScopeTest, AddsPickedFilesAndFoldersForTheRun) {
    const std::string saved = documents + "/export.verse";  // a save dialog may name a new file
    EXPECT_FALSE(scope.check(saved).ok());
    scope.allowPicked(saved);
    EXPECT_TRUE(scope.check(saved).ok());
    EXPECT_FALSE(scope.check(documents + "/secret.txt").ok());

    scope.allowPicked(documents);
    EXPECT_TRUE(scope.check(documents + "/secret.txt").ok());
    EXPECT_FALSE(scope.check(home / "elsewhere.txt").ok());
}

TEST(CanonicalPath, ResolvesTheExistingPartAndNormalisesTheRest) {
    TempDir dir;
    fs::create_directories(dir / "real/sub");
    fs::create_directory_symlink(dir / "real", dir / "link");
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {dir / "link/sub", dir / "real/sub"},
        {dir / "link/missing/../sub", dir / "real/sub"},
        {dir / "link/sub/../..", dir.path()},
        {dir / "link/new/./deeper//file", dir / "real/new/deeper/file"},
        {"/..", "/"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        auto got = canonicalPath(c.in);
        ASSERT_TRUE(got.ok()) << c.in << ": " << got.error();
        EXPECT_EQ(got.value(), c.out) << c.in;
    }
}

TEST(WithinRoot, ComparesWholeComponents) {
    EXPECT_TRUE(isWithin("/a/b", "/a/b"));
    EXPECT_TRUE(isWithin("/a/b/c", "/a/b"));
    EXPECT_FALSE(isWithin("/a/bc", "/a/b"));
    EXPECT_FALSE(isWithin("/a", "/a/b"));
    EXPECT_TRUE(isWithin("/anything", "/"));
}

}  // namespace
}  // namespace lumora
