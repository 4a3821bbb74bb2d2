/*
 * Exercises the scoped file operations below one folder and checks that links found there never
 * lead them outside it. Every test runs once per Resolve mode, since both ways of resolving a path
 * must behave alike. The fixture builds a folder with links into a neighbouring Documents folder,
 * and tests look at Documents afterwards to see whether anything got through. SwappedLink adds a
 * thread that keeps exchanging a real entry with a link during the operations, to catch a check
 * made before the entry is used.
 */
#include "bridge/scoped_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "support/case_name.h"
#include "support/minisign_tool.h"
#include "temp_dir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using lumora::testing::readFileText;
using lumora::testing::TempDir;

std::string modeName(Resolve mode) {
    return mode == Resolve::Kernel ? "kernel" : "walk";
}

}  // namespace

// Has to stand in the namespace of Resolve, outside the unnamed one, so that GoogleTest finds it
// by argument-dependent lookup when it prints a parameter.
void PrintTo(Resolve mode, std::ostream* os) {
    *os << modeName(mode);
}

namespace {

// home/Safety Copies holding links planted by someone else: to-documents
// (a folder link), secret-link (a file link) and dangling (a link to a file
// that does not exist yet), all leading to home/Documents.
class ScopedFiles : public ::testing::TestWithParam<Resolve> {
protected:
    void SetUp() override {
        fs::create_directories(safety + "/inner");
        fs::create_directories(documents);
        std::ofstream(documents + "/secret.txt") << "secret";
        fs::create_directory_symlink(documents, safety + "/to-documents");
        fs::create_symlink(documents + "/secret.txt", safety + "/secret-link");
        // Opening this link for writing with creation allowed would make planted.txt appear in
        // Documents, which the entry count would show.
        fs::create_symlink(documents + "/planted.txt", safety + "/dangling");
    }

    ScopedPath at(const std::string& relative) const { return {safety, relative, true}; }

    // Checks both content and number of entries: secret.txt is the one entry expected, so a new
    // file or folder raises the count to 2 even if secret.txt is intact.
    void expectDocumentsUntouched() {
        EXPECT_EQ(readFileText(documents + "/secret.txt"), "secret");
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(documents)) count += entry.exists() ? 1 : 0;
        EXPECT_EQ(count, 1u) << "nothing new in Documents";
    }

    // home must stay declared before the two paths, because members are initialised in order of
    // declaration and both are built from it.
    TempDir home;
    const std::string safety = home / "Safety Copies";
    const std::string documents = home / "Documents";
    const Resolve mode = GetParam();
};

TEST_P(ScopedFiles, WorksOnPlainFilesAndFolders) {
    ASSERT_TRUE(scopedMakeFolder(at("a/b/c"), true, mode).ok());
    ASSERT_TRUE(scopedWrite(at("a/b/c/note.txt"), "one\n", false, mode).ok());
    // The flag after the text chooses append (true) or replace (false), so "one\n" followed by
    // "two" reads back as "one\ntwo".
    ASSERT_TRUE(scopedWrite(at("a/b/c/note.txt"), "two", true, mode).ok());
    auto read = scopedRead(at("a/b/c/note.txt"), mode);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), "one\ntwo");
    ASSERT_TRUE(scopedWrite(at("a/b/c/note.txt"), "replaced", false, mode).ok());
    EXPECT_EQ(scopedRead(at("a/b/c/note.txt"), mode).value(), "replaced");
    EXPECT_TRUE(scopedExists(at("a/b/c/note.txt"), mode).value());
    // A missing parent folder is a plain "no", not an error: value() is taken here without
    // checking ok().
    EXPECT_FALSE(scopedExists(at("a/missing/x"), mode).value());

    auto listed = scopedReadFolder(at("a/b/c"), mode);
    ASSERT_TRUE(listed.ok()) << listed.error();
    ASSERT_EQ(listed.value().size(), 1u) << "no temporary file is left behind";
    EXPECT_EQ(listed.value()[0].name, "note.txt");
    EXPECT_TRUE(listed.value()[0].isFile);

    EXPECT_FALSE(scopedRemove(at("a"), false, mode).ok()) << "a folder with content needs recursive";
    ASSERT_TRUE(scopedRemove(at("a"), true, mode).ok());
    EXPECT_FALSE(fs::exists(safety + "/a"));
    // The two kinds of removal differ on a missing entry: the recursive one succeeds, the plain
    // one reports an error.
    EXPECT_TRUE(scopedRemove(at("a"), true, mode).ok()) << "removing what is gone is no error";
    EXPECT_FALSE(scopedRemove(at("a"), false, mode).ok());
}

