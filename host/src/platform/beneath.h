#pragma once
// Opening files below a folder descriptor without following any symbolic
// link, so an entry swapped for a link after a check cannot lead elsewhere.
// Linux resolves the whole path in the kernel (openat2 with RESOLVE_BENEATH
// and RESOLVE_NO_SYMLINKS); where that call is missing or filtered, the
// path is walked one component at a time with O_NOFOLLOW.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>

namespace lumora {

// An owned file descriptor.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

// A descriptor, or the errno value of the failure.
struct Opened {
    Fd fd;
    int error = 0;
    explicit operator bool() const { return static_cast<bool>(fd); }
};

enum class Resolve {
    Kernel,         // openat2 when the kernel has it, else the walk
    ComponentWalk,  // always the walk (tests use it to cover the fallback)
};

// Opens `relative` below the folder `dirFd`. `relative` is components
// joined by "/" with no empty, "." or ".." part; "" opens the folder itself.
// A symbolic link anywhere on the way, the last component included, fails
// with ELOOP (or ENOTDIR where a folder was needed).
Opened openBeneath(int dirFd, std::string_view relative, int flags, mode_t mode = 0, Resolve resolve = Resolve::Kernel);

// The folder part and the last component of `relative` ("a/b/c" -> "a/b", "c").
std::pair<std::string_view, std::string_view> splitLast(std::string_view relative);

}  // namespace lumora
