#pragma once
// Where the file facility may act: the Safety Copies folder and below, plus
// every file or folder the user picked in a dialog during this run.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/result.h"

namespace lumora {

// The path with symlinks resolved for the part that exists and "." / ".."
// applied lexically to the rest, which cannot hold a symlink. Relative paths
// and dangling or looping symlinks are refused.
Result<std::string> canonicalPath(std::string_view path);

// True when `path` is `root` or lies below it; both must be canonical.
bool isWithin(std::string_view path, std::string_view root);

class FileScope {
public:
    explicit FileScope(std::string safetyCopiesDir);

    // Adds a path the user picked; a picked folder covers everything below it.
    void allowPicked(std::string_view path);

    // The canonical form of `path` when it is in scope; the facility then acts
    // on that form, so a symlink swapped in later cannot lead it outside.
    Result<std::string> check(std::string_view path) const;

private:
    std::string safetyCopiesDir_;
    mutable std::mutex mutex_;
    std::vector<std::string> picked_;
};

}  // namespace lumora
