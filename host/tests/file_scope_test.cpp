/*
 * Checks how a path is matched against the folders and files a scope covers. locate() turns an
 * accepted path into an anchor folder plus a relative rest, and allowPicked() widens the scope.
 * The last two tests cover the helpers for making a path canonical and for comparing it with a
 * root. The fixture puts a covered and an uncovered folder side by side under one temporary home.
 */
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

// home/Safety Copies/inner/ and home/Documents/.
class FileScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(safety + "/inner");
        fs::create_directories(documents);
        std::ofstream(documents + "/secret.txt") << "x";
    }

    // Folds both outcomes into one string, so a failed comparison prints the refusal text instead
    // of reading a value that is not there.
    std::string relativeOf(const std::string& path) {
        auto located = scope.locate(path);
        return located ? located.value().relative : "refused: " + located.error();
    }

    // Order matters: the two paths are built from home and the scope from safety. The scope is
    // constructed before SetUp creates the folder, so it has to cope with a folder that does not
    // exist yet.
    TempDir home;
    const std::string safety = home / "Safety Copies";
    const std::string documents = home / "Documents";
    FileScope scope{safety};
};

TEST_F(FileScopeTest, LocatesTheFolderAndEverythingBelowItAsText) {
    // The folder itself gives an empty relative path, with or without a trailing slash. Doubled
    // slashes and dot parts are folded away, and the files named here need not exist:
    // "/new/folder//file.txt" becomes "new/folder/file.txt".
    const struct {
        std::string path;
        std::string relative;
    } cases[] = {
        {safety, ""},
        {safety + "/", ""},
        {safety + "/inner/copy.verse", "inner/copy.verse"},
        {safety + "/new/folder//file.txt", "new/folder/file.txt"},
        {safety + "/./inner/../inner/copy.verse", "inner/copy.verse"},
        // Text only: a link below the folder is refused when it is opened.
        {safety + "/to-documents/secret.txt", "to-documents/secret.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relativeOf(c.path), c.relative) << c.path;
        if (auto located = scope.locate(c.path)) {
            EXPECT_EQ(located.value().anchor, safety);
            EXPECT_TRUE(located.value().ownFolder);
        }
    }
}

TEST_F(FileScopeTest, RefusesPathsOutsideIncludingDotDotEscapes) {
    // "-other" shares the folder's text but is another component, and "missing/../.." climbs out
    // through a folder that does not exist. The explicit length 3 keeps the NUL in the string;
    // without it the text would end at once and name the folder itself.
    for (const std::string& path :
         {documents + "/secret.txt", home.path(), std::string("/etc/passwd"), safety + "/../Documents/secret.txt",
          safety + "/inner/../../Documents", safety + "/missing/../../Documents/secret.txt", safety + "-other/file",
          std::string("relative/path"), std::string(""), std::string("/"), safety + std::string("\0/x", 3)}) {
        EXPECT_FALSE(scope.locate(path).ok()) << path;
    }
}

TEST_F(FileScopeTest, FindsTheFolderThroughALinkAboveIt) {
    // The data folder may sit behind a link; the page may send either form.
    fs::create_directory_symlink(home.path(), home / "alias");
    // The alias links back to home, so both spellings lead to one folder and must give the same
    // relative path.
    FileScope aliased{home / "alias/Safety Copies"};
    for (const std::string& path : {home / "alias/Safety Copies/a.verse", safety + "/a.verse"}) {
        auto located = aliased.locate(path);
        ASSERT_TRUE(located.ok()) << path;
        EXPECT_EQ(located.value().relative, "a.verse");
    }
}

TEST_F(FileScopeTest, APickedFileCoversItselfAndAPickedFolderEverythingBelow) {
    const std::string saved = documents + "/export.verse";  // a save dialog may name a new file
    EXPECT_FALSE(scope.locate(saved).ok());
    // The picked file does not exist yet, so the anchor is its parent folder. That must not open
    // the parent: the sibling secret.txt and a path below the file stay refused.
    scope.allowPicked(saved);
    auto located = scope.locate(saved);
    ASSERT_TRUE(located.ok());
    EXPECT_EQ(located.value().anchor, documents);
    EXPECT_EQ(located.value().relative, "export.verse");
    EXPECT_FALSE(located.value().ownFolder);
    EXPECT_FALSE(scope.locate(documents + "/secret.txt").ok());
    EXPECT_FALSE(scope.locate(saved + "/below").ok());

    // A picked folder is its own anchor, so paths below it become relative to it, existing or not.
    scope.allowPicked(documents);
    EXPECT_EQ(relativeOf(documents + "/secret.txt"), "secret.txt");
    EXPECT_EQ(relativeOf(documents + "/a/b.txt"), "a/b.txt");
    EXPECT_FALSE(scope.locate(home / "elsewhere.txt").ok());
}

// Links are followed as far as the path exists, and the rest is folded as text: in
// link/missing/../sub, link becomes real, missing and .. cancel out, and real/sub remains. Going
// up from the root stays at the root. The expected values use dir as given, so its own path must
// be free of links.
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

// /a/bc begins with the text /a/b but is not below it, so a plain prefix test would be wrong. The
// root needs care because it already ends in the separator.
TEST(WithinRoot, ComparesWholeComponents) {
    EXPECT_TRUE(isWithin("/a/b", "/a/b"));
    EXPECT_TRUE(isWithin("/a/b/c", "/a/b"));
    EXPECT_FALSE(isWithin("/a/bc", "/a/b"));
    EXPECT_FALSE(isWithin("/a", "/a/b"));
    EXPECT_TRUE(isWithin("/anything", "/"));
}

}  // namespace
}  // namespace lumora
