#pragma once
// Small text rules shared by the .verse reader and the extractor. Lengths are
// counted in UTF-16 code units, as the UI layer counts them, so both sides
// accept and refuse the same files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumora::verse {

// Decodes the code point at `i` and advances `i`; U+FFFD for a bad sequence.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i);
void appendUtf8(std::string& out, std::uint32_t cp);

std::size_t utf16Length(std::string_view s);
// At most `units` UTF-16 code units of `s`, never splitting a character.
std::string utf16Prefix(std::string_view s, std::size_t units);

bool isJsWhitespace(std::uint32_t cp);
// String.prototype.trim.
std::string jsTrim(std::string_view s);
// U+0000..U+001F and U+007F.
bool hasControl(std::string_view s);

// Deepest bracket nesting of a JSON text, counted without parsing and
// stopping past `limit`, so hostile nesting is refused before a parser sees it.
int jsonDepth(std::string_view text, int limit);

}  // namespace lumora::verse
