#pragma once
// The script injected at document start into the top frame of every window:
// it defines the bridge object the UI layer talks through.
#include <string>
#include <string_view>

#include "bridge/command.h"

namespace lumora {

// Name of the script message handler the bridge posts to.
inline constexpr std::string_view kMessageHandlerName = "lumora";

// `token` is the window's own secret: it stays inside the script's closure,
// so a message posted to the handler by anything else (a sub-frame, a page
// script going round the bridge object) is refused.
std::string bridgeScript(std::string_view token);

// A fresh random token (128 bits, hex), or why none could be made.
Result<std::string> newBridgeToken();

// The script that hands one host event to the page's listeners.
std::string eventDispatchScript(const std::string& event, const Json& payload);

// The text a command answer travels as: "j" + JSON, or "b" + base64 for
// binary values, which the bridge turns into a Uint8Array.
std::string encodeAnswer(const Json& value);

}  // namespace lumora