// Here the scope folder and its parent "new" are both missing, so the call has to create them
// before it can make "rescue".
TEST_P(ScopedFiles, MakesTheMissingFolderItself) {
    const ScopedPath fresh{home / "new/Safety Copies", "rescue", true};
    ASSERT_TRUE(scopedMakeFolder(fresh, true, mode).ok());
    EXPECT_TRUE(fs::is_directory(home / "new/Safety Copies/rescue"));
}

// Every operation aimed through a link planted below the folder is refused
// and leaves Documents as it was.
TEST_P(ScopedFiles, NeverFollowsALinkBelowTheFolder) {
    const struct {
        const char* what;
        std::function<bool()> run;  // true when the operation succeeded
    } cases[] = {
        {"read through a folder link", [&] { return scopedRead(at("to-documents/secret.txt"), mode).ok(); }},
        {"read a file link", [&] { return scopedRead(at("secret-link"), mode).ok(); }},
        {"append through a folder link",
         [&] { return scopedWrite(at("to-documents/secret.txt"), "x", true, mode).ok(); }},
        {"append to a file link", [&] { return scopedWrite(at("secret-link"), "x", true, mode).ok(); }},
        {"append to a dangling link", [&] { return scopedWrite(at("dangling"), "x", true, mode).ok(); }},
        {"write through a folder link",
         [&] { return scopedWrite(at("to-documents/secret.txt"), "x", false, mode).ok(); }},
        {"write a new file through a folder link",
         [&] { return scopedWrite(at("to-documents/new.txt"), "x", false, mode).ok(); }},
        {"remove through a folder link", [&] { return scopedRemove(at("to-documents/secret.txt"), false, mode).ok(); }},
        {"remove a tree through a folder link",
         [&] { return scopedRemove(at("to-documents/secret.txt"), true, mode).ok(); }},
        {"make a folder through a folder link",
         [&] { return scopedMakeFolder(at("to-documents/sub"), true, mode).ok(); }},
        {"list through a folder link", [&] { return scopedReadFolder(at("to-documents"), mode).ok(); }},
        {"exists through a folder link", [&] { return scopedExists(at("to-documents/secret.txt"), mode).ok(); }},
    };
    // Documents is checked after each case, so damage is noticed right behind the operation that
    // did it. A call that reports failure after doing harm is caught too.
    for (const auto& c : cases) {
        EXPECT_FALSE(c.run()) << c.what;
        expectDocumentsUntouched();
    }
    auto refused = scopedRead(at("to-documents/secret.txt"), mode);
    ASSERT_FALSE(refused.ok());
    // The refusal has its own message, so a caller can tell a link from a file that is merely
    // missing.
    EXPECT_EQ(refused.error(), kThroughALink);
}

// A replacing write puts a new file in the link's place, whereas appending to the same link is
// refused in the test above. Removal takes away the link itself, even when recursive and aimed at
// a folder link.
TEST_P(ScopedFiles, ReplacingOrRemovingALinkTouchesOnlyTheLink) {
    ASSERT_TRUE(scopedWrite(at("secret-link"), "mine", false, mode).ok());
    EXPECT_FALSE(fs::is_symlink(safety + "/secret-link"));
    EXPECT_EQ(readFileText(safety + "/secret-link"), "mine");
    ASSERT_TRUE(scopedRemove(at("to-documents"), true, mode).ok());
    // symlink_status looks at the entry itself; the plain path check would follow a link and could
    // miss one that dangles.
    EXPECT_FALSE(fs::exists(fs::symlink_status(safety + "/to-documents")));
    ASSERT_TRUE(scopedRemove(at("dangling"), false, mode).ok());
    expectDocumentsUntouched();
}

TEST_P(ScopedFiles, ATreeWithALinkInsideIsRemovedWithoutFollowingIt) {
    fs::create_directories(safety + "/export/cards");
    std::ofstream(safety + "/export/cards/a.json") << "{}";
    // A recursive removal that entered this link would delete the contents of Documents.
    fs::create_directory_symlink(documents, safety + "/export/cards/out");
    ASSERT_TRUE(scopedRemove(at("export"), true, mode).ok());
    EXPECT_FALSE(fs::exists(safety + "/export"));
    expectDocumentsUntouched();
}

