#pragma once
// The update facility: check the manifest, download the archive, verify it
// against the built-in public key, install it. Nothing on disk changes
// unless the archive's signature verified.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "bridge/command.h"
#include "platform/https_client.h"
#include "updater/installer.h"
#include "updater/manifest.h"

namespace lumora {

struct UpdaterSettings {
    std::string endpoint;        // manifest address
    std::string publicKey;       // minisign key, as product.json carries it
    std::string currentVersion;
    std::string target = updateTarget();
    HttpsOptions manifestHttp;   // deadline and, in tests only, an extra CA file
    HttpsOptions archiveHttp;
    std::function<Result<InstallTarget>()> installTarget = installTargetOfThisProcess;
};

UpdaterSettings defaultUpdaterSettings(std::string endpoint, std::string publicKey,
                                       std::string currentVersion);

class Updater {
public:
    explicit Updater(UpdaterSettings settings);

    // JSON answers for the facility commands. All block; run them off the
    // main thread.
    Result<Json> check();              // {version, notes, pub_date, current_version} or null
    Result<Json> download();           // fetches and verifies the offered archive
    Result<Json> install();            // installs the downloaded archive
    Result<Json> downloadAndInstall();

private:
    Result<UpdateOffer> currentOffer();

    UpdaterSettings settings_;
    std::mutex mutex_;
    std::optional<UpdateOffer> offer_;
    std::shared_ptr<const std::string> verified_;  // archive bytes whose signature checked out
    std::string verifiedVersion_;
};

// `updater.check`, `updater.download`, `updater.install`,
// `updater.downloadAndInstall`, all on the worker pool.
std::vector<Command> updaterCommands(std::shared_ptr<Updater> updater);

}  // namespace lumora
