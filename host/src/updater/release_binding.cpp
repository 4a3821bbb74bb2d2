/*
 * Ties a signature to the offered release by picking words out of its trusted comment.
 * checkReleaseBinding reads the signed version and platform through trustedField, compares them
 * with the offer, then orders offered against running version; the first mismatch ends the check
 * with its own message.
 */
#include "updater/release_binding.h"

#include "updater/semver.h"

namespace lumora {
namespace {

std::string_view withoutV(std::string_view version) {
    if (!version.empty() && (version.front() == 'v' || version.front() == 'V')) version.remove_prefix(1);
    return version;
}

}  // namespace

std::optional<std::string> trustedField(std::string_view comment, std::string_view key) {
    std::optional<std::string> found;
    while (!comment.empty()) {
        const auto start = comment.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        comment.remove_prefix(start);
        const auto end = comment.find_first_of(" \t");
        const std::string_view word = comment.substr(0, end);
        comment = end == std::string_view::npos ? std::string_view{} : comment.substr(end);
        // The size test keeps the index at key.size() in range, and the colon test stops
        // "versions:1" from answering for "version". A bare "version:" counts as found, with an
        // empty value.
        if (word.size() > key.size() && word.starts_with(key) && word[key.size()] == ':') {
            if (found) return std::nullopt;  // named twice: trust neither
            found = std::string(word.substr(key.size() + 1));
        }
    }
    return found;
}

Status checkReleaseBinding(std::string_view trustedComment, std::string_view offeredVersion, std::string_view platform,
                           std::string_view runningVersion) {
    const auto version = trustedField(trustedComment, "version");
    // Signed "v1.2.0" matches offered "1.2.0"; beyond that one letter the texts must be identical,
    // build part included.
    if (!version || withoutV(*version) != withoutV(offeredVersion))
        return fail("The update's signature is for another version than the one offered.");
    const auto target = trustedField(trustedComment, "platform");
    if (!target || *target != platform) return fail("The update's signature is for another platform.");
    const auto offered = parseSemVer(offeredVersion);
    const auto running = parseSemVer(runningVersion);
    // Equal precedence is refused too: 1.2.0+b is not newer than 1.2.0+a.
    if (!offered || !running || compareSemVer(*offered, *running) <= 0)
        return fail("The offered update is not newer than this version.");
    return okStatus();
}

}  // namespace lumora
