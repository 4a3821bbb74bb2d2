/*
 * Reads minisign public keys and signatures into fixed-size fields and checks a message against
 * them. Both parsers undo an optional outer Base64 layer, split the text into lines, and insist on
 * exact line counts and decoded lengths before copying bytes. Verification then needs a matching
 * key id, a valid signature over the message or its hash, and a valid second signature that ties
 * the trusted comment to the first. Parsing alone proves nothing about a message.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <vector>

namespace lumora {
namespace {

// The closing space belongs to the prefix, so the signed comment text starts right after it.
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    // Four characters carry three bytes, and the extra 3 cover a rest lost in the division. A key
    // line of 56 characters gets room for 45 bytes and fills 42.
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    // Blanks and line ends are skipped. Without an end pointer, other leftover characters make the
    // decoding fail, and this variant requires the "=" padding.
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    out.resize(length);
    return out;
}

// The results are views into `text`, so the caller must keep that string alive. Empty lines are
// dropped and a closing carriage return is cut, so neither upsets the line counts the parsers
// test.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) out.push_back(line);
        // The last line may lack a line feed. Going on would add 1 to npos, which wraps to 0, and
        // the loop would never end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::strchr(" \t\r\n", s.front())) s.remove_prefix(1);
    while (!s.empty() && std::strchr(" \t\r\n", s.back())) s.remove_suffix(1);
    return s;
}

// A one-line Base64 text that decodes to a file with comment lines is the
// encoded form; anything else is taken as the file itself.
std::string unwrap(std::string_view text) {
    // Trimming comes first, so a closing line feed does not make a one-line text look like
    // several.
    text = trim(text);
    if (text.find('\n') == std::string_view::npos) {
        if (auto decoded = fromBase64(text)) {
            std::string inner(decoded->begin(), decoded->end());
            // A bare key line is valid Base64 too, but its bytes do not start with this comment,
            // so it falls through and is returned as it is.
            if (inner.rfind("untrusted comment:", 0) == 0) return inner;
        }
    }
    return std::string(text);
}

bool sodiumReady() {
    // Runs once, on first use. sodium_init returns 1 when the library was already set up, so any
    // value from 0 up counts as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

Result<MinisignPublicKey> parseMinisignPublicKey(std::string_view text) {
    const std::string file = unwrap(text);
    auto all = lines(file);
    // The comment line is optional for a key; after this exactly one line must remain.
    if (!all.empty() && all.front().rfind("untrusted comment:", 0) == 0) all.erase(all.begin());
    if (all.size() != 1) return fail("The update public key is not in the expected format.");
    const auto raw = fromBase64(all.front());
    // 42 bytes are the 2-letter tag, the 8-byte key id and the 32-byte key, which gives the
    // offsets 2 and 10 below.
    if (!raw || raw->size() != 42 || (*raw)[0] != 'E' || (*raw)[1] != 'd')
        return fail("The update public key is not in the expected format.");
    MinisignPublicKey key;
    std::memcpy(key.keyId.data(), raw->data() + 2, 8);
    std::memcpy(key.key.data(), raw->data() + 10, 32);
    return key;
}

Result<MinisignSignature> parseMinisignSignature(std::string_view text) {
    const std::string file = unwrap(text);
    const auto all = lines(file);
    const Error bad = fail("The update signature is not in the expected format.");
    // The four lines are the untrusted comment, the signature, the trusted comment and the global
    // signature, in that order.
    if (all.size() != 4 || all[0].rfind("untrusted comment:", 0) != 0 ||
        all[2].rfind(kTrustedPrefix, 0) != 0)
        return bad;
    const auto sig = fromBase64(all[1]);
    const auto global = fromBase64(all[3]);
    // 74 bytes are the 2-letter tag, the 8-byte key id and the 64-byte signature. The global
    // signature has neither tag nor id.
    if (!sig || sig->size() != 74 || !global || global->size() != 64) return bad;
    MinisignSignature out;
    if ((*sig)[0] != 'E') return bad;
    if ((*sig)[1] == 'd') {
        out.prehashed = false;
    } else if ((*sig)[1] == 'D') {
        out.prehashed = true;
    } else {
        return bad;
    }
    std::memcpy(out.keyId.data(), sig->data() + 2, 8);
    std::memcpy(out.signature.data(), sig->data() + 10, 64);
    out.trustedComment = std::string(all[2].substr(kTrustedPrefix.size()));
    std::memcpy(out.globalSignature.data(), global->data(), 64);
    return out;
}

Status verifyMinisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                      std::string_view message) {
    if (!sodiumReady()) return fail("The signature checker could not start.");
    // The id is only a label that allows a clearer message for the wrong key; the proof lies in
    // the two signature checks below.
    if (key.keyId != signature.keyId)
        return fail("The update was signed with a different key.");

    // Declared outside the branch because `data` may point into it until the first signature check
    // is done.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    const auto* data = reinterpret_cast<const unsigned char*>(message.data());
    std::size_t size = message.size();
    if (signature.prehashed) {
        // The prehashed form signs the full 64-byte hash, made without a key, so `digest` has the
        // largest size the function offers.
        crypto_generichash(digest.data(), digest.size(), data, size, nullptr, 0);
        data = digest.data();
        size = digest.size();
    }
    if (crypto_sign_verify_detached(signature.signature.data(), data, size, key.key.data()) != 0)
        return fail("The update's signature does not match.");

    // The second signature covers the 64 bytes of the first, followed by the comment text without
    // its prefix. A comment "abc" gives 67 bytes to check.
    std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
    global.insert(global.end(), signature.trustedComment.begin(), signature.trustedComment.end());
    if (crypto_sign_verify_detached(signature.globalSignature.data(), global.data(), global.size(),
                                    key.key.data()) != 0)
        return fail("The update's signature comment was altered.");
    return okStatus();
}

}  // namespace lumora
