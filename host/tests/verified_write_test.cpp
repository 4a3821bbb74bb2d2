/*
 * Drives replaceFileVerified against real temporary folders and checks both what the target file
 * holds and which names are left beside it, so a forgotten staging file fails a test just as wrong
 * content does. The function takes an open folder descriptor, a file name and the text, plus an
 * optional hook that is handed each piece read back together with its stage. The damage tests
 * alter that piece in memory, which makes the comparison fail without touching the disk. Two
 * value-parameterized suites cover small and large files, and the remaining tests cover plain
 * success, a folder that refuses writes, and the route through scopedWrite.
 */
#include "bridge/verified_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "bridge/scoped_files.h"
#include "platform/beneath.h"
#include "support/minisign_tool.h"
#include "temp_dir.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using lumora::testing::readFileText;
using lumora::testing::TempDir;

// Hidden names are listed too, since directory_iterator skips just "." and "..". The order it
// yields is unspecified, so the names are sorted to compare equal to a literal vector.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// O_PATH gives a descriptor that can anchor openat and renameat style calls but cannot itself be
// read or listed. A failed open is passed on as a negative descriptor, with no check here.
Fd openFolder(const std::string& path) {
    return Fd(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// File checks as an ordinary user for the scope of one test (root ignores
// folder permissions); setfsuid drops and restores the override with it.
class AsOrdinaryUser {
public:
    // setfsuid returns the previous id whether or not the change succeeded, so that value can be
    // kept for the destructor but says nothing about success. It affects the calling thread alone,
    // so file work done on another thread would keep its old rights.
    AsOrdinaryUser() : previous_(setfsuid(65534)) {}
    ~AsOrdinaryUser() { setfsuid(static_cast<uid_t>(previous_)); }
    // A copy would restore the id a second time, possibly while another scope still relies on the
    // override.
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    int previous_;
};

TEST(VerifiedWrite, WritesANewFileAndLeavesNothingElse) {
    TempDir dir;
    Fd folder = openFolder(dir.path());
    ASSERT_TRUE(replaceFileVerified(folder.get(), "Plans.verse", "{\"new\":true}"));
    EXPECT_EQ(readFileText(dir / "Plans.verse"), "{\"new\":true}");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plans.verse"});
}

TEST(VerifiedWrite, ReplacesAnEarlierFileAndLeavesNothingElse) {
    TempDir dir;
    // The temporary stream is destroyed at the end of this statement, so "earlier" is flushed and
    // closed before the replacement starts.
    std::ofstream(dir / "Plans.verse") << "earlier";
    Fd folder = openFolder(dir.path());
    ASSERT_TRUE(replaceFileVerified(folder.get(), "Plans.verse", "later"));
    EXPECT_EQ(readFileText(dir / "Plans.verse"), "later");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plans.verse"});
}

// One row of the damage table: the stage whose read-back is spoiled, and whether a file already
// stood under the target name.
struct DamageCase {
    const char* name;
    ReadBack at;
    bool earlierFile;
};

class VerifiedWriteDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(VerifiedWriteDamage, AMismatchLeavesTheEarlierFileOrNoneAndSaysSo) {
    const DamageCase& c = GetParam();
    TempDir dir;
    if (c.earlierFile) std::ofstream(dir / "Plans.verse") << "earlier";
    Fd folder = openFolder(dir.path());
    // Five bytes fit in one piece, so this counts stages. Damage at Staged ends the write after 1
    // read; damage at Replaced lets the first check pass and fails on read 2.
    int reads = 0;
    Status written = replaceFileVerified(folder.get(), "Plans.verse", "later", [&](ReadBack stage, std::string& text) {
        ++reads;
        // "later" becomes "Later": the length stays the same, so the content comparison itself has
        // to notice.
        if (stage == c.at) text[0] = 'L';
    });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), kNotReadBack);
    if (c.earlierFile) {
        // For the Replaced stage the rename has already happened when the mismatch is found, so
        // passing here means the old content was put back, not merely left alone.
        EXPECT_EQ(readFileText(dir / "Plans.verse"), "earlier");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plans.verse"});
    } else {
        // With nothing to put back, the rejected file itself has to go, leaving the folder empty.
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{});
    }
    // The staged copy is checked before the rename; the target after it.
    EXPECT_EQ(reads, c.at == ReadBack::Staged ? 1 : 2);
}

