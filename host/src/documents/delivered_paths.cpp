/*
 * Keeps a set of path strings behind one mutex, so threads may add and look up concurrently.
 */
#include "documents/delivered_paths.h"

namespace lumora {

void DeliveredPaths::remember(const std::string& path) {
    std::lock_guard lock(mutex_);
    paths_.insert(path);
}

bool DeliveredPaths::contains(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // The match is on the exact string; another spelling of the same file is not found.
    return paths_.contains(path);
}

}  // namespace lumora
