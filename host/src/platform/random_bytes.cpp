/*
 * Draws the requested number of bytes from a source function, getrandom unless the caller passes
 * another, and spells them as hex. Short reads are joined up, and the result is either the full
 * length or an error.
 */
#include "platform/random_bytes.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace lumora {
namespace {

// Kernels without getrandom still have the device.
bool fillFromDevice(unsigned char* out, std::size_t length) {
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t n = ::read(fd, out + filled, length - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return filled == length;
}

}  // namespace

Result<std::string> randomHex(std::size_t bytes) {
    return randomHex(bytes, [](void* buffer, std::size_t length, unsigned int flags) {
        return ::getrandom(buffer, length, flags);
    });
}

Result<std::string> randomHex(std::size_t bytes, RandomSource source) {
    std::vector<unsigned char> raw(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
        // A source may hand over fewer bytes than asked, so the next round asks for the rest: 10
        // of 32 leaves 22.
        const ssize_t n = source(raw.data() + filled, bytes - filled, 0);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // The device fills all that is still missing, so filled need not be updated before leaving
        // the loop.
        if (n < 0 && errno == ENOSYS && fillFromDevice(raw.data() + filled, bytes - filled)) break;
        return fail(std::string("no random bytes: ") + (n < 0 ? std::strerror(errno) : "the source gave none"));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : raw) {
        // The high half comes first: 0x3f gives '3' and then 'f'.
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace lumora
