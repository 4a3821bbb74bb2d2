#pragma once
// `open_url`: web and mail links only, handed to the system opener as typed.
#include <string_view>

#include "bridge/command.h"
#include "platform/opener.h"

namespace lumora {

inline constexpr const char* kOnlyWebAndMailLinks = "only http(s) and mailto links can be opened";

bool isOpenableUrl(std::string_view url);

Command openUrlCommand(Opener opener = openWithSystem);

}  // namespace lumora
