#pragma once
// Downloads a calendar feed and decides whether what came back is one.
#include <string>

#include "bridge/result.h"
#include "platform/https_client.h"

namespace lumora {

inline constexpr std::size_t kFeedByteLimit = 10'485'760;

// What the HTTP exchange means for the user: the feed text or a message.
Result<std::string> feedTextFrom(const HttpsResponse& response);

// Blocking; callers run it off the main thread.
Result<std::string> fetchFeed(const std::string& address, HttpsOptions options = {});

}  // namespace lumora
