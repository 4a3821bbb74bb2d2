/*
 * Reads and writes files through plain descriptors, with GLib doing the replacing write.
 * readWholeFile opens the path and leaves the loop to readAll, just as an appending writeWholeFile
 * leaves it to writeAll. Both loops work on a descriptor they neither open nor close.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <glib.h>

#include "platform/beneath.h"
#include "platform/gobject_ptr.h"

namespace lumora {

std::string osErrorText(int errorNumber) { return g_strerror(errorNumber); }

Result<std::string> readWholeFile(const std::string& path) {
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return fail(osErrorText(errno));
    return readAll(fd.get());
}

Result<std::string> readAll(int fd) {
    struct stat st{};
    if (fstat(fd, &st) != 0) return fail(osErrorText(errno));
    if (S_ISDIR(st.st_mode)) return fail(osErrorText(EISDIR));
    std::string data;
    // The size is only a hint for the allocation. Files under /proc report 0 and a file can grow
    // meanwhile, so the loop runs until read returns 0.
    if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(osErrorText(errno));
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

Status writeAll(int fd, std::string_view data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            return fail(osErrorText(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    return okStatus();
}

Status writeWholeFile(const std::string& path, std::string_view data, bool append) {
    if (!append) {
        GError* raw = nullptr;
        if (!g_file_set_contents_full(path.c_str(), data.data(), static_cast<gssize>(data.size()),
                                      G_FILE_SET_CONTENTS_CONSISTENT, 0666, &raw)) {
            GErrorPtr error(raw);
            return fail(error ? error->message : "the file could not be written");
        }
        return okStatus();
    }
    // Appending writes to the file in place, so a failure midway leaves the bytes already written.
    // The umask narrows 0666 for a new file.
    Fd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (fd.get() < 0) return fail(osErrorText(errno));
    return writeAll(fd.get(), data);
}

}  // namespace lumora
