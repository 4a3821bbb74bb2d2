#pragma once
// The .verse integrity hash: SHA-256 over the RFC 8785 (JSON Canonicalization
// Scheme) text of a bundle, in lower-case hex. The app computes the same value
// in the UI layer, so the canonical text must match it byte for byte.
#include <nlohmann/json.hpp>

#include <string>

#include "bridge/result.h"

namespace lumora::verse {

// Canonical JSON text: members ordered by UTF-16 code units, numbers in
// ECMAScript's shortest form, strings with only the escapes JCS demands.
// Fails for a number that is not finite.
Result<std::string> canonicalJson(const nlohmann::json& value);

// ECMAScript Number::toString for a finite double ("1e+21", "1e-7", "0" for -0).
std::string ecmaNumber(double value);

// Lower-case hex SHA-256 of the canonical text of `bundle`.
Result<std::string> bundleHash(const nlohmann::json& bundle);

std::string sha256Hex(const std::string& bytes);

}  // namespace lumora::verse
