/*
 * Runs the two safety copies commands against a scratch folder and checks what they leave on disk,
 * what they return and what they ask to have opened. The fixture supplies the folder lookup and an
 * opener that only records its targets, so no file manager starts. Other tests swap in a lookup or
 * opener that fails, to see that its error text comes back unchanged. The table at the end checks
 * separately how the data folder is derived from the two environment values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "safety/safety_commands.h"
#include "safety/safety_copies.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

// The READ ME as bytes on disk, written out independently of the code.
const char* const kExpectedReadMe =
    "Safety Copies \xE2\x80\x94 Lumora (LUM)\n"
    "\n"
    "LUM saves rescue copies of your universes here (.verse\n"
    "files) right before risky storage operations, and removes\n"
    "them again when the operation succeeds.\n"
    "\n"
    "A file left behind means LUM kept a rescue copy of your\n"
    "notes. To recover one: open LUM \xE2\x86\x92 Index \xE2\x86\x92\n"
    "Open a .verse file, and pick it. Please don't delete a\n"
    "leftover file until everything looks right in the app.\n"
    "\n"
#ifdef __APPLE__
    "Everything in this folder stays on your Mac. Nothing here\n"
#else
    "Everything in this folder stays on your computer. Nothing here\n"
#endif
    "is ever uploaded.\n"
    "\n"
    "If any questions, email help@example.org.\n";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing READ ME shows up as a mismatch.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class SafetyCopies : public ::testing::Test {
protected:
    // The test name in the path keeps tests from sharing a folder, and clearing it first removes
    // what a broken-off run left. folder_ is only computed, not created: making it and its parents
    // is the commands' job.
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("lumora-safety-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        folder_ = root_ / "data" / kAppFolderName / kSafetyCopiesFolderName;
    }
    void TearDown() override { fs::remove_all(root_); }

    // Index 0 of the result is the command that ensures the folder, index 1 the one that reveals
    // it. The handlers hold this fixture and the opened pointer, so both must outlive them.
    std::vector<Command> commands(std::vector<std::string>* opened) {
        return safetyCopiesCommands(
            {"help@example.org", [this]() -> Result<std::string> { return folder_.string(); },
             [opened](const std::string& target) {
                 opened->push_back(target);
                 return okStatus();
             }});
    }

    fs::path root_;
    fs::path folder_;
};

TEST_F(SafetyCopies, FirstCallCreatesParentsAndTheExactReadMe) {
    std::vector<std::string> opened;
    const auto ensure = commands(&opened)[0];
    auto result = ensure.handler(Json::object(), CommandContext{"main"});
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value(), folder_.string());
    EXPECT_TRUE(fs::is_directory(folder_));
    EXPECT_EQ(readAll(folder_ / "READ ME.txt"), kExpectedReadMe);
    // Exactly one entry: the READ ME, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SafetyCopies, AnEditedReadMeIsKeptAndADeletedOneComesBack) {
    std::vector<std::string> opened;
    const auto ensure = commands(&opened)[0];
    ASSERT_TRUE(ensure.handler(Json::object(), {}).ok());
    const fs::path readMe = folder_ / "READ ME.txt";

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the handler runs again.
    std::ofstream(readMe, std::ios::trunc) << "my own notes";
    ASSERT_TRUE(ensure.handler(Json::object(), {}).ok());
    EXPECT_EQ(readAll(readMe), "my own notes");

    fs::remove(readMe);
    // The handler writes the READ ME only when it is absent: the edited text survived the call
    // above, the deleted file is written anew here.
    ASSERT_TRUE(ensure.handler(Json::object(), {}).ok());
    EXPECT_EQ(readAll(readMe), kExpectedReadMe);
}

TEST_F(SafetyCopies, RevealCreatesTheFolderThenOpensIt) {
    std::vector<std::string> opened;
    const auto reveal = commands(&opened)[1];
    auto result = reveal.handler(Json::object(), {});
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result.value().is_null());
    EXPECT_TRUE(fs::exists(folder_ / "READ ME.txt"));
    // One entry means the opener was called once, with the folder itself and not the READ ME.
    EXPECT_EQ(opened, std::vector<std::string>{folder_.string()});
}

TEST_F(SafetyCopies, AFileInThePlaceOfTheFolderFailsBothCommands) {
    // Only the parent is made, so that a plain file can take the folder's own name and creating
    // the folder must fail.
    fs::create_directories(folder_.parent_path());
    std::ofstream(folder_) << "not a folder";
    std::vector<std::string> opened;
    for (const auto& command : commands(&opened)) {
        auto result = command.handler(Json::object(), {});
        ASSERT_FALSE(result.ok()) << command.name;
        EXPECT_FALSE(result.error().empty());
    }
    // Reveal has to stop when the folder cannot be made, before it reaches the opener.
    EXPECT_TRUE(opened.empty());
}

// Both commands begin with the lookup, so both must pass on its message word for word, and reveal
// must not open anything.
TEST_F(SafetyCopies, AFolderLookupFailureIsTheAnswer) {
    std::vector<std::string> opened;
    const auto all = safetyCopiesCommands(
        {"x", []() -> Result<std::string> { return fail("environment variable not found: HOME"); },
         [&](const std::string& t) {
             opened.push_back(t);
             return okStatus();
         }});
    for (const auto& command : all) {
        auto result = command.handler(Json::object(), {});
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), "environment variable not found: HOME");
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(SafetyCopies, AnOpenerFailureIsTheRevealAnswer) {
    // The lookup works and the folder can be created here, which leaves the opener as the source
    // of the error.
    const auto reveal = safetyCopiesCommands(
        {"x", [this]() -> Result<std::string> { return folder_.string(); },
         [](const std::string&) -> Status { return fail("Failed to execute child process"); }})[1];
    auto result = reveal.handler(Json::object(), {});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "Failed to execute child process");
}

// Null in xdg or home stands for a variable that is not set, which the table keeps apart from an
// empty one.
struct DirCase {
    const char* xdg;
    const char* home;
    const char* expected;  // null: an error
};

class AppDataDir : public ::testing::TestWithParam<DirCase> {};

TEST_P(AppDataDir, FollowsTheDataHomeRules) {
    auto dir = appDataDirFrom(GetParam().xdg, GetParam().home);
    if (GetParam().expected) {
        ASSERT_TRUE(dir.ok()) << dir.error();
        EXPECT_EQ(dir.value(), GetParam().expected);
    } else {
        EXPECT_FALSE(dir.ok());
    }
}

// A trailing slash in the first value does not lead to a double one. An empty or relative value
// counts as unset, so the path falls back to home plus .local/share. With neither value there is
// no folder to name, and a home holding the byte 0xFF, which is never valid UTF-8, is an error as
// well.
INSTANTIATE_TEST_SUITE_P(
    Table, AppDataDir,
    ::testing::Values(DirCase{"/xdg/data", "/home/u", "/xdg/data/com.quillfern.lumora"},
                      DirCase{"/xdg/data/", "/home/u", "/xdg/data/com.quillfern.lumora"},
                      DirCase{nullptr, "/home/u", "/home/u/.local/share/com.quillfern.lumora"},
                      DirCase{"", "/home/u", "/home/u/.local/share/com.quillfern.lumora"},
                      DirCase{"relative/dir", "/home/u",
                              "/home/u/.local/share/com.quillfern.lumora"},
                      DirCase{nullptr, nullptr, nullptr},
                      DirCase{nullptr, "/home/\xff", nullptr}),
    lumora::testing::namedBy([](const DirCase& c) {
        // Null must be replaced by a word here, since appending a null pointer to a std::string is
        // undefined.
        return std::string("xdg ") + (c.xdg ? c.xdg : "unset") + " home " + (c.home ? c.home : "unset");
    }));

}  // namespace
}  // namespace lumora
