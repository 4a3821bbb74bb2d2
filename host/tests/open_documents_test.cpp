/*
 * Checks the way from an opened document's URI to the places that need its path.
 * acceptedDocumentPath() turns a URI into a local path or nothing, and deliverOpenedDocuments()
 * passes the accepted paths to three sinks that remember, store and emit them. The tests replace
 * the sinks with recorders, one of which can play a storage slot that refuses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "documents/open_documents.h"

namespace lumora {
namespace {

struct UriCase {
    const char* uri;
    const char* path;  // null: skipped
};

class DocumentUri : public ::testing::TestWithParam<UriCase> {};

TEST_P(DocumentUri, AcceptsOnlyLocalVerseAndJsonDocuments) {
    const auto path = acceptedDocumentPath(GetParam().uri);
    if (GetParam().path) {
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, GetParam().path);
    } else {
        // The message is evaluated only when the check fails, so path holds a value whenever it is
        // dereferenced here.
        EXPECT_FALSE(path.has_value()) << *path;
    }
}

// A host of localhost counts the same as none, while another host is refused. Percent escapes are
// decoded, and a byte that is not valid UTF-8, such as %FF, becomes U+FFFD. The ending is
// case-sensitive and must come last, so Trip.VERSE and Trip.verse.txt fail; the mailto row has the
// right ending but the wrong scheme.
INSTANTIATE_TEST_SUITE_P(
    Table, DocumentUri,
    ::testing::Values(UriCase{"file:///home/u/Trip.verse", "/home/u/Trip.verse"},
                      UriCase{"file://localhost/home/u/Trip.verse", "/home/u/Trip.verse"},
                      UriCase{"file:///home/u/export.json", "/home/u/export.json"},
                      UriCase{"file:///home/u/My%20Trip.verse", "/home/u/My Trip.verse"},
                      UriCase{"file:///home/u/%FF.verse", "/home/u/\uFFFD.verse"},
                      UriCase{"file:///home/u/Trip.VERSE", nullptr},
                      UriCase{"file:///home/u/Trip.verse.txt", nullptr},
                      UriCase{"file:///home/u/Trip.Json", nullptr},
                      UriCase{"file://elsewhere/home/u/Trip.verse", nullptr},
                      UriCase{"https://example.com/Trip.verse", nullptr},
                      UriCase{"mailto:someone@Trip.verse", nullptr},
                      UriCase{"file:Trip.verse", nullptr},
                      UriCase{"not a uri at all.verse", nullptr}),
    lumora::testing::namedBy([](const UriCase& c) { return std::string(c.uri); }));

struct Recorded {
    std::vector<std::string> remembered, stored, emitted;
};

// The sinks keep a reference to r, so r must outlive them. The second sink reports whether the
// slot took the path and records nothing when it did not.
DocumentSinks sinksFor(Recorded& r, bool slotUsable) {
    return {[&r](const std::string& p) { r.remembered.push_back(p); },
            [&r, slotUsable](const std::string& p) {
                if (!slotUsable) return false;
                r.stored.push_back(p);
                return true;
            },
            [&r](const std::string& p) { r.emitted.push_back(p); }};
}

// notes.txt drops out without disturbing the order of the other two. For the slot just the last
// entry is checked, so storing One.verse first and then overwriting it is allowed.
TEST(DeliverOpenedDocuments, EmitsEachAcceptedDocumentInOrderAndStoresTheLast) {
    Recorded r;
    deliverOpenedDocuments({"file:///a/One.verse", "file:///a/notes.txt", "file:///a/Two.json"},
                           sinksFor(r, true));
    const std::vector<std::string> both{"/a/One.verse", "/a/Two.json"};
    EXPECT_EQ(r.emitted, both);
    EXPECT_EQ(r.remembered, both);
    ASSERT_FALSE(r.stored.empty());
    EXPECT_EQ(r.stored.back(), "/a/Two.json");
}

// The slot's refusal must not hold back the emit, or the document would reach nobody.
TEST(DeliverOpenedDocuments, AnUnusableSlotStillEmits) {
    Recorded r;
    deliverOpenedDocuments({"file:///a/One.verse"}, sinksFor(r, false));
    EXPECT_TRUE(r.stored.empty());
    EXPECT_EQ(r.emitted, std::vector<std::string>{"/a/One.verse"});
}

}  // namespace
}  // namespace lumora
