/*
 * Turns the text of a release manifest into an offer to update, and names the platform key of this
 * build. The version is judged first: when it is not newer, the answer is empty and the download
 * details are not looked at. Otherwise they come from the target's entry in `platforms`, or from
 * the top level when there is no such object.
 */
#include "updater/manifest.h"

#include <nlohmann/json.hpp>

#include "updater/semver.h"

namespace lumora {
namespace {

// A missing member, a value that is not text and a parent that is not an object all give "", so
// callers only test for empty and a wrong type does not throw.
std::string textMember(const nlohmann::json& object, const char* name) {
    if (!object.is_object()) return {};
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// The prefix is 8 characters long and something must follow it. The comparison is case-sensitive.
bool isHttps(const std::string& url) {
    return url.size() > 8 && url.compare(0, 8, "https://") == 0;
}

}  // namespace

std::string updateTarget() {
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#elif defined(__i386__)
    return "linux-i686";
#else
    return "linux-unknown";
#endif
}

Result<std::optional<UpdateOffer>> parseManifest(std::string_view json, std::string_view target,
                                                 std::string_view currentVersion) {
    // With exceptions switched off, malformed JSON gives a discarded value, which the next test
    // catches.
    const auto manifest = nlohmann::json::parse(json, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object())
        return fail("The update manifest could not be read.");

    const std::string version = textMember(manifest, "version");
    const auto offered = parseSemVer(version);
    if (!offered) return fail("The update manifest has no usable version.");
    const auto running = parseSemVer(currentVersion);
    if (!running) return fail("The running version could not be read.");
    if (compareSemVer(*offered, *running) <= 0) return std::optional<UpdateOffer>{};

    UpdateOffer offer;
    // The offer carries the bare number: "v1.4.0" becomes "1.4.0".
    offer.version = version[0] == 'v' || version[0] == 'V' ? version.substr(1) : version;
    offer.notes = textMember(manifest, "notes");
    offer.pubDate = textMember(manifest, "pub_date");

    auto platforms = manifest.find("platforms");
    if (platforms != manifest.end() && platforms->is_object()) {
        auto entry = platforms->find(std::string(target));
        // Once `platforms` is an object, a missing target is final; the top-level address is not
        // used in its place.
        if (entry == platforms->end() || !entry->is_object())
            return fail("The update is not available for this platform.");
        offer.url = textMember(*entry, "url");
        offer.signature = textMember(*entry, "signature");
    } else {
        offer.url = textMember(manifest, "url");
        offer.signature = textMember(manifest, "signature");
    }
    if (!isHttps(offer.url)) return fail("The update manifest has no secure download address.");
    // Only the presence of a signature is tested here, not whether it matches anything.
    if (offer.signature.empty()) return fail("The update manifest has no signature.");
    return std::optional<UpdateOffer>{std::move(offer)};
}

}  // namespace lumora
