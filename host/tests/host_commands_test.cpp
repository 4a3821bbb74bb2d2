/*
 * Runs the host commands directly, without a page or a window. The fixture builds the command list
 * from a shared context, call() finds a handler by name and runs it as window "main", and the
 * tests prepare state through the context. For file reads that means remembering a path first,
 * since a path that was not delivered is refused.
 */
#include "app/host_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace lumora {
namespace {

using testing::TempDir;

class HostCommandsTest : public ::testing::Test {
protected:
    // An unknown name comes back as a failed result carrying that name, so a renamed command shows
    // up in the test output instead of dereferencing end().
    Result<Json> call(const std::string& name, const Json& args = Json::object()) {
        auto it = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == name; });
        if (it == commands.end()) return fail("no command " + name);
        return it->handler(args, CommandContext{"main"});
    }

    // The handlers must see changes that tests make to ctx after the list is built, so ctx is
    // declared before commands and outlives them.
    TempDir dir;
    HostContext ctx{dir / "app", dir / "app/Safety Copies"};
    std::vector<Command> commands = buildHostCommands(ctx);
};

// The slot holds one path: a second put replaces the first, and taking empties it. An empty slot
// is a success with null, not an error.
TEST_F(HostCommandsTest, PendingVerseIsTakenOnce) {
    auto empty = call("take_pending_verse");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value().is_null());

    ctx.pendingVerse.put("/home/u/first.verse");
    ctx.pendingVerse.put("/home/u/second.verse");  // the newer one replaces it
    auto taken = call("take_pending_verse");
    ASSERT_TRUE(taken.ok());
    EXPECT_EQ(taken.value(), "/home/u/second.verse");
    auto again = call("take_pending_verse");
    ASSERT_TRUE(again.ok());
    EXPECT_TRUE(again.value().is_null());
}

TEST_F(HostCommandsTest, ReadFileBytesReadsOnlyDeliveredPaths) {
    const std::string path = dir / "universe.verse";
    // The length 3 is needed because the first byte is NUL and would end a plain literal. 0xff is
    // not valid UTF-8, so the content has to come back as binary and not as text.
    std::ofstream(path, std::ios::binary) << std::string("\x00\x01\xff", 3);

    auto refused = call("read_file_bytes", {{"path", path}});
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error().empty());

    // File and arguments are the same as in the refused call; remembering the path is the one
    // thing that changed.
    ctx.rememberDeliveredPath(path);
    auto bytes = call("read_file_bytes", {{"path", path}});
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    ASSERT_TRUE(bytes.value().is_binary());
    EXPECT_EQ(bytes.value().get_binary(), (Json::binary_t::container_type{0x00, 0x01, 0xff}));
}

TEST_F(HostCommandsTest, ReadFileBytesAnswersEmptyFilesAndOsTexts) {
    const std::string empty = dir / "empty.verse";
    std::ofstream(empty).close();
    const std::string folder = dir / "folder.verse";
    std::filesystem::create_directory(folder);
    const std::string missing = dir / "missing.verse";
    // All three are remembered, so the failures below come from reading and not from the check on
    // delivered paths.
    for (const auto& p : {empty, folder, missing}) ctx.rememberDeliveredPath(p);

    auto bytes = call("read_file_bytes", {{"path", empty}});
    ASSERT_TRUE(bytes.ok());
    EXPECT_TRUE(bytes.value().get_binary().empty());

    auto fromFolder = call("read_file_bytes", {{"path", folder}});
    ASSERT_FALSE(fromFolder.ok());
    EXPECT_EQ(fromFolder.error(), "Is a directory");
    auto fromMissing = call("read_file_bytes", {{"path", missing}});
    ASSERT_FALSE(fromMissing.ok());
    EXPECT_EQ(fromMissing.error(), "No such file or directory");
}

// A missing key, a number and an array must each give a failed result; an exception escaping the
// handler would fail the test as well.
TEST_F(HostCommandsTest, ReadFileBytesRefusesAMistypedPath) {
    for (const Json& args : {Json::object(), Json{{"path", 42}}, Json{{"path", Json::array()}}}) {
        auto answer = call("read_file_bytes", args);
        EXPECT_FALSE(answer.ok()) << args.dump();
    }
}

}  // namespace
}  // namespace lumora
