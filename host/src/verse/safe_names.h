#pragma once
// File and folder names made from user text (card headlines, globe titles):
// one path component that cannot separate, climb, hide or hold control
// characters, bounded in length, and unique within its folder.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace lumora::verse {

inline constexpr std::size_t kMaxNameBytes = 80;

// A single safe path component; `fallback` when nothing usable is left.
std::string safeName(std::string_view text, std::string_view fallback);

// Hands out names unique within one folder, compared without case (as the
// usual desktop file systems compare them): "Plan", "Plan (2)", "Plan (3)".
class NameSet {
public:
    std::string claim(const std::string& name);

private:
    std::set<std::string> taken_;
};

}  // namespace lumora::verse
