/*
 * Writes a JSON value as canonical text and hashes that text. append walks the value recursively
 * into one output string, sending numbers through ecmaNumber and both strings and member names
 * through appendString; bundleHash then passes the result to sha256Hex. Each byte matters, since a
 * different member order, escape or number form gives a different hash. An error anywhere in the
 * tree ends the walk and no text is returned.
 */
#include "verse/bundle_hash.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora::verse {
namespace {

using Json = nlohmann::json;

// UTF-16 code units of a UTF-8 key; the parser has already rejected invalid UTF-8.
std::u16string utf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = b;
        std::size_t len = 1;
        // The lead byte gives the length and its payload bits; each following byte adds six. C3 A9
        // starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
        if (b >= 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            len = 2;
        }
        for (std::size_t k = 1; k < len && i + k < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += len;
        // Code points past the 16-bit range become a surrogate pair: 0x1F600 less 0x10000 is
        // 0xF600, which gives D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void appendString(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        // Unsigned, because a signed char would put the bytes of non-ASCII text below 0x20 and
        // escape them. Those bytes are copied as they are.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

Status append(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: out += "null"; return okStatus();
        case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return okStatus();
        // Integers are numbers like any other in the UI layer: doubles.
        case Json::value_t::number_integer:
            // Integers above 2^53 may round here: 9007199254740993 is written as 9007199254740992.
            out += ecmaNumber(static_cast<double>(value.get<std::int64_t>()));
            return okStatus();
        case Json::value_t::number_unsigned:
            out += ecmaNumber(static_cast<double>(value.get<std::uint64_t>()));
            return okStatus();
        case Json::value_t::number_float: {
            const double d = value.get<double>();
            if (!std::isfinite(d)) return fail("a number is not finite");
            out += ecmaNumber(d);
            return okStatus();
        }
        case Json::value_t::string: appendString(out, value.get_ref<const std::string&>()); return okStatus();
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                if (auto st = append(out, item); !st) return st;
            }
            out += ']';
            return okStatus();
        }
        case Json::value_t::object: {
            // Pairs each UTF-16 sort key with a pointer to its member, so no values are copied.
            // The UTF-8 order of names is not enough: U+FF5E sorts before U+1F600 as UTF-8 bytes,
            // but after it as code units, since D83D is less than FF5E.
            std::vector<std::pair<std::u16string, const Json::object_t::value_type*>> members;
            members.reserve(value.size());
            for (const auto& member : value.get_ref<const Json::object_t&>()) {
                members.emplace_back(utf16(member.first), &member);
            }
            std::sort(members.begin(), members.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            out += '{';
            bool first = true;
            for (const auto& [key, member] : members) {
                if (!first) out += ',';
                first = false;
                appendString(out, member->first);
                out += ':';
                if (auto st = append(out, member->second); !st) return st;
            }
            out += '}';
            return okStatus();
        }
        // Reached for binary and discarded values.
        default: return fail("a value has no JSON form");
    }
}

}  // namespace

// Expects a finite value; append refuses others before calling. With k digits and the decimal
// point after the n-th, the branches below choose between plain and exponent form.
std::string ecmaNumber(double value) {
    if (value == 0) return "0";  // also -0
    std::string sign = value < 0 ? "-" : "";
    char buf[64];
    // Shortest round-trip digits, then laid out the way ECMAScript does.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const auto e = sci.find('e');
    std::string digits;
    // Keeps the digits without the point: 125 arrives as "1.25e+02" and gives "125", exp 2, k = 3
    // and n = 3.
    for (char c : sci.substr(0, e)) {
        if (c != '.') digits += c;
    }
    const int exp = std::stoi(sci.substr(e + 1));
    const int k = static_cast<int>(digits.size());
    const int n = exp + 1;
    std::string out;
    // Whole numbers are padded with zeros: 1e20 has k = 1 and n = 21, so 20 zeros follow. 1e21 has
    // n = 22 and falls through to the exponent form.
    if (k <= n && n <= 21) {
        out = digits + std::string(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 1234.5 has digits "12345" and n = 4.
        out = digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions: 0.000001 has n = -5, so five zeros precede the 1. 1e-7 has n = -6 and
        // takes the exponent form.
        out = "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        out = digits.substr(0, 1);
        if (k > 1) out += "." + digits.substr(1);
        // std::to_string gives the exponent without padding, so "1e-07" from to_chars ends as
        // "1e-7".
        out += (n - 1 >= 0 ? "e+" : "e-") + std::to_string(std::abs(n - 1));
    }
    return sign + out;
}

Result<std::string> canonicalJson(const Json& value) {
    std::string out;
    if (auto st = append(out, value); !st) return fail(st.error());
    return out;
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(sizeof digest * 2);
    for (unsigned char b : digest) {
        // High half first, so the 32 digest bytes become 64 characters in reading order.
        out += hex[b >> 4];
        out += hex[b & 0x0F];
    }
    return out;
}

Result<std::string> bundleHash(const Json& bundle) {
    auto text = canonicalJson(bundle);
    if (!text) return fail(text.error());
    return sha256Hex(text.value());
}

}  // namespace lumora::verse
