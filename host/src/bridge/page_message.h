#pragma once
// The first gate of everything a page posts to the bridge handler. Pages are
// not trusted: any JSON value may arrive, so every field is type-checked
// here before anything else reads it.
#include <string_view>

#include "bridge/command.h"

namespace lumora {

// The page's JSON text as a value; text that does not parse becomes null.
Json parsePageMessage(std::string_view text);

// The message without its token, when it is an object whose "token" is this
// window's token as text; otherwise the refusal the page is answered with.
Result<Json> acceptPageMessage(Json message, std::string_view token);

}  // namespace lumora
