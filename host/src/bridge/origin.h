#pragma once
// Our one origin, lumora://localhost, and the checks made against it.
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Fixed for good: stored data belongs to this origin.
inline constexpr std::string_view kScheme = "lumora";
inline constexpr std::string_view kOriginHost = "localhost";
inline constexpr std::string_view kOrigin = "lumora://localhost";

// True for lumora://localhost/… exactly: no user info, no port, no other host.
bool isOwnOrigin(std::string_view uri);

// Resolves a window's document reference ("today", "/presenter/index.html?x",
// or a full lumora://localhost/… address) to an absolute address on our
// origin; nothing for any other origin.
std::optional<std::string> documentAddress(std::string_view reference);

}  // namespace lumora
