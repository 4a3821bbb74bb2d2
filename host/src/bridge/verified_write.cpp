#include "bridge/verified_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/beneath.h"
#include "platform/file_io.h"
#include "platform/random_bytes.h"

namespace lumora {
namespace {

// Names need not be secret, only unused: every create is exclusive, so
// without random bytes a process-wide count still gives a fresh name.
std::string hiddenName(const char* prefix) {
    if (auto random = randomHex(8)) return prefix + random.value();
    static std::atomic<unsigned long> count{0};
    return prefix + std::to_string(::getpid()) + "-" + std::to_string(++count);
}

Error osFailure(int error) {
    return fail(osErrorText(error));
}

constexpr std::size_t kReadBackPiece = std::size_t{1} << 20;

// Reads `name` afresh by name, so the bytes come from what the folder holds;
// a piece at a time, so a large file is never held a second time.
Status readsBackAs(int folder, const std::string& name, std::string_view data, ReadBack stage,
                   const ReadBackTamper& tamper) {
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return osFailure(errno);
    Fd file(fd);
    std::string piece;
    std::size_t offset = 0;
    for (;;) {
        piece.resize(kReadBackPiece);
        const ssize_t n = read(file.get(), piece.data(), piece.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return osFailure(errno);
        }
        if (n == 0) break;
        piece.resize(static_cast<std::size_t>(n));
        if (tamper) tamper(stage, piece);
        if (piece.size() > data.size() - offset || data.compare(offset, piece.size(), piece) != 0)
            return fail(kNotReadBack);
        offset += piece.size();
    }
    if (offset != data.size()) return fail(kNotReadBack);
    return okStatus();
}

// The rename lives in the folder: sync it too, or a crash can undo it. The
// descriptor may be path-only, which cannot be synced: reopen it.
Status syncFolder(int folder) {
    const int dir = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return okStatus();
    Fd synced(dir);
    if (fsync(synced.get()) != 0 && errno == EIO) return osFailure(errno);
    return okStatus();
}

// A second name for the earlier file, so it can be put back; empty when
// there is no earlier regular file (or the file system cannot link).
std::string keepEarlier(int folder, const std::string& name) {
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return {};
    const std::string kept = hiddenName(".lum-keep-");
    return linkat(folder, name.c_str(), folder, kept.c_str(), 0) == 0 ? kept : std::string{};
}

Status stage(int folder, const std::string& temporary, std::string_view data, const ReadBackTamper& tamper) {
    const int fd = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return osFailure(errno);
    Fd file(fd);
    Status written = writeAll(file.get(), data);
    if (written && fsync(file.get()) != 0) written = osFailure(errno);
    file.reset();
    if (!written) return written;
    return readsBackAs(folder, temporary, data, ReadBack::Staged, tamper);
}

}  // namespace

Status replaceFileVerified(int folder, const std::string& name, std::string_view data, const ReadBackTamper& tamper) {
    const std::string temporary = hiddenName(".lum-write-");
    if (Status staged = stage(folder, temporary, data, tamper); !staged) {
        unlinkat(folder, temporary.c_str(), 0);
        return staged;
    }
    const std::string kept = keepEarlier(folder, name);
    auto forgetKept = [&] {
        if (!kept.empty()) unlinkat(folder, kept.c_str(), 0);
    };
    // The rename replaces a link in the way, it does not write through it.
    if (renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        const Error failed = osFailure(errno);
        unlinkat(folder, temporary.c_str(), 0);
        forgetKept();
        return failed;
    }
    Status replaced = syncFolder(folder);
    if (replaced) replaced = readsBackAs(folder, name, data, ReadBack::Replaced, tamper);
    if (replaced) {
        forgetKept();
        return replaced;
    }
    // Put the earlier file back; with none, a copy that did not read back is no copy.
    if (kept.empty()) {
        unlinkat(folder, name.c_str(), 0);
        return replaced;
    }
    if (renameat(folder, kept.c_str(), folder, name.c_str()) != 0)
        return fail(replaced.error() + "; the earlier file is kept beside it as " + kept);
    // The earlier file is back under its name; a failed sync here changes nothing we could report better.
    (void)syncFolder(folder);
    return replaced;
}

}  // namespace lumora
