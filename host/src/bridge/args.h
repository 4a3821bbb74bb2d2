#pragma once
// Typed access to a command's argument object; wrong or missing members give
// a plain-text error instead of an exception.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/command.h"

namespace lumora {

Result<std::string> requireText(const Json& args, const char* name);
// The same text without a copy; valid while `args` lives unchanged.
Result<std::string_view> requireTextView(const Json& args, const char* name);
Result<std::optional<std::string>> optionalText(const Json& args, const char* name);
Result<bool> flag(const Json& args, const char* name, bool fallback);
Result<std::optional<std::int64_t>> optionalInteger(const Json& args, const char* name);

}  // namespace lumora
