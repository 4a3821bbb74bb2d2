/*
 * Counts, per window and event name, how many page listeners are registered, and hands an event to
 * the windows with at least one. Entries are removed when their count reaches zero, so the
 * delivery methods test only for presence.
 */
#include "bridge/event_hub.h"

#include <vector>

namespace lumora {

// Both lookups create what is missing with a count of zero. Two listens and one unlisten leave 1,
// so the window still gets the event.
void EventHub::listen(const std::string& label, const std::string& event) { ++listeners_[label][event]; }

void EventHub::unlisten(const std::string& label, const std::string& event) {
    auto window = listeners_.find(label);
    // An unlisten without a matching listen changes nothing, for instance one that arrives after
    // forget().
    if (window == listeners_.end()) return;
    auto entry = window->second.find(event);
    if (entry == window->second.end()) return;
    if (--entry->second <= 0) window->second.erase(entry);
    if (window->second.empty()) listeners_.erase(window);
}

void EventHub::forget(const std::string& label) { listeners_.erase(label); }

bool EventHub::listens(const std::string& label, const std::string& event) const {
    auto window = listeners_.find(label);
    return window != listeners_.end() && window->second.contains(event);
}

int EventHub::emitToAll(const std::string& event, const Json& payload) const {
    // Delivery may run page code that changes the table; work from a copy.
    std::vector<std::string> targets;
    for (const auto& [label, events] : listeners_) {
        if (events.contains(event)) targets.push_back(label);
    }
    // The targets are fixed by now: a window that stops listening during the loop is still handed
    // the event and counted.
    for (const std::string& label : targets) deliver_(label, event, payload);
    return static_cast<int>(targets.size());
}

bool EventHub::emitTo(const std::string& label, const std::string& event, const Json& payload) const {
    if (!listens(label, event)) return false;
    deliver_(label, event, payload);
    return true;
}

}  // namespace lumora
