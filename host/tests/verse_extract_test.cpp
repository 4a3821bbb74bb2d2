// Extracting cards: safe names, drawings made harmless, the folder rules, the
// golden trees of the fixtures, and a write that fails half way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/case_name.h"
#include "support/verse_support.h"
#include "verse/extract.h"
#include "verse/safe_names.h"
#include "verse/svg_clean.h"

namespace lumora::verse {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Works on whole strings, so a two-byte UTF-8 character can be repeated without being split.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct NameCase {
    const char* name;
    std::string text;
    std::string safe;
};

class SafeName : public ::testing::TestWithParam<NameCase> {};

// The second argument is the fallback, returned when nothing usable is left, as for ".." or an
// empty text.
TEST_P(SafeName, IsOneHarmlessComponent) { EXPECT_EQ(safeName(GetParam().text, "Untitled"), GetParam().safe); }

// The length limit counts bytes, not characters: 30 ASCII letters plus 25 two-byte letters make
// exactly 80. In the controls case the literal is split before "b" because a hex escape would
// otherwise swallow it as another digit. Removing the escape character leaves its printable tail
// "[0m" in place. The case names contain spaces, which gtest does not accept, so caseName builds
// the test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeName,
    ::testing::Values(NameCase{"plain", "Plans for May", "Plans for May"},
                      NameCase{"separators", "a/b\\c:d", "a b c d"}, NameCase{"climbing", "../../etc/passwd", "etc passwd"},
                      NameCase{"only dots", "..", "Untitled"}, NameCase{"hidden", ".profile", "profile"},
                      NameCase{"controls and bidi", "a\x01\x1b[0m\xE2\x80\xAE" "b", "a[0mb"},
                      NameCase{"blank runs", "  a \t\n b  ", "a b"}, NameCase{"empty", "", "Untitled"},
                      NameCase{"long ascii", std::string(200, 'x'), std::string(80, 'x')},
                      NameCase{"long multibyte not split", std::string(30, 'x') + repeat("\xC3\xA9", 30),
                               std::string(30, 'x') + repeat("\xC3\xA9", 25)}),
    [](const auto& info) { return testing::caseName(info.index, info.param.name); });

// Names differing only in case would collide on file systems that ignore case. The counter is
// shared between spellings, so "Plan" after "plan (2)" becomes "Plan (3)", while each result keeps
// the case it was asked for.
TEST(NameSet, NamesAreUniqueWithoutCase) {
    NameSet names;
    EXPECT_EQ(names.claim("Plan"), "Plan");
    EXPECT_EQ(names.claim("plan"), "plan (2)");
    EXPECT_EQ(names.claim("Plan"), "Plan (3)");
    const std::string longName(80, 'y');
    EXPECT_EQ(names.claim(longName), longName);
    const std::string second = names.claim(longName);
    // The suffix has to fit inside the 80-byte limit: " (2)" takes 4 bytes, so the name is cut to
    // 76 before it is added.
    EXPECT_EQ(second, std::string(76, 'y') + " (2)");
}

struct SvgCase {
    const char* name;
    std::string svg;
    std::string cleaned;  // empty: refused
};

class CleanSvg : public ::testing::TestWithParam<SvgCase> {};

TEST_P(CleanSvg, KeepsOnlyWhatCannotRun) {
    auto clean = cleanSvg(GetParam().svg);
    // An empty expectation stands for refusal, so a row cannot ask for a successful but empty
    // result. When a refusal was expected, the text that came back is printed.
    if (GetParam().cleaned.empty()) {
        EXPECT_FALSE(clean) << clean.value();
    } else {
        ASSERT_TRUE(clean) << clean.error();
        EXPECT_EQ(clean.value(), GetParam().cleaned);
    }
}

// The tag is left open so that each case can add attributes or close it with ">". The raw strings
// use the ~ delimiter because some cases contain a parenthesis followed by a quote, which would
// end a plain raw string.
constexpr const char* kRoot = R"~(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")~";

