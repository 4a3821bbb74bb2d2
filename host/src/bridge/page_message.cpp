/*
 * Turns a page's raw text into a JSON value, then admits just an object that carries the window's
 * token. Depth is measured on the text before parsing, so too deep a value is never built. Excess
 * depth and a parse error both give null, which acceptPageMessage refuses as a non-object.
 */
#include "bridge/page_message.h"

#include <algorithm>

namespace lumora {
namespace {

// Compares without an early exit, so timing says nothing about the token.
bool sameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

// The deepest nesting of arrays and objects in JSON text, brackets inside
// strings not counted.
int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash shields one character, so an escaped quote does not end the string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For [{"a":[1]}] depth climbs to 3 and returns to 0; deepest stays 3.
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Json parsePageMessage(std::string_view text) {
    if (nestingDepth(text) > kMaxMessageDepth) return Json();
    Json message = Json::parse(text, nullptr, false);
    return message.is_discarded() ? Json() : message;
}

Result<Json> acceptPageMessage(Json message, std::string_view token) {
    const Error refused = fail("refused: the message did not come through Lumora's bridge");
    // Without the empty check, an empty "token" from the page would match a window that has none.
    if (!message.is_object() || token.empty()) return refused;
    auto it = message.find("token");
    if (it == message.end() || !it->is_string() || !sameSecret(it->get_ref<const std::string&>(), token))
        return refused;
    message.erase(it);
    return message;
}

}  // namespace lumora
