#pragma once
// Replaces an installed copy of the application with a verified archive.
//
// Layout: the application lives in one install folder (the "prefix", e.g.
// /opt/lumora) holding the marker file `.lumora-install` and the executable
// (e.g. bin/lumora). A release archive is a gzip-compressed tar of such a
// folder's contents. Installing extracts it into a new sibling folder,
// checks that it holds the marker and the executable, and then swaps the
// two folders in one rename (renameat2 RENAME_EXCHANGE; where the file
// system lacks it, two renames with a roll-back). Until that swap nothing
// of the running installation is touched; afterwards the old tree is removed.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

inline constexpr const char* kInstallMarker = ".lumora-install";

struct InstallTarget {
    std::string prefix;          // the install folder, absolute
    std::string executable;      // relative to the prefix, e.g. "bin/lumora"
};

// Where the running executable sits, when it sits in a marked install folder
// that this program may replace: not one the system's package manager owns.
Result<InstallTarget> installTargetOfThisProcess();

// Whether the system's package manager owns `prefix`: asks `packageOwns`
// about the folder's marker. Replacing such a folder behind the package
// manager's back would leave its records wrong, and the folder is not the
// user's to write anyway.
bool ownedByPackageManager(const std::string& prefix, const std::function<bool(const std::string& path)>& packageOwns);

// Whether dpkg lists `path` as a file of an installed package (dpkg-query -S);
// false where there is no dpkg.
bool dpkgOwns(const std::string& path);

// Pure: the install folder and relative executable for an executable path,
// e.g. /opt/lumora/bin/lumora -> {/opt/lumora, bin/lumora}.
InstallTarget installTargetFor(std::string_view executablePath);

// `archive` must already be verified.
Status installArchive(std::string_view archive, const InstallTarget& target);

}  // namespace lumora
