#pragma once
// Random bytes from the kernel, as lower-case hex. A failing source is an
// error, never a loop that waits for ever or a weaker stand-in.
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "bridge/result.h"

namespace lumora {

// getrandom(2)'s shape, so tests can stand in a failing source.
using RandomSource = ssize_t (*)(void* buffer, std::size_t length, unsigned int flags);

Result<std::string> randomHex(std::size_t bytes);
Result<std::string> randomHex(std::size_t bytes, RandomSource source);

}  // namespace lumora
