#pragma once
// Replacing a file so that a failed or damaged write never costs the copy
// already there: a temporary file beside the target, synced and read back,
// renamed over the target, the folder synced, and the target read back. A
// mismatch at either read puts the earlier file back (or leaves no file when
// there was none) and reports an error.
#include <functional>
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

// The two read-backs; tests change what was read (each piece as it is read)
// to stand for a damaged write.
enum class ReadBack { Staged, Replaced };
using ReadBackTamper = std::function<void(ReadBack, std::string&)>;

inline constexpr const char* kNotReadBack = "the file did not read back as it was written; nothing was replaced";

// `folder` may be a path-only descriptor; `name` is one component in it.
Status replaceFileVerified(int folder, const std::string& name, std::string_view data,
                           const ReadBackTamper& tamper = {});

}  // namespace lumora
