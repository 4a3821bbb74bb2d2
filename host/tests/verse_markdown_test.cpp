// Card HTML to Markdown: the shared cases of the UI layer's converter, then
// what only hostile or odd card text shows.
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/verse_support.h"
#include "verse/html_markdown.h"

namespace lumora::verse {
namespace {

using nlohmann::json;

json sharedCases() {
    // Parsed afresh on each call; a missing "cases" key or malformed JSON surfaces here and not as
    // a conversion mismatch.
    return json::parse(testing::readText(LUMORA_VERSE_TESTDATA_DIR "/markdown-cases.json"))["cases"];
}

class SharedMarkdownCase : public ::testing::TestWithParam<json> {};

TEST_P(SharedMarkdownCase, Converts) {
    EXPECT_EQ(htmlToMarkdown(GetParam()["html"].get<std::string>()), GetParam()["markdown"].get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Shared, SharedMarkdownCase, ::testing::ValuesIn(sharedCases()),
                         [](const ::testing::TestParamInfo<json>& info) { return testing::caseName(info.index, info.param["name"].get<std::string>()); });

// The pointers refer to string literals, which live for the whole program, so copies of a Case
// stay valid while gtest holds them.
struct Case {
    const char* name;
    const char* html;
    const char* markdown;
};

class MarkdownCase : public ::testing::TestWithParam<Case> {};

TEST_P(MarkdownCase, Converts) { EXPECT_EQ(htmlToMarkdown(GetParam().html), GetParam().markdown); }

// Two spaces before the newline are Markdown's hard line break. A destination with parentheses or
// blanks goes into angle brackets, and a ">" within it is escaped so that it cannot end the
// destination early. Blanks move outside the bold markers because "** bold **" would not be read
// as emphasis. In the quote, the bare ">" line separates the list from the paragraph while keeping
// both in one quote.
INSTANTIATE_TEST_SUITE_P(
    Own, MarkdownCase,
    ::testing::Values(
        Case{"bare text with a break", "Hello<br>world", "Hello  \nworld"},
        Case{"editor link with nbsp after it",
             "<p>see <a href=\"https://example.org/(x)\" target=\"_blank\" rel=\"noopener\">example.org</a>&nbsp;</p>",
             "see [example.org](<https://example.org/(x)>)"},
        Case{"mailto kept, data dropped", "<p><a href=\"mailto:a@b.c\">mail</a> <a href=\"data:text/html,x\">d</a></p>",
             "[mail](mailto:a@b.c) d"},
        Case{"link with an empty label shows its address", "<a href=\"https://e.org/a_b\"></a>",
             "[https://e.org/a\\_b](https://e.org/a_b)"},
        Case{"destination cannot close its brackets", "<a href=\"https://e.org/a b>c\">x</a>",
             "[x](<https://e.org/a b\\>c>)"},
        Case{"bold with blanks inside keeps them outside", "<p>a<b> bold </b>b</p>", "a **bold** b"},
        Case{"style dropped whole", "<style>p{}</style><p>kept</p>", "kept"},
        Case{"ordered list inside quote", "<blockquote><ol><li>x</li></ol><p>y</p></blockquote>", "> 1. x\n>\n> y"},
        Case{"only a line break", "<br>", ""}),
    [](const auto& info) { return testing::caseName(info.index, info.param.name); });

TEST(MarkdownHostile, DeepNestingKeepsTheWordsWithoutRecursing) {
    std::string html;
    // None of the 200000 elements is closed. A converter using one call frame per level would risk
    // exhausting the stack here.
    for (int i = 0; i < 200000; ++i) html += "<div>";
    html += "deep *text*";
    // The asterisks come from the card's text, so they are escaped and do not turn into emphasis.
    EXPECT_EQ(htmlToMarkdown(html), "deep \\*text\\*");
}

TEST(MarkdownHostile, ManyUnclosedFormattingTagsStayBounded) {
    std::string html;
    // Each round leaves two more tags open across a paragraph. Reopening all of them in every
    // paragraph would add up to about 25 million markers over 5000 rounds.
    for (int i = 0; i < 5000; ++i) html += "<b><i><p></p>";
    html += "end";
    const std::string md = htmlToMarkdown(html);
    // Only the last word is checked, which shows that the input was read to its end; the Markdown
    // around it is left open.
    EXPECT_NE(md.find("end"), std::string::npos);
}

}  // namespace
}  // namespace lumora::verse
