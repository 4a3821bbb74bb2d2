#pragma once
// The `PendingVerse` slot: the last accepted document no window has taken yet.
#include <mutex>
#include <optional>
#include <string>

namespace lumora {

class PendingVerse {
public:
    // A newer document replaces one that was not taken.
    void put(std::string path);
    // Moves the path out, leaving the slot empty.
    std::optional<std::string> take();

private:
    std::mutex mutex_;  // held only for the copy of one path
    std::optional<std::string> path_;
};

}  // namespace lumora
