/*
 * Tests code points for white space and strips them from UTF-8 text, either everywhere or at the
 * ends. Both string functions work on a repaired copy, since GLib's stepping functions expect
 * valid UTF-8.
 */
#include "platform/unicode_space.h"

#include <glib.h>

#include <memory>

namespace lumora {
namespace {

std::string validCopy(std::string_view text) {
    // g_utf8_make_valid puts U+FFFD in place of invalid bytes, so the output can differ from the
    // input even where no white space was.
    std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), g_free);
    return valid.get();
}

}  // namespace

bool isUnicodeWhiteSpace(char32_t c) {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85:
        case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string removeWhiteSpace(std::string_view utf8) {
    const std::string valid = validCopy(utf8);
    std::string out;
    for (const gchar* p = valid.c_str(); *p; p = g_utf8_next_char(p)) {
        if (isUnicodeWhiteSpace(g_utf8_get_char(p))) continue;
        out.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
    }
    return out;
}

std::string trimWhiteSpace(std::string_view utf8) {
    const std::string valid = validCopy(utf8);
    const gchar* begin = valid.c_str();
    const gchar* end = begin + valid.size();
    while (*begin && isUnicodeWhiteSpace(g_utf8_get_char(begin))) begin = g_utf8_next_char(begin);
    // Stops at begin, so text of white space alone gives an empty string.
    while (end > begin) {
        const gchar* last = g_utf8_find_prev_char(begin, end);
        if (!last || !isUnicodeWhiteSpace(g_utf8_get_char(last))) break;
        end = last;
    }
    return std::string(begin, end);
}

}  // namespace lumora
