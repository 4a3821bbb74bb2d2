// The command line as a user meets it: exit statuses, messages, and the
// starter universe wrapped as an exported .verse file.
#include <gtest/gtest.h>

#include <sstream>

#include "support/verse_support.h"
#include "verse/cli/commands.h"

namespace lumora::verse {
namespace {

using nlohmann::json;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Calls runCli in this process with string streams in place of the terminal, so the exit status is
// simply its return value. The arguments start at the subcommand, without a program name.
CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCli(args, out, err);
    return {status, out.str(), err.str()};
}

// First Contact as the app exports it: the starter record in the envelope.
std::string firstContactVerse() {
    // LUMORA_SEEDS_DIR must be a string literal, because it is joined to the file name by the
    // preprocessor's literal concatenation.
    json seed = json::parse(testing::readText(LUMORA_SEEDS_DIR "/first-contact.json"));
    // The hash is taken from the bundle exactly as parsed, which is why check can later say that
    // it matches. Changing the bundle after this line would turn the file into a damaged one.
    seed["integrity"] = {{"alg", "sha256"}, {"bundle", bundleHash(seed["bundle"]).value()}};
    return json{{"schemaVersion", 1}, {"universe", seed}}.dump(2);
}

TEST(Cli, CheckReportsEachFileAndFailsForABadOne) {
    testing::VerseTempDir tmp;
    testing::writeText(tmp / "good.verse", firstContactVerse());
    testing::writeText(tmp / "bad.verse", R"({"schemaVersion":1,"universe":{"type":"universe","bundle":{"localStorage":{"lum-\u001b[31m":1},"blobs":{}}}})");
    const CliRun both = run({"check", tmp / "good.verse", tmp / "bad.verse"});
    // One bad file is enough for status 1, yet the good one is still reported on the output
    // stream.
    EXPECT_EQ(both.status, 1);
    EXPECT_EQ(both.out, tmp / "good.verse" + ": ok (integrity hash matches)\n");
    // The key's escape sequence never reaches the terminal.
    EXPECT_EQ(both.err, tmp / "bad.verse" + ": import: bundle.localStorage[\"lum-?[31m\"] is not a string\n");
    EXPECT_EQ(run({"check", tmp / "good.verse"}).status, 0);
}

TEST(Cli, InfoCountsTheStarterUniverse) {
    testing::VerseTempDir tmp;
    testing::writeText(tmp / "fc.verse", firstContactVerse());
    const CliRun info = run({"info", tmp / "fc.verse"});
    ASSERT_EQ(info.status, 0) << info.err;
    // These totals are tied to the seed file and change with it; the extract test below expects
    // the same 9 cards and 8 drawings.
    EXPECT_EQ(info.out, "Name: First Contact\nId: 5f1c0a7e93d24b68\nGlobes: 1\nCubes: 1\nCards: 9\nDrawings: 8\n");
}

TEST(Cli, ExtractWritesTheStarterUniverse) {
    testing::VerseTempDir tmp;
    testing::writeText(tmp / "fc.verse", firstContactVerse());
    const CliRun extract = run({"extract", tmp / "fc.verse", tmp / "out"});
    ASSERT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(extract.out, "Wrote 9 cards and 8 drawings to " + tmp / "out" + "\n");
    const auto tree = testing::treeOf(tmp / "out");
    std::size_t md = 0;
    for (const auto& [path, text] : tree) {
        if (path.ends_with(".md")) ++md;
        if (path.ends_with(".svg")) {
            EXPECT_EQ(text.find("<script"), std::string::npos) << path;
        }
    }
    // One Markdown file per card, matching the count in the printed message.
    EXPECT_EQ(md, 9u);
}

TEST(Cli, UsageErrorsExitTwo) {
    // In order: no command, check and info without a file, extract without a target folder, and an
    // unknown command. Status 2 keeps these apart from the 1 given for a bad file.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"check"}, {"info"}, {"extract", "a"}, {"burn", "x"}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: lumora-verse"), std::string::npos);
    }
}

}  // namespace
}  // namespace lumora::verse
