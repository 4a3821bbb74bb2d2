#pragma once
// Unicode white space (the White_Space property) for UTF-8 text.
#include <string>
#include <string_view>

namespace lumora {

bool isUnicodeWhiteSpace(char32_t c);

// Drops every white-space character, wherever it is.
std::string removeWhiteSpace(std::string_view utf8);

// Drops white space at both ends only.
std::string trimWhiteSpace(std::string_view utf8);

}  // namespace lumora