// Two kinds of removal are pinned here. Script, set and foreignObject elements go together with
// their content, whereas a bad link or handler loses just the attribute and its element stays, as
// in <use/>. Handler names match regardless of case, as OnClick shows. Links inside the drawing
// and PNG data links survive, but an SVG data link does not. Malformed input, or input with
// entities it does not know, is refused outright instead of being repaired.
INSTANTIATE_TEST_SUITE_P(
    Cases, CleanSvg,
    ::testing::Values(
        SvgCase{"plain drawing", std::string(kRoot) + R"~( viewBox="0 0 10 10"><path d="M0 0L1 1" stroke="#000"/><text x="1">a &amp; b</text></svg>)~",
                std::string(kRoot) + R"~( viewBox="0 0 10 10"><path d="M0 0L1 1" stroke="#000"/><text x="1">a &amp; b</text></svg>)~"},
        SvgCase{"namespaces added", "<svg><g/></svg>", std::string(kRoot) + "><g/></svg>"},
        SvgCase{"script and handlers", std::string(kRoot) + R"~( onload="alert(1)"><script>alert(1)</script><g OnClick="x"/></svg>)~",
                std::string(kRoot) + "><g/></svg>"},
        SvgCase{"foreign object dropped whole", std::string(kRoot) + "><foreignObject><div onclick=\"x\">hi</div></foreignObject></svg>",
                std::string(kRoot) + "></svg>"},
        SvgCase{"animation cannot set links", std::string(kRoot) + R"~(><a><set attributeName="href" to="javascript:x"/></a></svg>)~",
                std::string(kRoot) + "><a></a></svg>"},
        SvgCase{"external and script links dropped, own kept",
                std::string(kRoot) + R"~(><use href="https://e.org/x.svg#a"/><a xlink:href="javascript:alert(1)"/><use href="#s"/><image href="data:image/png;base64,AA=="/><image href="data:image/svg+xml,&lt;svg/&gt;"/></svg>)~",
                std::string(kRoot) + R"~(><use/><a/><use href="#s"/><image href="data:image/png;base64,AA=="/><image/></svg>)~"},
        SvgCase{"styles that load are dropped",
                std::string(kRoot) + R"~(><style>@import url(https://e.org/a.css);</style><style>@font-face{src:url(data:font/woff2;base64,AA)}</style><rect style="fill:url(https://e.org/p)" fill="url(#g)"/></svg>)~",
                std::string(kRoot) + R"~(><style>@font-face{src:url(data:font/woff2;base64,AA)}</style><rect fill="url(#g)"/></svg>)~"},
        SvgCase{"doctype with entities refused", R"~(<!DOCTYPE svg [<!ENTITY x "y">]><svg>&x;</svg>)~", ""},
        SvgCase{"unknown entity refused", "<svg>&x;</svg>", ""},
        SvgCase{"not svg refused", "<html><script>x</script></html>", ""},
        SvgCase{"mismatched refused", "<svg><g></svg>", ""},
        SvgCase{"deep refused", [] { std::string s = "<svg>"; for (int i = 0; i < 300; ++i) s += "<g>"; return s; }(), ""}),
    [](const auto& info) { return testing::caseName(info.index, info.param.name); });

// Each fixture NAME.verse is extracted and compared with the tree in NAME.expected/.
class GoldenExtract : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenExtract, MatchesTheExpectedTree) {
    const fs::path fixtures = LUMORA_VERSE_FIXTURES_DIR;
    auto file = readVerseFile((fixtures / (GetParam() + ".verse")).string());
    ASSERT_TRUE(file) << file.error();
    testing::VerseTempDir tmp;
    // The "out" folder does not exist yet; extractVerse is expected to create it.
    auto report = extractVerse(file.value(), tmp / "out");
    ASSERT_TRUE(report) << report.error();
    // Whole trees are compared, so a missing, extra or differently named file fails as surely as
    // changed text.
    EXPECT_EQ(testing::treeOf(tmp / "out"), testing::treeOf(fixtures / (GetParam() + ".expected")));
}

// A new fixture needs its name here as well as its .verse file and its .expected folder.
INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenExtract, ::testing::Values("plans", "hostile-names", "orphans-and-drawings"));

// The smallest useful universe: one globe holding one card. The localStorage values are strings
// that contain JSON, so they are parsed a second time after the file itself.
std::string smallVerse() {
    return testing::verseText(
        {{"localStorage",
          {{"lum-app-state", R"({"globes":[{"id":"g1","title":"G","cardIds":["c1"]}],"orphanCardIds":[]})"},
           {"lum-card-c1-meta", R"({"headline":"Card","textHtml":"<p>x</p>"})"}}},
         {"blobs", json::object()}},
        false);
}

TEST(ExtractTarget, RefusesALinkAndAFolderInUse) {
    testing::VerseTempDir tmp;
    testing::writeText(tmp / "u.verse", smallVerse());
    auto file = readVerseFile(tmp / "u.verse");
    ASSERT_TRUE(file);
    fs::create_directory(tmp / "elsewhere");
    // The link leads to an existing, empty folder, which would be acceptable if named directly, so
    // being a link is the sole ground for refusal.
    fs::create_directory_symlink(tmp / "elsewhere", tmp / "link");
    auto viaLink = extractVerse(file.value(), tmp / "link");
    ASSERT_FALSE(viaLink);
    EXPECT_NE(viaLink.error().find("is not a folder (or is a link)"), std::string::npos);
    // The refusal must also come before anything is written through the link.
    EXPECT_TRUE(fs::is_empty(tmp / "elsewhere"));

    fs::create_directory(tmp / "used");
    testing::writeText(tmp / "used/mine.txt", "keep");
    auto used = extractVerse(file.value(), tmp / "used");
    ASSERT_FALSE(used);
    EXPECT_NE(used.error().find("is not empty"), std::string::npos);
    EXPECT_EQ(testing::treeOf(tmp / "used").size(), 1u);

    // The same parsed file now extracts without trouble, which shows that the two refusals above
    // were about the target and not the content.
    auto fresh = extractVerse(file.value(), tmp / "new");
    ASSERT_TRUE(fresh) << fresh.error();
    // The globe title becomes a folder, the headline both the file name and the heading, and the
    // HTML paragraph plain text.
    EXPECT_EQ(testing::readText(tmp / "new/Globes/G/Card.md"), "# Card\n\nx\n");
}

// A write that fails (here: the file size limit) is reported as a failure
// naming the file, never as success. Run in a child so the limit stays there.
TEST(ExtractFaults, AFailedWriteIsReported) {
    testing::VerseTempDir tmp;
    testing::writeText(tmp / "u.verse", smallVerse());
    auto file = readVerseFile(tmp / "u.verse");
    ASSERT_TRUE(file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Card.md needs 10 bytes ("# Card", a blank line, "x"), so a 4-byte limit stops it part
        // way. With SIGXFSZ ignored, the write returns an error; the signal's default action would
        // kill the child before it could report anything.
        rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto report = extractVerse(file.value(), tmp / "out");
        // The child passes its verdict back through the exit status. It leaves by _exit, which
        // skips destructors and exit handlers, so the temporary folder and the test framework's
        // state remain the parent's business.
        const bool truthful = !report && report.error().find("cannot write \"Card.md\"") != std::string::npos;
        ::_exit(truthful ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit status to read, so that case is caught first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CardMarkdown, HeadlineTagsBodyAndDrawing) {
    // The line break in the headline becomes a space, since a Markdown heading ends with its line.
    // "#" and "*" are escaped so that they show as text, and the drawing's name is put in angle
    // brackets because it contains a space.
    CardText card{"Plan #1\nnext", {"work", "a*b"}, "<p>Hi</p>"};
    EXPECT_EQ(cardMarkdown(card, "Plan 1.svg"),
              "# Plan \\#1 next\n\nTags: work, a\\*b\n\nHi\n\n![Drawing](<Plan 1.svg>)\n");
    // An empty card yields the fallback title alone, with no tag line, body or drawing link.
    EXPECT_EQ(cardMarkdown(CardText{}, ""), "# Untitled\n");
}

}  // namespace
}  // namespace lumora::verse
