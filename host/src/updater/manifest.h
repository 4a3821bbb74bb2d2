#pragma once
// The release manifest: which version is out, and where this platform's
// archive and its signature are.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

struct UpdateOffer {
    std::string version;
    std::string notes;    // may be empty
    std::string pubDate;  // may be empty
    std::string url;      // https only
    std::string signature;
};

// This build's key in a manifest's `platforms`, e.g. "linux-x86_64".
std::string updateTarget();

// An offer when the manifest's version is newer than `currentVersion`,
// nothing when it is not, an error when the manifest cannot be used.
Result<std::optional<UpdateOffer>> parseManifest(std::string_view json, std::string_view target,
                                                 std::string_view currentVersion);

}  // namespace lumora
