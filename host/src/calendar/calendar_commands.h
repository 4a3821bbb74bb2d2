#pragma once
// The four calendar feed commands. The address lives only in the keychain;
// it is never logged and never part of an answer or error text.
#include <memory>
#include <vector>

#include "bridge/command.h"
#include "calendar/feed_keychain.h"
#include "platform/https_client.h"

namespace lumora {

inline constexpr const char* kFeedKeychainService = "com.quillfern.lumora.calendar";
inline constexpr const char* kFeedKeychainAccount = "feed-url";

// `http` carries the deadline (and, in tests only, an extra CA file).
std::vector<Command> calendarCommands(std::shared_ptr<FeedKeychain> keychain,
                                      HttpsOptions http = {});

}  // namespace lumora