// Both stages are crossed with both starting states. The name field becomes the test's suffix, so
// it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, VerifiedWriteDamage,
                         ::testing::Values(DamageCase{"staged_over_earlier", ReadBack::Staged, true},
                                           DamageCase{"replaced_over_earlier", ReadBack::Replaced, true},
                                           DamageCase{"staged_no_earlier", ReadBack::Staged, false},
                                           DamageCase{"replaced_no_earlier", ReadBack::Replaced, false}),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Files larger than one read-back piece: damage anywhere, including a missing
// or an extra last byte, is caught; an intact large file is taken.
struct LargeDamageCase {
    const char* name;
    std::function<void(std::string&)> damage;  // applied to the last piece read
};

class VerifiedWriteLargeDamage : public ::testing::TestWithParam<LargeDamageCase> {};

std::string largeText() {
    // The size is three full MiB plus 17 bytes, 3145745 in all, so reading by 1 MiB pieces ends in
    // a short piece that the hook below can recognise by its size.
    std::string text((std::size_t{3} << 20) + 17, 'x');
    // A letter lands every 997 bytes and moves on by 9 each time (997 % 26), giving a, j, s, b. As
    // 997 does not divide 1 MiB, the marks fall at different offsets in each piece, so a repeated
    // or swapped piece would not compare equal.
    for (std::size_t i = 0; i < text.size(); i += 997) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(VerifiedWrite, ALargeFileReadsBackWhole) {
    TempDir dir;
    Fd folder = openFolder(dir.path());
    const std::string text = largeText();
    ASSERT_TRUE(replaceFileVerified(folder.get(), "Plans.verse", text));
    EXPECT_EQ(readFileText(dir / "Plans.verse"), text);
}

TEST_P(VerifiedWriteLargeDamage, IsCaughtAndTheEarlierFileStays) {
    TempDir dir;
    std::ofstream(dir / "Plans.verse") << "earlier";
    Fd folder = openFolder(dir.path());
    const std::string text = largeText();
    std::string last;
    Status written = replaceFileVerified(folder.get(), "Plans.verse", text, [&](ReadBack stage, std::string& piece) {
        // Damage only the staged copy's last piece (the one under 1 MiB).
        if (stage == ReadBack::Staged && piece.size() < (std::size_t{1} << 20)) GetParam().damage(piece);
    });
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), kNotReadBack);
    EXPECT_EQ(readFileText(dir / "Plans.verse"), "earlier");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plans.verse"});
}

// On a 17-byte piece the first case flips the lowest bit of byte 8, the second leaves 16 bytes and
// the third makes 18, so both content and length are tested.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifiedWriteLargeDamage,
    ::testing::Values(LargeDamageCase{"changed_byte", [](std::string& p) { p[p.size() / 2] ^= 1; }},
                      LargeDamageCase{"missing_last_byte", [](std::string& p) { p.pop_back(); }},
                      LargeDamageCase{"extra_byte", [](std::string& p) { p.push_back('x'); }}),
    [](const ::testing::TestParamInfo<LargeDamageCase>& info) { return std::string(info.param.name); });

TEST(VerifiedWrite, AReadOnlyFolderKeepsTheEarlierFileAndReportsTheSystemsReason) {
    TempDir dir;
    const std::string target = dir / "Plans.verse";
    std::ofstream(target) << "earlier";
    chmod(target.c_str(), 0644);
    // Mode 0555 still lets others enter the folder and look names up, but creating, renaming or
    // deleting an entry needs the write bit.
    chmod(dir.path().c_str(), 0555);
    Status written = okStatus();
    {
        // The inner braces end the override before the chmod below, which needs the rights of the
        // folder's owner or of root.
        AsOrdinaryUser user;
        Fd folder = openFolder(dir.path());
        ASSERT_TRUE(folder.get() >= 0);
        written = replaceFileVerified(folder.get(), "Plans.verse", "later");
    }
    chmod(dir.path().c_str(), 0755);
    ASSERT_FALSE(written);
    // A failure of the system call is reported with its own text, distinct from the kNotReadBack
    // used for a mismatch.
    EXPECT_EQ(written.error(), std::string(strerror(EACCES)));
    EXPECT_EQ(readFileText(target), "earlier");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plans.verse"});
}

TEST(VerifiedWrite, TheFileFacilityWritesThroughIt) {
    TempDir dir;
    std::ofstream(dir / "Plans.verse") << "earlier";
    // The same guarantees are expected when the write enters by folder path and relative name
    // instead of an open descriptor.
    ASSERT_TRUE(scopedWrite(ScopedPath{dir.path(), "Plans.verse", true}, "through the facility", false));
    EXPECT_EQ(readFileText(dir / "Plans.verse"), "through the facility");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Plans.verse"});
}

}  // namespace
}  // namespace lumora
