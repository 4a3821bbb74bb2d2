#pragma once
// The first gate of everything a page posts to the bridge handler. Pages are
// not trusted: any JSON value may arrive, so every field is type-checked
// here before anything else reads it.
#include <string_view>

#include "bridge/command.h"

namespace lumora {

// Deeper nesting than this is refused: nothing the UI sends comes close, and
// copying or printing a value recurses once per level.
inline constexpr int kMaxMessageDepth = 128;

// The page's JSON text as a value; text that does not parse, or nests deeper
// than kMaxMessageDepth, becomes null.
Json parsePageMessage(std::string_view text);

// The message without its token, when it is an object whose "token" is this
// window's token as text; otherwise the refusal the page is answered with.
Result<Json> acceptPageMessage(Json message, std::string_view token);

}  // namespace lumora
