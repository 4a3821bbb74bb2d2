/*
 * Walks UTF-8 text one code point at a time to measure, cut and trim it in the units JavaScript
 * uses. The length, prefix and trim functions loop on nextCodePoint, which moves its index on by
 * at least one byte per call, so those loops end. hasControl and jsonDepth scan raw bytes instead,
 * which works because the bytes they look for are ASCII and do not occur inside a multi-byte UTF-8
 * sequence.
 */
#include "verse/text.h"

namespace lumora::verse {

// The index must be below s.size(), since the first byte is read without a check.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    std::uint32_t cp = b;
    if (b < 0x80) {
        ++i;
        return cp;
    }
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up the rest and counts as one U+FFFD.
    if (i + len > s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        // The byte that breaks the sequence is left for the next call, so C3 41 gives U+FFFD and
        // then "A".
        if ((c & 0xC0) != 0x80) {
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return cp > 0x10FFFF ? 0xFFFD : cp;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    // A code point from 0x10000 up is a surrogate pair in UTF-16, so "a" followed by U+1F600
    // counts 3.
    for (std::size_t i = 0; i < s.size();) n += nextCodePoint(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string utf16Prefix(std::string_view s, std::size_t units) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t next = i;
        const std::size_t w = nextCodePoint(s, next) >= 0x10000 ? 2 : 1;
        // A pair that would overshoot is left out whole: U+1F600 with one unit allowed gives an
        // empty string.
        if (n + w > units) break;
        n += w;
        i = next;
    }
    return std::string(s.substr(0, i));
}

bool isJsWhitespace(std::uint32_t cp) {
    switch (cp) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
        case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
        case 0x205F: case 0x3000: case 0xFEFF:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

std::string jsTrim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t next = begin;
        if (!isJsWhitespace(nextCodePoint(s, next))) break;
        begin = next;
    }
    std::size_t end = begin;
    // The end moves past each character that is not whitespace, so inner spaces stay. Text of
    // whitespace alone leaves end equal to begin.
    for (std::size_t i = begin; i < s.size();) {
        if (!isJsWhitespace(nextCodePoint(s, i))) end = i;
    }
    return std::string(s.substr(begin, end - begin));
}

bool hasControl(std::string_view s) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return false;
}

int jsonDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The escaped character is jumped over, so \" does not close the string and brackets
            // after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) {
                deepest = depth;
                // Stopping here returns limit + 1, which is why callers test for a result greater
                // than the limit.
                if (deepest > limit) return deepest;
            }
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace lumora::verse