// A second thread swaps an entry below the folder for a link to Documents
// and back, over and over, while the operations run. Whatever the timing,
// nothing outside may be read, written or removed.
class SwappedLink : public ScopedFiles {
protected:
    void SetUp() override {
        ScopedFiles::SetUp();
        fs::create_directories(safety + "/swap");
        std::ofstream(safety + "/swap/target.txt") << "inside";
        std::ofstream(documents + "/target.txt") << "outside";
        fs::create_directory_symlink(documents, safety + "/alt");
        // The descriptor belongs to the folder, not its name, so it still reaches the real one
        // after any number of exchanges. It must be opened before swapping starts, while the name
        // is sure to mean the real folder.
        realFolder_ = Fd(open((safety + "/swap").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(realFolder_);
    }
    // Also stops the thread when a test returns early on a failed assertion; destroying a
    // std::thread that is still joinable ends the program.
    void TearDown() override { stopSwapping(); }

    void startSwapping(unsigned seed) {
        // Set before the thread starts, or its loop could see false and end at once.
        swapping_ = true;
        swapper_ = std::thread([this, seed] {
            std::mt19937 random(seed);
            std::uniform_int_distribution<int> pause(0, 40);
            const std::string a = safety + "/swap", b = safety + "/alt";
            while (swapping_) {
                // The exchange is atomic, so both names exist at every moment and a path lookup
                // meets either the folder or the link, never a gap.
                renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
                for (int i = pause(random); i > 0; --i) std::this_thread::yield();
            }
        });
    }
    // The flag is cleared before the join, which would otherwise wait forever. Calling this twice,
    // or with no thread started, does no harm because of the joinable check.
    void stopSwapping() {
        swapping_ = false;
        if (swapper_.joinable()) swapper_.join();
    }

    // Puts target.txt back into the real folder, wherever its name is now.
    void restoreInside() {
        // The file comes back empty. That is enough, as the reads only have to differ from
        // "outside".
        const int fd = openat(realFolder_.get(), "target.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }

    void expectOutsideUntouched() {
        EXPECT_EQ(readFileText(documents + "/target.txt"), "outside");
        EXPECT_EQ(readFileText(documents + "/secret.txt"), "secret");
    }

    static constexpr int kTries = 400;
    Fd realFolder_;
    std::atomic<bool> swapping_{false};
    std::thread swapper_;
};

// Single results are not checked, because a refusal and a success inside are both right depending
// on the moment. What counts is that no read returns "outside" and that Documents is unchanged at
// the end.
TEST_P(SwappedLink, NoOperationEscapesWhileAFolderIsSwappedForALink) {
    const ScopedPath target = at("swap/target.txt");
    startSwapping(20261215);
    int landedInside = 0;
    for (int i = 0; i < kTries; ++i) {
        if (auto read = scopedRead(target, mode); read.ok()) {
            EXPECT_NE(read.value(), "outside") << "read escaped on try " << i;
            ++landedInside;
        }
        (void)scopedWrite(target, "appended", true, mode);
        (void)scopedWrite(target, "written", false, mode);
        if (scopedRemove(target, false, mode).ok()) restoreInside();
        // Stops at the first failure, so that one escape does not repeat its message for hundreds
        // of tries.
        if (HasFailure()) break;
    }
    stopSwapping();
    expectOutsideUntouched();
    // Without this the test would pass even if every read had been refused.
    EXPECT_GT(landedInside, 0) << "the inside file was never reached, so the race was not exercised";
}

TEST_P(SwappedLink, NoOperationEscapesWhileAFileIsSwappedForALink) {
    // The last component itself alternates: swap/target.txt <-> a link to
    // Documents/target.txt, exchanged in place.
    stopSwapping();
    fs::create_symlink(documents + "/target.txt", safety + "/swap/link.txt");
    swapping_ = true;
    swapper_ = std::thread([this] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(0, 40);
        const std::string a = safety + "/swap/target.txt", b = safety + "/swap/link.txt";
        while (swapping_) {
            renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
            for (int i = pause(random); i > 0; --i) std::this_thread::yield();
        }
    });
    const ScopedPath target = at("swap/target.txt");
    for (int i = 0; i < kTries; ++i) {
        // Only reading and appending are tried here. A replacing write or a removal could take the
        // link away, after which there would be nothing left to alternate.
        if (auto read = scopedRead(target, mode); read.ok()) {
            EXPECT_NE(read.value(), "outside") << "try " << i;
        }
        (void)scopedWrite(target, "appended", true, mode);
        if (HasFailure()) break;
    }
    stopSwapping();
    expectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(Resolve, ScopedFiles, ::testing::Values(Resolve::Kernel, Resolve::ComponentWalk),
                         lumora::testing::namedBy(modeName));
// SwappedLink needs its own instantiation: tests are registered per fixture class, and it does not
// inherit those of ScopedFiles.
INSTANTIATE_TEST_SUITE_P(Resolve, SwappedLink, ::testing::Values(Resolve::Kernel, Resolve::ComponentWalk),
                         lumora::testing::namedBy(modeName));

}  // namespace
}  // namespace lumora
