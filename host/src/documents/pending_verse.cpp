/*
 * Passes one document path from put to take under a mutex.
 */
#include "documents/pending_verse.h"

#include <utility>

namespace lumora {

void PendingVerse::put(std::string path) {
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
}

std::optional<std::string> PendingVerse::take() {
    std::lock_guard lock(mutex_);
    // Reading and emptying are one step under the lock, so two callers cannot both get the same
    // path.
    return std::exchange(path_, std::nullopt);
}

}  // namespace lumora
