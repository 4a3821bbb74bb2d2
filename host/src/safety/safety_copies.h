#pragma once
// The Safety Copies folder: where it is, how it is set up, and its READ ME.
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

inline constexpr const char* kAppFolderName = "com.quillfern.lumora";
inline constexpr const char* kSafetyCopiesFolderName = "Safety Copies";
inline constexpr const char* kSafetyReadMeName = "READ ME.txt";

// The application data folder from the two environment values (null when
// unset): $XDG_DATA_HOME when absolute, else $HOME/.local/share, plus the
// bundle identifier.
Result<std::string> appDataDirFrom(const char* xdgDataHome, const char* home);

// The same from this process's environment. The file scope and the Safety
// Copies commands both use these two so they always name one place.
Result<std::string> appDataDir();
Result<std::string> safetyCopiesDir();

std::string safetyReadMeText(std::string_view supportEmail);

// Creates `dir` with its parents and writes the READ ME when none is there
// (never over an existing one). Answers the folder path as UTF-8 text.
Result<std::string> ensureSafetyCopiesDirAt(const std::string& dir, std::string_view supportEmail);

}  // namespace lumora
