/*
 * Opens a path below a folder descriptor while refusing symbolic links. openBeneath first asks the
 * kernel to resolve the whole path in one call; if that call is unavailable, walk opens the
 * folders one by one, each relative to the descriptor before it. The shared flag remembers a
 * kernel without the call, so later opens go straight to the walk. Failures travel as errno values
 * inside Opened. The walk does not look for ".." itself and relies on the caller to keep such
 * parts out.
 */
#include "platform/beneath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

#if defined(__linux__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define LUMORA_HAS_OPENAT2 1
#endif

namespace lumora {

void Fd::reset() {
    if (fd_ >= 0) close(std::exchange(fd_, -1));
}

// "c" without a slash gives an empty folder part and "c". Both views point into the caller's
// string and are valid only while it lives.
std::pair<std::string_view, std::string_view> splitLast(std::string_view relative) {
    const auto slash = relative.rfind('/');
    if (slash == std::string_view::npos) return {std::string_view{}, relative};
    return {relative.substr(0, slash), relative.substr(slash + 1)};
}

namespace {

Opened failed(int error) {
    return Opened{Fd(), error};
}

// A call interrupted by a signal is repeated. Close-on-exec is added to every open, so the
// descriptor does not leak into programs started later.
Opened openAt(int dirFd, const std::string& name, int flags, mode_t mode) {
    int fd;
    do {
        fd = openat(dirFd, name.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd < 0 ? failed(errno) : Opened{Fd(fd), 0};
}

// Only used to explain an open that has already failed, so a change to the entry in between can
// alter the error code but never open anything.
bool isLinkAt(int dirFd, const std::string& name) {
    struct stat st {};
    return fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// For "a/b/c" this opens a and b as folders and then c with the caller's flags, each relative to
// the one before.
Opened walk(int dirFd, std::string_view relative, int flags, mode_t mode) {
    if (relative.empty()) return openAt(dirFd, ".", flags, mode);
    // current owns the folder reached so far; at is its number or, at the start, the caller's
    // dirFd, which is not closed here.
    Fd current;
    int at = dirFd;
    for (;;) {
        const auto slash = relative.find('/');
        const std::string part(relative.substr(0, slash));
        if (slash == std::string_view::npos) {
            Opened last = openAt(at, part, flags | O_NOFOLLOW, mode);
            // O_DIRECTORY turns a link into ENOTDIR, and with O_PATH
            // O_NOFOLLOW hands out the link itself: both are a link refused.
            if (!last && last.error == ENOTDIR && isLinkAt(at, part)) return failed(ELOOP);
            struct stat st {};
            if (last && (flags & O_PATH) && fstat(last.fd.get(), &st) == 0 && S_ISLNK(st.st_mode)) return failed(ELOOP);
            return last;
        }
        // O_PATH needs no read permission on the folder. With O_NOFOLLOW it returns a link itself
        // instead of failing, hence the type checks below.
        Opened next = openAt(at, part, O_PATH | O_NOFOLLOW, 0);
        if (!next) return next;
        struct stat st {};
        // Asks the open descriptor, not the name, so swapping the entry now cannot change the
        // answer.
        if (fstat(next.fd.get(), &st) != 0) return failed(errno);
        if (S_ISLNK(st.st_mode)) return failed(ELOOP);
        if (!S_ISDIR(st.st_mode)) return failed(ENOTDIR);
        // Closes the previous folder, which is no longer needed because the next one is already
        // open.
        current = std::move(next.fd);
        at = current.get();
        relative.remove_prefix(slash + 1);
    }
}

#ifdef LUMORA_HAS_OPENAT2
// Cleared once the kernel (or a sandbox filter) turns openat2 down.
std::atomic<bool> kernelResolves{true};

Opened resolveInKernel(int dirFd, std::string_view relative, int flags, mode_t mode, bool& unavailable) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    // openat2 rejects a mode given without a creating flag, where openat ignores it.
    how.mode = (flags & (O_CREAT | O_TMPFILE)) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const std::string path = relative.empty() ? std::string(".") : std::string(relative);
    long fd;
    do {
        fd = syscall(SYS_openat2, dirFd, path.c_str(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    // These two errors may mean that the call itself is missing or filtered, so the caller tries
    // the walk; any other result is final.
    if (fd < 0 && (errno == ENOSYS || errno == EPERM)) {
        unavailable = true;
        return failed(errno);
    }
    return fd < 0 ? failed(errno) : Opened{Fd(static_cast<int>(fd)), 0};
}
#endif

}  // namespace

Opened openBeneath(int dirFd, std::string_view relative, int flags, mode_t mode, Resolve resolve) {
#ifdef LUMORA_HAS_OPENAT2
    // Relaxed order is enough because the flag guards no other data; a stale true costs one more
    // refused call.
    if (resolve == Resolve::Kernel && kernelResolves.load(std::memory_order_relaxed)) {
        bool unavailable = false;
        Opened opened = resolveInKernel(dirFd, relative, flags, mode, unavailable);
        if (!unavailable) return opened;
        // EPERM may also be the file's own answer; the walk gives it again then.
        if (opened.error == ENOSYS) kernelResolves.store(false, std::memory_order_relaxed);
    }
#else
    (void)resolve;
#endif
    return walk(dirFd, relative, flags, mode);
}

}  // namespace lumora
