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

// An absolute path with "//", "." and ".." applied as text. Relative paths
// and NUL characters are refused.
Result<std::string> lexicalPath(std::string_view path);

// True when `path` is `root` or lies below it; both must be canonical.
bool isWithin(std::string_view path, std::string_view root);

// A requested path split at the allowed folder it lies in. The facility opens
// `anchor` and then `relative` below it without following links, so a link
// planted or swapped in below the anchor can never lead outside.
struct ScopedPath {
    std::string anchor;      // an allowed folder (or the folder of a picked file)
    std::string relative;    // "a/b/c" below it, "" for the folder itself
    bool ownFolder = false;  // the anchor is the Safety Copies folder
};

class FileScope {
public:
    explicit FileScope(std::string safetyCopiesDir);

    // Adds a path the user picked; a picked folder covers everything below
    // it, a picked file only itself.
    void allowPicked(std::string_view path);

    ScopedPath safetyCopies() const;

    Result<ScopedPath> locate(std::string_view path) const;

private:
    struct Grant {
        std::vector<std::string> forms;  // as picked and canonical
        bool folder = false;
    };

    std::string safetyCopiesDir_;
    mutable std::mutex mutex_;
    std::vector<Grant> picked_;
};

}  // namespace lumora
