#pragma once
// What ties a signed archive to the release the manifest offers. The
// manifest itself is not signed, so the version and platform it names count
// only when the signature's trusted comment (covered by the global
// signature) names the same ones. The release step signs with
//   minisign -S -t "timestamp:<t>\tfile:<name>\tversion:<version>\tplatform:<target>"
// Fields are "key:value" words separated by tabs or spaces.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

// The value of `key` in a trusted comment, when present once.
std::optional<std::string> trustedField(std::string_view comment, std::string_view key);

// Refuses a signature whose trusted comment does not name exactly this
// version and platform, or an offered version not newer than the running one.
Status checkReleaseBinding(std::string_view trustedComment, std::string_view offeredVersion, std::string_view platform,
                           std::string_view runningVersion);

}  // namespace lumora
