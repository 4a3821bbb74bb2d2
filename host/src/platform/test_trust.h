#pragma once
// Test builds only: the real host's feed download can be pointed at a local
// HTTPS server whose certificate only the test session trusts.
#include <optional>
#include <string>

namespace lumora {

// The CA file named by LUMORA_TEST_CA_FILE in builds with automation; never
// anything in other builds, whatever the environment says.
std::optional<std::string> testCaFile();

}  // namespace lumora
