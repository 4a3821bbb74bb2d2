/*
 * Tests how AssetStore turns request paths into entries and entries into bytes, and how
 * contentTypeFor reads a key. The lookup tests build a store over a small index with no bytes
 * behind it, since they ask only which key is chosen. The byte tests use the embedded page bundle,
 * compared with files on disk, and a four-byte blob that must fail to read.
 */
#include "support/case_name.h"
#include "assets/asset_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumora {
// Stays outside the unnamed namespace below, where the same declaration would name a different
// function, local to this file, and would not link to the bundle.
AssetBundle e2ePagesAssets();
}

namespace lumora {
namespace {

// An index without bytes is enough to test the lookup.
const AssetEntry kEntries[] = {
    {"index.html", 0, 0, 0},       {"today/index.html", 0, 0, 0}, {"presenter/index.html", 0, 0, 0},
    {"about.html", 0, 0, 0},       {"notes", 0, 0, 0},            {"notes.html", 0, 0, 0},
    {"assets/app-1a2b.js", 0, 0, 0}, {"mindmap/board2.html", 0, 0, 0},
};

// Holds the key of the entry that should win for a path. Several paths may expect the same key.
struct LookupCase {
    const char* path;
    const char* expectedKey;
};

class AssetLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AssetLookup, FollowsKeyThenHtmlThenIndexThenMainDocument) {
    const AssetStore store(AssetBundle{kEntries, {}});
    const AssetEntry* entry = store.resolve(GetParam().path);
    // An assertion rather than an expectation, because the next line dereferences the entry.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->key, GetParam().expectedKey);
}

// The table covers each lookup step. "/notes" must stop at the exact key although "notes.html"
// exists, "/about" needs the added ".html", "/today" needs "/index.html", and a path with no match
// ends at the main document. Test names are made from the paths, and GoogleTest needs them to be
// distinct within the suite.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetLookup,
    ::testing::Values(LookupCase{"/index.html", "index.html"}, LookupCase{"/", "index.html"},
                      LookupCase{"/today", "today/index.html"}, LookupCase{"/today/index.html", "today/index.html"},
                      LookupCase{"/about", "about.html"}, LookupCase{"/notes", "notes"},  // exact key wins
                      LookupCase{"/presenter", "presenter/index.html"},
                      LookupCase{"/mindmap/board2", "mindmap/board2.html"},
                      LookupCase{"/assets/app-1a2b.js", "assets/app-1a2b.js"},
                      LookupCase{"/no/such/page", "index.html"}, LookupCase{"/assets/missing.js", "index.html"},
                      LookupCase{"/Today", "index.html"}),  // keys are case-sensitive
    lumora::testing::namedBy([](const LookupCase& c) { return std::string(c.path); }));

// The index has no "index.html", so the last fallback finds nothing and the result is null.
TEST(AssetStore, AnswersNothingWithoutAMainDocument) {
    const AssetEntry entries[] = {{"today/index.html", 0, 0, 0}};
    const AssetStore store(AssetBundle{entries, {}});
    EXPECT_EQ(store.resolve("/no/such/page"), nullptr);
}

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, which then shows up as a mismatch in the comparison.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The expected bytes are read from LUMORA_E2E_PAGES_DIR when the test runs, so that directory must
// hold the same build that was embedded.
TEST(AssetStore, EmbeddedDocumentsDecompressToTheBuiltBytes) {
    const AssetStore store(e2ePagesAssets());
    for (const char* key : {"index.html", "today/index.html", "e2e/main.js"}) {
        const AssetEntry* entry = store.find(key);
        ASSERT_NE(entry, nullptr) << key;
        auto bytes = store.read(*entry);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(bytes.value(), fileText(std::string(LUMORA_E2E_PAGES_DIR) + "/" + key)) << key;
    }
}

TEST(AssetStore, ReportsADamagedEntryInsteadOfServingIt) {
    const std::vector<std::uint8_t> blob = {0x1b, 0xff, 0xff, 0xff};
    // The first entry lies within the four-byte blob but its content does not decode. The second
    // starts at 2 with a size of 10 and so runs to 12, past the end.
    const AssetEntry entries[] = {{"index.html", 0, blob.size(), 100}, {"outside.html", 2, 10, 5}};
    const AssetStore store(AssetBundle{entries, blob});
    EXPECT_FALSE(store.read(entries[0]).ok());
    EXPECT_FALSE(store.read(entries[1]).ok());
}

TEST(ContentType, ComesFromTheExtension) {
    // "app.JS" shows that letter case in the extension does not matter. In "v1.2/LICENSE" the dot
    // belongs to the directory, so the key counts as having no extension and gets the general
    // binary type, as "notes" does.
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html; charset=utf-8"},
        {"assets/app.JS", "text/javascript; charset=utf-8"},
        {"assets/style.css", "text/css; charset=utf-8"},
        {"fonts/atkinson.woff2", "font/woff2"},
        {"icons/globe.svg", "image/svg+xml"},
        {"data/starter.json", "application/json"},
        {"assets/harfbuzz.wasm", "application/wasm"},
        {"v1.2/LICENSE", "application/octet-stream"},
        {"notes", "application/octet-stream"},
    };
    for (const auto& [key, type] : cases) EXPECT_EQ(contentTypeFor(key), type) << key;
}

}  // namespace
}  // namespace lumora
