#pragma once
// Ed25519 detached signatures in the minisign text format, checked with
// libsodium. Both the plain ("Ed") and the BLAKE2b-prehashed ("ED") forms
// are understood; the trusted comment's global signature is checked too.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

struct MinisignPublicKey {
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    bool prehashed = false;
    std::array<std::uint8_t, 8> keyId{};
    std::array<std::uint8_t, 64> signature{};
    std::string trustedComment;  // the text after "trusted comment: "
    std::array<std::uint8_t, 64> globalSignature{};
};

// Accepts the key file text (comment line + key line), the key line alone,
// or the whole key file Base64-encoded on one line.
Result<MinisignPublicKey> parseMinisignPublicKey(std::string_view text);

// Accepts the signature file text or the whole file Base64-encoded.
Result<MinisignSignature> parseMinisignSignature(std::string_view text);

Status verifyMinisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                      std::string_view message);

}  // namespace lumora
