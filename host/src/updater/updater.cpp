/*
 * Drives an update from manifest to installed archive. check stores the offer, download fetches
 * and verifies the archive that offer names, and install hands the verified bytes to the
 * installer. The offer and the archive are shared between calls under mutex_, which is held just
 * to read or swap them and not during a request or an installation.
 */
#include "updater/updater.h"

#include "updater/minisign.h"
#include "updater/release_binding.h"
#include "platform/sync_command.h"

namespace lumora {
namespace {

Json offerJson(const UpdateOffer& offer, const std::string& current) {
    // Empty notes or date go out as null, so the receiver sees one form for a missing value.
    return Json{{"version", offer.version},
                {"notes", offer.notes.empty() ? Json(nullptr) : Json(offer.notes)},
                {"pub_date", offer.pubDate.empty() ? Json(nullptr) : Json(offer.pubDate)},
                {"current_version", current}};
}

Error networkError(const HttpsResponse& response) {
    if (response.outcome == HttpsResponse::Outcome::ErrorStatus)
        return fail("The update server answered with an error (" + std::to_string(response.status) + ").");
    if (response.outcome == HttpsResponse::Outcome::CapReached)
        return fail("The update download is larger than allowed.");
    return fail("Could not reach the update server.");
}

}  // namespace

UpdaterSettings defaultUpdaterSettings(std::string endpoint, std::string publicKey,
                                       std::string currentVersion) {
    UpdaterSettings s;
    s.endpoint = std::move(endpoint);
    s.publicKey = std::move(publicKey);
    s.currentVersion = std::move(currentVersion);
    s.manifestHttp.deadline = std::chrono::seconds(30);
    s.manifestHttp.bodyCap = 1024 * 1024;
    s.archiveHttp.deadline = std::chrono::minutes(15);
    // One GiB for the archive, against one MiB for the manifest; the std::size_t cast keeps the
    // shift in the type of a size.
    s.archiveHttp.bodyCap = std::size_t{1} << 30;
    return s;
}

Updater::Updater(UpdaterSettings settings) : settings_(std::move(settings)) {}

Result<Json> Updater::check() {
    // The request runs before the lock is taken, so a slow server does not hold up calls that need
    // the stored state.
    const HttpsResponse response = httpsGet(settings_.endpoint, settings_.manifestHttp);
    if (response.outcome != HttpsResponse::Outcome::Complete) return networkError(response);
    auto parsed = parseManifest(response.body, settings_.target, settings_.currentVersion);
    if (!parsed) return fail(parsed.error());
    std::lock_guard lock(mutex_);
    // A later check replaces what an earlier one found, even with nothing.
    offer_ = parsed.value();
    if (!offer_) return Json(nullptr);
    return offerJson(*offer_, settings_.currentVersion);
}

// Returns a copy of the stored offer, or runs a check when there is none. The first lock must end
// before check() is called, because check() takes the same mutex and std::mutex is not recursive.
Result<UpdateOffer> Updater::currentOffer() {
    {
        std::lock_guard lock(mutex_);
        if (offer_) return *offer_;
    }
    auto checked = check();
    if (!checked) return fail(checked.error());
    std::lock_guard lock(mutex_);
    // check() also succeeds when the manifest has nothing newer; that null answer becomes an error
    // here, as a download needs an offer.
    if (!offer_) return fail("No update is available.");
    return *offer_;
}

Result<Json> Updater::download() {
    // Works on its own copy, so a check running meanwhile cannot mix the address of one offer with
    // the signature or version of another.
    auto offer = currentOffer();
    if (!offer) return fail(offer.error());
    // Key and signature are parsed before the transfer, so a malformed one fails without fetching
    // a large archive.
    auto key = parseMinisignPublicKey(settings_.publicKey);
    if (!key) return fail(key.error());
    auto signature = parseMinisignSignature(offer.value().signature);
    if (!signature) return fail(signature.error());

    HttpsResponse response = httpsGet(offer.value().url, settings_.archiveHttp);
    if (response.outcome != HttpsResponse::Outcome::Complete) return networkError(response);
    // The signature comes first: the trusted comment read below carries weight once this has
    // passed.
    if (auto verified = verifyMinisign(key.value(), signature.value(), response.body); !verified)
        return fail(verified.error());
    // The manifest is unsigned: only the signed comment says which release this is.
    if (auto bound = checkReleaseBinding(signature.value().trustedComment, offer.value().version, settings_.target,
                                         settings_.currentVersion);
        !bound)
        return fail(bound.error());

    std::lock_guard lock(mutex_);
    // Reached after both checks passed. A failure above leaves an earlier verified archive in
    // place.
    verified_ = std::make_shared<const std::string>(std::move(response.body));
    verifiedVersion_ = offer.value().version;
    return Json(nullptr);
}

Result<Json> Updater::install() {
    std::shared_ptr<const std::string> archive;
    {
        std::lock_guard lock(mutex_);
        // The copied pointer keeps these bytes alive during the installation even if another
        // download replaces verified_.
        archive = verified_;
    }
    if (!archive) return fail("No verified update has been downloaded.");
    auto target = settings_.installTarget();
    if (!target) return fail(target.error());
    if (auto installed = installArchive(*archive, target.value()); !installed)
        return fail(installed.error());
    std::lock_guard lock(mutex_);
    // Dropped after success; a failed installation keeps the archive, so install can be tried
    // again without a download.
    verified_.reset();
    return Json(nullptr);
}

Result<Json> Updater::downloadAndInstall() {
    // Refuse early on a copy that cannot replace itself, before downloading.
    if (auto target = settings_.installTarget(); !target) return fail(target.error());
    if (auto fetched = download(); !fetched) return fetched;
    return install();
}

std::vector<Command> updaterCommands(std::shared_ptr<Updater> updater) {
    // Each command holds its own shared_ptr, so the Updater lives as long as any of them. The
    // command's JSON argument is ignored, since these operations take no parameters.
    auto bind = [updater](Result<Json> (Updater::*op)()) {
        return [updater, op](const Json&, const CommandContext&) { return ((*updater).*op)(); };
    };
    return {
        syncCommand("updater.check", RunsOn::WorkerPool, bind(&Updater::check)),
        syncCommand("updater.download", RunsOn::WorkerPool, bind(&Updater::download)),
        syncCommand("updater.install", RunsOn::WorkerPool, bind(&Updater::install)),
        syncCommand("updater.downloadAndInstall", RunsOn::WorkerPool, bind(&Updater::downloadAndInstall)),
    };
}

}  // namespace lumora
