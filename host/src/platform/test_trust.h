#pragma once
// Test builds only: the real host's feed download and update check can be
// pointed at a local HTTPS server whose certificate only the test session
// trusts, and the update check at a release key made for the test.
#include <optional>
#include <string>

namespace lumora {

// The CA file named by LUMORA_TEST_CA_FILE in builds with automation; never
// anything in other builds, whatever the environment says.
std::optional<std::string> testCaFile();

// LUMORA_TEST_UPDATE_ENDPOINT and LUMORA_TEST_UPDATE_PUBLIC_KEY, in builds
// with automation only; both must be set, or neither counts.
struct TestUpdateSource {
    std::string endpoint;
    std::string publicKey;
};
std::optional<TestUpdateSource> testUpdateSource();

}  // namespace lumora
