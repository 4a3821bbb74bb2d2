#pragma once
// Turns a calendar address as typed or pasted into the one https form we
// store and fetch, or the message that tells the user what is wrong.
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora {

Result<std::string> normaliseFeedAddress(std::string_view typed);

}  // namespace lumora
