/*
 * Checks who receives an event from the hub. Windows register under a label and an event name,
 * emits go out through the callback given to the hub, and the tests compare the recorded
 * deliveries or the emit results.
 */
#include "bridge/event_hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora {
namespace {

class EventHubTest : public ::testing::Test {
protected:
    // Declared before the hub, whose callback writes to it, so it is built first and destroyed
    // last.
    std::vector<std::string> delivered;  // "label:event:payload"
    EventHub hub{[this](const std::string& label, const std::string& event, const Json& payload) {
        delivered.push_back(label + ":" + event + ":" + payload.dump());
    }};
};

TEST_F(EventHubTest, EmitsToEveryListeningWindowOnly) {
    hub.listen("main", "verse-open");
    hub.listen("draft-1", "verse-open");
    hub.listen("today", "other");
    // The result is the number of windows reached. Deliveries are expected in label order, draft-1
    // before main, although main registered first; dump() puts the quotes around the text payload.
    EXPECT_EQ(hub.emitToAll("verse-open", "/a.verse"), 2);
    EXPECT_EQ(delivered, (std::vector<std::string>{"draft-1:verse-open:\"/a.verse\"", "main:verse-open:\"/a.verse\""}));
}

// Registrations are counted per window and event: two listens and one unlisten leave one, so
// payload 1 arrives and payload 2 does not.
TEST_F(EventHubTest, KeepsListeningUntilTheLastListenerOfAWindowLeaves) {
    hub.listen("main", "e");
    hub.listen("main", "e");
    hub.unlisten("main", "e");
    EXPECT_TRUE(hub.emitTo("main", "e", 1));
    hub.unlisten("main", "e");
    hub.unlisten("main", "e");  // one too many changes nothing
    EXPECT_FALSE(hub.emitTo("main", "e", 2));
    EXPECT_EQ(delivered, (std::vector<std::string>{"main:e:1"}));
}

TEST_F(EventHubTest, ForgetsAWindowWhoseDocumentWentAway) {
    hub.listen("main", "e");
    hub.listen("draft-1", "e");
    // Drops main's registration without an unlisten, so the emit reaches one window instead of
    // two.
    hub.forget("main");
    EXPECT_EQ(hub.emitToAll("e", nullptr), 1);
    EXPECT_FALSE(hub.emitTo("main", "e", nullptr));
}

}  // namespace
}  // namespace lumora
