/*
 * Builds file and folder names from free text. safeName() goes through the code points, turns
 * blanks and separators into single spaces, drops invisible characters and limits the length.
 * NameSet::claim() then numbers a name whose lower-case form was already handed out; it does not
 * filter characters itself and relies on safeName() for that.
 */
#include "verse/safe_names.h"

#include <cctype>

#include "verse/text.h"

namespace lumora::verse {
namespace {

bool isInvisible(std::uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF || cp == 0xFFFD;
}

bool isSeparatorLike(std::uint32_t cp) {
    switch (cp) {
        case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
            return true;
        default:
            return false;
    }
}

// Dots and blanks are not allowed at either end: no "..", no hidden files.
std::string trimEnds(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '.')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '.')) --e;
    return s.substr(b, e - b);
}

// At most `bytes` bytes of UTF-8, never splitting a character.
std::string clip(const std::string& s, std::size_t bytes) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t next = i;
        nextCodePoint(s, next);
        if (next > bytes) break;
        i = next;
    }
    return s.substr(0, i);
}

std::string foldCase(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string safeName(std::string_view text, std::string_view fallback) {
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = nextCodePoint(text, i);
        // Tested before isInvisible(), which also matches tab and newline and would drop them,
        // running two words together. The blank is written only before the next kept character, so
        // "a/ b" gives "a b".
        if (isJsWhitespace(cp) || isSeparatorLike(cp) || cp == '\t' || cp == '\n' || cp == '\r') {
            blank = true;
            continue;
        }
        if (isInvisible(cp)) continue;
        if (blank && !out.empty()) out += ' ';
        blank = false;
        appendUtf8(out, cp);
    }
    // Clipping can leave a blank or a dot at the new end, hence the second trim. The fallback is
    // returned as given, so it must already be a usable name.
    out = trimEnds(clip(trimEnds(out), kMaxNameBytes));
    return out.empty() ? std::string(fallback) : out;
}

std::string NameSet::claim(const std::string& name) {
    if (taken_.insert(foldCase(name)).second) return name;
    for (int n = 2;; ++n) {
        // The number counts toward the limit: " (2)" takes 4 bytes and leaves 76 for the name.
        // Results are recorded as well, so claiming "Plan (2)" after it was handed out gives "Plan
        // (2) (2)".
        const std::string suffix = " (" + std::to_string(n) + ")";
        const std::string candidate = trimEnds(clip(name, kMaxNameBytes - suffix.size())) + suffix;
        if (taken_.insert(foldCase(candidate)).second) return candidate;
    }
}

}  // namespace lumora::verse
