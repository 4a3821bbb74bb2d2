#pragma once
// The file facility's operations on a path the file scope located. Each
// opens the allowed folder, then everything below it with no link followed
// (platform/beneath.h), and reads, writes or removes through descriptors,
// so nothing swapped in after the scope check can lead outside.
#include <string>
#include <string_view>
#include <vector>

#include "bridge/file_scope.h"
#include "bridge/result.h"
#include "platform/beneath.h"

namespace lumora {

struct FolderEntry {
    std::string name;
    bool isDirectory = false;
    bool isFile = false;
    bool isSymlink = false;
};

// Errors are the operating system's text, or kThroughALink for a path that
// runs into a symbolic link below the allowed folder.
inline constexpr const char* kThroughALink = "the path leads through a link, which Lumora does not follow";

Result<bool> scopedExists(const ScopedPath& at, Resolve resolve = Resolve::Kernel);
Status scopedMakeFolder(const ScopedPath& at, bool recursive, Resolve resolve = Resolve::Kernel);
Result<std::vector<FolderEntry>> scopedReadFolder(const ScopedPath& at, Resolve resolve = Resolve::Kernel);
Result<std::string> scopedRead(const ScopedPath& at, Resolve resolve = Resolve::Kernel);
// Replaces the file atomically and verified (bridge/verified_write.h), or appends.
Status scopedWrite(const ScopedPath& at, std::string_view data, bool append, Resolve resolve = Resolve::Kernel);
Status scopedRemove(const ScopedPath& at, bool recursive, Resolve resolve = Resolve::Kernel);

}  // namespace lumora
