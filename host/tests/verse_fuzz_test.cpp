// Seeded, bounded fuzzing of check and extract, in process, under ASan and
// UBSan: mutated files never crash the reader, and extraction never writes
// outside its folder. Seeds: the golden fixtures and First Contact exported.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/verse_support.h"
#include "verse/extract.h"
#include "verse/safe_names.h"
#include "verse/html_markdown.h"
#include "verse/svg_clean.h"
#include "verse/verse_file.h"

namespace lumora::verse {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test starts its own generator from this value plus 0, 1 or 2, so a test run alone begins
// from the same state as in a full run, and the run number in a failure message can be reached
// again.
constexpr std::uint32_t kSeed = 20261215;
constexpr int kByteRuns = 3000;
constexpr int kShapeRuns = 600;

const std::vector<std::string> kTokens = {
    "{", "}", "[", "]", "\"", "\\", ",", ":", "-0", "1e400", "null", "\\u0000", "\\ud800", "<script>", "</p>",
    "<svg>", "../", "/", "..", "\\u001b", "\xC3", "\xF0\x9F\x98\x80", "lum-card-", "-meta", "__proto__", "&#0;", "<!DOCTYPE"};

std::vector<std::string> seeds() {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(LUMORA_VERSE_FIXTURES_DIR)) {
        if (entry.path().extension() == ".verse") out.push_back(testing::readText(entry.path()));
    }
    json seed = json::parse(testing::readText(LUMORA_SEEDS_DIR "/first-contact.json"));
    // The seed file holds only the universe, so it gets the envelope here that the fixtures
    // already carry.
    out.push_back(json{{"schemaVersion", 1}, {"universe", seed}}.dump(2));
    return out;
}

// Makes 1 to 8 edits on its own copy, so the corpus stays intact between runs. The position is
// below the size, or 0 for an empty string, which insert and erase both accept; an edit therefore
// cannot throw for being out of range, even after earlier edits have erased everything.
std::string mutate(std::string s, std::mt19937& rng) {
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = s.empty() ? 0 : rng() % s.size();
        switch (rng() % 5) {
            case 0: if (!s.empty()) s[at] = static_cast<char>(rng()); break;
            case 1: s.insert(at, 1, static_cast<char>(rng())); break;
            // Removes 0 to 63 bytes; erase stops at the end of the string, so a count reaching
            // past it is fine.
            case 2: s.erase(at, rng() % 64); break;
            case 3: s.insert(at, kTokens[rng() % kTokens.size()]); break;
            // Repeats a slice of up to 255 bytes from elsewhere in the text, which can produce
            // duplicate keys or nested fragments. substr returns a separate string, so the
            // insertion does not read from the buffer it is changing.
            default: if (!s.empty()) s.insert(at, s.substr(rng() % s.size(), rng() % 256)); break;
        }
    }
    return s;
}

// Yields 0 to maxTokens - 1 pieces, so the result may be empty, and maxTokens must not be 0
// because it is the divisor. About a third of the pieces are printable ASCII, from 0x20 to 0x20 +
// 0x5E = 0x7E; the others come from kTokens.
std::string randomText(std::mt19937& rng, std::size_t maxTokens) {
    std::string s;
    const std::size_t n = rng() % maxTokens;
    for (std::size_t i = 0; i < n; ++i) {
        if (rng() % 3 == 0) s += static_cast<char>(0x20 + rng() % 0x5F);
        else s += kTokens[rng() % kTokens.size()];
    }
    return s;
}

// Everything below `root`, as paths, with no link anywhere.
std::set<std::string> entries(const fs::path& root) {
    std::set<std::string> out;
    // By default this iterator does not descend through directory links, so a link is reported
    // below while the walk itself stays under the root.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        EXPECT_FALSE(it->is_symlink()) << it->path();
        out.insert(fs::relative(it->path(), root).string());
    }
    return out;
}

void checkAndExtract(const std::string& text, const testing::VerseTempDir& sandbox, int run) {
    auto file = readVerse(text);
    // Refusing a damaged file is a valid outcome; for such input the test only asks that readVerse
    // returns.
    if (!file) return;
    const std::string out = sandbox / ("out" + std::to_string(run));
    auto report = extractVerse(file.value(), out);
    // Only the run's own folder may have appeared in the sandbox.
    for (const auto& top : fs::directory_iterator(sandbox.path())) {
        EXPECT_EQ(top.path().filename().string(), "out" + std::to_string(run)) << "run " << run;
    }
    if (fs::exists(out)) {
        for (const auto& rel : entries(out)) {
            for (const auto& part : fs::path(rel)) {
                // Checked for each path component, so a hidden name or ".." fails at any depth,
                // not just at the top.
                EXPECT_FALSE(part.string().empty() || part.string().front() == '.') << rel;
                EXPECT_LE(part.string().size(), kMaxNameBytes + 4) << rel;  // ".svg"
            }
        }
        // Has to happen before the next run, whose sandbox check would otherwise find this folder
        // beside its own.
        fs::remove_all(out);
    }
}

