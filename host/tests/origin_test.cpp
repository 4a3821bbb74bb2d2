/*
 * Checks the two origin helpers: one decides whether an address belongs to the app's own origin,
 * the other turns a window's document name into an address there or gives nothing.
 */
#include "bridge/origin.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

// The host must match as a whole: localhost.evil.com merely begins with it, and a user name or a
// port also makes the address foreign.
TEST(Origin, AcceptsOnlyLumoraLocalhost) {
    const struct {
        const char* uri;
        bool own;
    } cases[] = {
        {"lumora://localhost/index.html", true},   {"lumora://localhost/", true},
        {"lumora://localhost/today?x=1#y", true},  {"lumora://localhost.evil.com/", false},
        {"lumora://evil/", false},                  {"lumora://user@localhost/", false},
        {"lumora://localhost:8080/", false},        {"http://localhost/", false},
        {"https://localhost/", false},              {"file:///index.html", false},
        {"about:blank", false},                     {"data:text/html,hi", false},
        {"LUMORA://localhost/", true},  // schemes are case-insensitive
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isOwnOrigin(c.uri), c.own) << c.uri;
}

// Names are resolved from the origin's root, so leading ../ parts drop away and ../../etc/passwd
// stays an address on the origin. "//example.com/x" would keep the scheme but switch the host, so
// it counts as foreign.
TEST(Origin, ResolvesWindowDocumentsOnTheOriginOnly) {
    EXPECT_EQ(documentAddress("today"), "lumora://localhost/today");
    EXPECT_EQ(documentAddress("/presenter/index.html?deck=1"), "lumora://localhost/presenter/index.html?deck=1");
    EXPECT_EQ(documentAddress("index.html?draft=1"), "lumora://localhost/index.html?draft=1");
    EXPECT_EQ(documentAddress("lumora://localhost/mindmap/board2.html"), "lumora://localhost/mindmap/board2.html");
    EXPECT_EQ(documentAddress("../../etc/passwd"), "lumora://localhost/etc/passwd");
    for (const char* foreign : {"https://example.com/", "//example.com/x", "lumora://other/", "file:///etc/passwd",
                                "javascript:alert(1)", "data:text/html,x"}) {
        EXPECT_FALSE(documentAddress(foreign)) << foreign;
    }
}

}  // namespace
}  // namespace lumora
