#pragma once
// Whole-file reads and writes that report the operating system's own text.
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

// The OS text for an errno value ("No such file or directory").
std::string osErrorText(int errorNumber);

Result<std::string> readWholeFile(const std::string& path);

// Everything from an open descriptor; a folder is refused with EISDIR's text.
Result<std::string> readAll(int fd);

// All of `data`, retrying short writes.
Status writeAll(int fd, std::string_view data);

// Replaces the file atomically (temporary file + rename), or appends.
Status writeWholeFile(const std::string& path, std::string_view data, bool append);

}  // namespace lumora