TEST(VerseFuzz, MutatedFilesNeverCrashOrEscape) {
    std::mt19937 rng(kSeed);
    const auto corpus = seeds();
    // The exported seed is always in the corpus, so this demands at least three fixtures and fails
    // if the folder has lost them.
    ASSERT_GE(corpus.size(), 4u);
    testing::VerseTempDir sandbox;
    for (int run = 0; run < kByteRuns; ++run) {
        checkAndExtract(mutate(corpus[rng() % corpus.size()], rng), sandbox, run);
    }
}

// Sound files whose user text is hostile, so extraction runs every time.
TEST(VerseFuzz, HostileTextInSoundFilesIsExtractedInside) {
    std::mt19937 rng(kSeed + 1);
    testing::VerseTempDir sandbox;
    for (int run = 0; run < kShapeRuns; ++run) {
        json state = {{"globes", json::array()}, {"cubes", json::array()}, {"orphanCardIds", json::array()}};
        json ls = json::object();
        json svgs = json::object();
        const int cards = 1 + static_cast<int>(rng() % 6);
        for (int c = 0; c < cards; ++c) {
            const std::string id = "c" + std::to_string(c);
            json record = {{"headline", randomText(rng, 12)}, {"textHtml", randomText(rng, 40)},
                           {"tags", json::array({randomText(rng, 4), randomText(rng, 4)})}};
            // The record is stored as a string inside the bundle, hence a dump of its own. The
            // default error handler throws on invalid UTF-8 such as a lone "\xC3"; replace writes
            // U+FFFD instead.
            ls["lum-card-" + id + "-meta"] = record.dump(-1, ' ', false, json::error_handler_t::replace);
            if (rng() % 2) svgs[id] = "<svg>" + randomText(rng, 30) + "</svg>";
            const char* where = rng() % 3 == 0 ? "cubes" : "globes";
            // Every container has the id "x" and lists its card twice, so repeated ids and
            // repeated references reach extraction along with the hostile title.
            state[where].push_back({{"id", "x"}, {"title", randomText(rng, 8)}, {"cardIds", json::array({id, id})}});
            if (rng() % 4 == 0) state["orphanCardIds"].push_back(id);
        }
        ls["lum-app-state"] = state.dump(-1, ' ', false, json::error_handler_t::replace);
        json bundle = {{"localStorage", ls}, {"blobs", {{"cardSvgs", svgs}}}};
        const std::string text = json{{"schemaVersion", 1},
                                      {"universe", {{"type", "universe"}, {"name", "F"}, {"bundle", bundle}}}}
                                     .dump(-1, ' ', false, json::error_handler_t::replace);
        // checkAndExtract returns quietly when a file is refused, so without this assertion the
        // test could pass having extracted nothing.
        ASSERT_TRUE(readVerse(text)) << readVerse(text).error();
        checkAndExtract(text, sandbox, run);
    }
}

TEST(VerseFuzz, ConvertersTakeAnyText) {
    std::mt19937 rng(kSeed + 2);
    for (int run = 0; run < kByteRuns; ++run) {
        // No JSON step repairs this text, so the converters receive the broken UTF-8 bytes as they
        // are.
        const std::string text = randomText(rng, 200);
        const std::string md = htmlToMarkdown(text);
        for (char c : md) {
            // Where char is signed, 0xC3 is -61 and would be taken for a control character without
            // the cast.
            const auto u = static_cast<unsigned char>(c);
            ASSERT_TRUE(u >= 0x20 || c == '\n') << "control character in Markdown of run " << run;
        }
        auto svg = cleanSvg("<svg>" + text + "</svg>");
        if (svg) {
            EXPECT_EQ(svg.value().find("<script"), std::string::npos);
            // A second cleaning has to accept the first one's output and return it byte for byte.
            EXPECT_EQ(cleanSvg(svg.value()).value(), svg.value()) << "cleaning is not stable in run " << run;
        }
    }
}

}  // namespace
}  // namespace lumora::verse
