// Reading .verse files as the app opens them: every refusal with its message,
// the older shapes, and the integrity outcomes in both directions.
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/verse_support.h"
#include "verse/verse_file.h"

namespace lumora::verse {
namespace {

using nlohmann::json;

// The valid starting point that the tests below spoil in one place at a time. The card id c1 ties
// together the globe's list, the card record key and the drawing.
json goodBundle() {
    return {{"localStorage",
             {{"lum-app-state", R"({"globes":[{"id":"g1","title":"Plans","cardIds":["c1"]}],"orphanCardIds":[]})"},
              {"lum-card-c1-meta", R"({"headline":"Hi","textHtml":"<p>Hello world</p>","tags":["a"]})"}}},
            {"blobs", {{"cardSvgs", {{"c1", "<svg/>"}}}}}};
}

// The text is compact and its keys are sorted by nlohmann::json, so schemaVersion comes first. The
// "too new" case relies on this when it replaces a character by position.
std::string envelope(const json& universe) { return json{{"schemaVersion", 1}, {"universe", universe}}.dump(); }

// Carries no integrity member; tests that need one add it themselves.
json universe(const json& bundle) {
    return {{"version", 3}, {"type", "universe"}, {"id", "0123456789abcdef"}, {"name", "Plans"}, {"bundle", bundle}};
}

// Adds the key, or overwrites it when the good bundle already has it, as with lum-app-state.
json withLs(const std::string& key, const json& value) {
    json b = goodBundle();
    b["localStorage"][key] = value;
    return b;
}

// One row of the refusal table: a complete file text and the error it must produce.
struct Refusal {
    const char* name;
    std::string text;
    std::string message;  // the whole message, or its start when it ends with "…"
};

class RefusedFile : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedFile, SaysWhy) {
    auto read = readVerse(GetParam().text);
    ASSERT_FALSE(read) << GetParam().name;
    const std::string& want = GetParam().message;
    // The ellipsis takes three bytes in UTF-8, hence the 3. "not valid JSON (…" therefore compares
    // only "not valid JSON (", leaving out the parser's own wording, which may differ between
    // library versions.
    if (want.ends_with("…")) EXPECT_EQ(read.error().substr(0, want.size() - 3), want.substr(0, want.size() - 3));
    else EXPECT_EQ(read.error(), want);
}

std::vector<Refusal> refusals() {
    json blobsArray = goodBundle();
    // A list where a record of id to drawing is expected.
    blobsArray["blobs"]["cardSvgs"] = json::array();
    json noBlobs = goodBundle();
    noBlobs.erase("blobs");
    json badSvgId = goodBundle();
    badSvgId["blobs"]["cardSvgs"] = {{"bad\nid", "<svg/>"}};
    json badId = universe(goodBundle());
    badId["id"] = "../etc";
    json emptyName = universe(goodBundle());
    // Spaces alone count as an empty name.
    emptyName["name"] = "  ";
    json ctlName = universe(goodBundle());
    ctlName["name"] = "a\x1b[2Jb";
    // The 300 brackets are properly closed, so this is valid JSON and its depth is the one thing
    // wrong with it.
    std::string deep(300, '[');
    deep += std::string(300, ']');
    json many = goodBundle();
    // Ids c0 to c50000 make 50001 entries, one more than the limit allows.
    for (int i = 0; i < 50001; ++i) many["blobs"]["cardScenes"]["c" + std::to_string(i)] = "{}";
    // In the compact envelope, character 17 is the version digit: a brace, the quoted 13-letter
    // key and a colon fill positions 0 to 16. The long key has 304 characters against a limit of
    // 256, and the bad card record key has a single space where its id belongs. The deep file does
    // not close its 100000 brackets, yet must be reported as nested too deeply, so the depth check
    // has to act before the end of the text is reached.
    return {
        {"not json", "{\"schemaVersion\":1,", "not valid JSON (…"},
        {"not a record", "[1,2]", "not a JSON object"},
        {"too new", envelope(universe(goodBundle())).replace(17, 1, "2"),
         "This verse was made with a newer version — please update the app. (schemaVersion 2)"},
        {"schema 1 without universe", R"({"schemaVersion":1,"universe":[]})", "the universe record is missing or not an object"},
        {"unrecognised shape", R"({"type":"universe","bundle":3})", "unrecognized shape: neither a universe record nor a bundle"},
        {"bundle value a number", envelope(universe(withLs("lum-x", 3))), R"(import: bundle.localStorage["lum-x"] is not a string)"},
        {"blobs missing", envelope(universe(noBlobs)), "import: bundle.blobs is missing or malformed"},
        {"blob member a list", envelope(universe(blobsArray)), "import: bundle.blobs.cardSvgs is malformed"},
        {"corrupt app state", envelope(universe(withLs("lum-app-state", "{globes:"))),
         "import: bundle has corrupt lum-app-state — refusing to load it (…"},
        {"deep app state", envelope(universe(withLs("lum-app-state", deep))),
         "import: bundle has corrupt lum-app-state — refusing to load it (nested too deeply)"},
        {"deep card record", envelope(universe(withLs("lum-card-c2-meta", deep))),
         R"(import: bundle.localStorage["lum-card-c2-meta"] is nested too deeply)"},
        {"bad card record key", envelope(universe(withLs("lum-card- -meta", "{}"))),
         R"(import: bundle.localStorage: card record key "lum-card- -meta" has a bad card id)"},
        {"long key", envelope(universe(withLs("lum-" + std::string(300, 'k'), "x"))),
         "import: bundle.localStorage: a key is longer than 256 characters"},
        {"bad blob id", envelope(universe(badSvgId)), "import: bundle.blobs.cardSvgs: bad id \"bad\nid\""},
        {"too many entries", envelope(universe(many)), "import: bundle.blobs.cardScenes has more than 50000 entries"},
        {"bad universe id", envelope(badId), "import: universe id has characters other than letters, digits, \".\", \"_\" and \"-\""},
        {"blank name", envelope(emptyName), "import: universe name is empty"},
        {"control in name", envelope(ctlName), "import: universe name has control characters"},
        {"deep file", std::string(100000, '['), "not valid JSON (nested too deeply)"},
        {"lone surrogate", R"({"schemaVersion":1,"universe":{"name":"\ud800"}})", "not valid JSON (…"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFile, ::testing::ValuesIn(refusals()),
                         [](const auto& info) { return testing::caseName(info.index, info.param.name); });

TEST(ReadVerse, OpensTheEnvelopeAndKeepsOnlyPerUniverseKeys) {
    json b = goodBundle();
    // This key has the usual lum- prefix but does not belong to a single universe, so it must be
    // left out of the result without the file being refused.
    b["localStorage"]["lum-active-universe-id"] = "someone else";
    b["localStorage"]["__proto__"] = "data";
    // An unknown blob member may have any shape, here a list, whereas a list under cardSvgs is
    // refused in the table above.
    b["blobs"]["extra"] = json::array({1, 2});
    auto read = readVerse(envelope(universe(b)));
    ASSERT_TRUE(read) << read.error();
    EXPECT_FALSE(read.value().legacy);
    EXPECT_EQ(read.value().name, "Plans");
    EXPECT_EQ(read.value().id, "0123456789abcdef");
    EXPECT_EQ(read.value().localStorage.count("lum-active-universe-id"), 0u);
    EXPECT_EQ(read.value().localStorage.count("__proto__"), 0u);
    EXPECT_EQ(read.value().localStorage.count("lum-app-state"), 1u);
    EXPECT_EQ(read.value().cardSvgs.at("c1"), "<svg/>");
}

TEST(ReadVerse, OlderShapesOpen) {
    // A universe record without the envelope still opens and is marked as legacy.
    auto bare = readVerse(universe(goodBundle()).dump());
    ASSERT_TRUE(bare) << bare.error();
    EXPECT_TRUE(bare.value().legacy);
    // A bundle on its own has neither name nor id, so the reader supplies a fixed name and leaves
    // the id empty.
    auto backup = readVerse(goodBundle().dump());
    ASSERT_TRUE(backup) << backup.error();
    EXPECT_EQ(backup.value().name, "Imported backup");
    EXPECT_TRUE(backup.value().id.empty());
}

struct IntegrityCase {
    const char* name;
    // Applied after the hash has been stored, so a change to the bundle makes the two disagree.
    std::function<void(json& universe)> edit;
    bool opens;
    // Compared only when the file opens; rows that expect a refusal fill it with Absent, and there
    // the message is what counts.
    Integrity outcome;
    std::string message;
};

class IntegrityOutcome : public ::testing::TestWithParam<IntegrityCase> {};

TEST_P(IntegrityOutcome, Holds) {
    json u = universe(goodBundle());
    // The hash is computed from the untouched bundle, so the row with an empty edit must come out
    // as Verified.
    u["integrity"] = {{"alg", "sha256"}, {"bundle", bundleHash(u["bundle"]).value()}};
    GetParam().edit(u);
    auto read = readVerse(envelope(u));
    // Asserted before the branch below, so that a file which wrongly opens or wrongly fails stops
    // here, with the error printed if there is one.
    ASSERT_EQ(read.ok(), GetParam().opens) << (read ? "" : read.error());
    if (read) EXPECT_EQ(read.value().integrity, GetParam().outcome);
    else EXPECT_EQ(read.error(), GetParam().message);
}

// An absent member and an unknown algorithm both let the file open with their own outcome, but a
// member that is present and malformed is refused instead of being treated as absent. The last row
// adds a member outside the bundle, which the hash does not cover.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegrityOutcome,
    ::testing::Values(
        IntegrityCase{"matching hash", [](json&) {}, true, Integrity::Verified, ""},
        IntegrityCase{"no member opens as before", [](json& u) { u.erase("integrity"); }, true, Integrity::Absent, ""},
        IntegrityCase{"member order does not matter",
                      [](json& u) {
                          json b = json::object();
                          b["blobs"] = u["bundle"]["blobs"];
                          b["localStorage"] = u["bundle"]["localStorage"];
                          u["bundle"] = b;
                      },
                      true, Integrity::Verified, ""},
        IntegrityCase{"one byte changed in a card's text",
                      [](json& u) {
                          // One added exclamation mark is enough to refuse the whole file. The
                          // record is still valid JSON, so nothing but the hash can reveal the
                          // change.
                          u["bundle"]["localStorage"]["lum-card-c1-meta"] =
                              R"({"headline":"Hi","textHtml":"<p>Hello world!</p>","tags":["a"]})";
                      },
                      false, Integrity::Absent, std::string(kDamagedMessage)},
        IntegrityCase{"hash in upper case", [](json& u) {
                          auto h = u["integrity"]["bundle"].get<std::string>();
                          // The digest is unchanged in value, but the comparison is exact, so
                          // upper-case digits are refused as damage. The cast to unsigned char is
                          // needed because toupper is undefined for negative values.
                          for (auto& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                          u["integrity"]["bundle"] = h;
                      }, false, Integrity::Absent, std::string(kDamagedMessage)},
        IntegrityCase{"unknown algorithm is left unjudged", [](json& u) { u["integrity"]["alg"] = "blake3"; }, true,
                      Integrity::UnknownAlgorithm, ""},
        IntegrityCase{"member not a record", [](json& u) { u["integrity"] = "x"; }, false, Integrity::Absent,
                      "the integrity member is malformed"},
        IntegrityCase{"hash missing", [](json& u) { u["integrity"].erase("bundle"); }, false, Integrity::Absent,
                      "the integrity member is malformed"},
        IntegrityCase{"unknown members beside it still open", [](json& u) { u["later"] = {{"x", 1}}; }, true,
                      Integrity::Verified, ""}),
    [](const auto& info) { return testing::caseName(info.index, info.param.name); });

TEST(ReadVerseFile, RefusesWhatIsNotARegularFile) {
    testing::VerseTempDir dir;
    // A folder can be opened for reading on Linux, so its type has to be checked to give this
    // message.
    EXPECT_EQ(readVerseFile(dir.path()).error(), "not a regular file");
    EXPECT_FALSE(readVerseFile(dir / "missing.verse"));
    // An ordinary file in the same folder is read and verified, showing that the refusals above
    // depend on the path given.
    testing::writeText(dir / "ok.verse", testing::verseText(goodBundle(), true));
    auto read = readVerseFile(dir / "ok.verse");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().integrity, Integrity::Verified);
}

}  // namespace
}  // namespace lumora::verse
