#pragma once
// Host events: which window listens for which event name, and delivery of an
// event to the windows that listen. Main thread only.
#include <functional>
#include <map>
#include <string>

#include "bridge/command.h"

namespace lumora {

class EventHub {
public:
    // Hands one event to one window (the page's own listeners take it from there).
    using Deliver = std::function<void(const std::string& label, const std::string& event, const Json& payload)>;

    explicit EventHub(Deliver deliver) : deliver_(std::move(deliver)) {}

    void listen(const std::string& label, const std::string& event);
    void unlisten(const std::string& label, const std::string& event);
    // A window that closed or loaded a new document listens to nothing.
    void forget(const std::string& label);

    // To every window listening for `event`; answers how many got it.
    int emitToAll(const std::string& event, const Json& payload) const;
    // To one window, when it listens for `event`.
    bool emitTo(const std::string& label, const std::string& event, const Json& payload) const;

    bool listens(const std::string& label, const std::string& event) const;

private:
    Deliver deliver_;
    // label -> event -> number of listeners the page registered
    std::map<std::string, std::map<std::string, int>> listeners_;
};

}  // namespace lumora
