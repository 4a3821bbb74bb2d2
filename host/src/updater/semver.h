#pragma once
// Semantic versions: MAJOR.MINOR.PATCH with optional pre-release and build
// parts, ordered by the usual precedence rules (build metadata ignored).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

struct SemVer {
    std::uint64_t major = 0, minor = 0, patch = 0;
    std::vector<std::string> pre;  // dot-separated identifiers; empty for a release
};

// A leading "v" is tolerated, as release tooling often writes one.
std::optional<SemVer> parseSemVer(std::string_view text);

// <0, 0 or >0 like strcmp.
int compareSemVer(const SemVer& a, const SemVer& b);

}  // namespace lumora
