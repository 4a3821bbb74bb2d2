/*
 * Carries out file operations below an allowed folder by way of descriptors instead of full paths.
 * An operation opens the anchor, then either the target itself or the folder holding it, and acts
 * relative to that descriptor. An empty relative path stands for the allowed folder itself, which
 * scopedWrite and scopedRemove refuse. System errors pass through osError, which must receive
 * errno before another call can change it. The recursive forms of making and removing accept a
 * state that is already as wanted.
 */
#include "bridge/scoped_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "bridge/verified_write.h"
#include "platform/file_io.h"

namespace lumora {
namespace {

Error osError(int error) {
    if (error == ELOOP || error == EXDEV) return fail(kThroughALink);
    return fail(osErrorText(error));
}

// A path-only descriptor is enough as a base for the *at calls and needs no read permission. A
// link at the anchor itself is followed; the ban on links starts below it.
Opened openAnchor(const ScopedPath& at) {
    const int fd = open(at.anchor.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? Opened{Fd(), errno} : Opened{Fd(fd), 0};
}

// The folder that holds the last component, opened beneath the anchor.
struct Parent {
    Opened folder;
    std::string name;
};

// The last component stays unopened, so callers can examine, create, replace or remove the name
// itself, even when it is a link.
Parent openParent(int anchor, std::string_view relative, Resolve resolve) {
    const auto [folder, name] = splitLast(relative);
    return {openBeneath(anchor, folder, O_PATH | O_DIRECTORY, 0, resolve), std::string(name)};
}

// ENOTDIR counts as missing too: when a plain file stands where a folder was expected, nothing can
// exist below it.
bool missing(int error) {
    return error == ENOENT || error == ENOTDIR;
}

// The given descriptor may be path-only, which cannot be listed; reopening "." yields a readable
// one. The names are sorted because readdir promises no order.
Result<std::vector<std::string>> namesIn(int dirFd) {
    // fdopendir takes the descriptor over; give it its own.
    const int own = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0) return osError(errno);
    DIR* dir = fdopendir(own);
    if (!dir) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        close(own);
        return osError(error);
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure. Clearing errno before the loop lets the
    // check after it tell the two apart.
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    const int error = errno;
    closedir(dir);
    if (error != 0) return osError(error);
    std::sort(names.begin(), names.end());
    return names;
}

// Removes `name` in `parent` and, for a folder, everything below it; links
// are removed as links, never followed.
Status removeTree(int parent, const std::string& name) {
    struct stat st {};
    if (fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return osError(errno);
    if (!S_ISDIR(st.st_mode)) {
        if (unlinkat(parent, name.c_str(), 0) != 0) return osError(errno);
        return okStatus();
    }
    // The name may have become a link since the stat above, so the folder is opened without
    // following links and its children are removed through this descriptor.
    Opened folder = openBeneath(parent, name, O_PATH | O_DIRECTORY, 0, Resolve::ComponentWalk);
    if (!folder) return osError(folder.error);
    auto names = namesIn(folder.fd.get());
    if (!names) return Error{names.error()};
    // The first failure ends the walk; whatever was removed before it stays removed.
    for (const std::string& child : names.value()) {
        if (auto removed = removeTree(folder.fd.get(), child); !removed) return removed;
    }
    // A folder can be removed only when empty, hence children first. An entry added meanwhile
    // makes this fail instead of being lost.
    if (unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) return osError(errno);
    return okStatus();
}

}  // namespace

Result<bool> scopedExists(const ScopedPath& at, Resolve resolve) {
    Opened anchor = openAnchor(at);
    // An allowed folder that does not exist yet answers false, not an error.
    if (!anchor) return missing(anchor.error) ? Result<bool>(false) : Result<bool>(osError(anchor.error));
    if (at.relative.empty()) return true;
    Parent parent = openParent(anchor.fd.get(), at.relative, resolve);
    if (!parent.folder)
        return missing(parent.folder.error) ? Result<bool>(false) : Result<bool>(osError(parent.folder.error));
    struct stat st {};
    // The link itself is examined, so a dangling link counts as existing.
    if (fstatat(parent.folder.fd.get(), parent.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
    return missing(errno) ? Result<bool>(false) : Result<bool>(osError(errno));
}

Status scopedMakeFolder(const ScopedPath& at, bool recursive, Resolve resolve) {
    if (at.relative.empty() || recursive) {
        // The allowed folder itself is ours (or the user's pick) to create.
        const int made = recursive ? g_mkdir_with_parents(at.anchor.c_str(), 0777) : g_mkdir(at.anchor.c_str(), 0777);
        if (made != 0 && (!recursive || errno != EEXIST)) return osError(errno);
        if (at.relative.empty()) return okStatus();
    }
    Opened anchor = openAnchor(at);
    if (!anchor) return osError(anchor.error);
    if (!recursive) {
        Parent parent = openParent(anchor.fd.get(), at.relative, resolve);
        if (!parent.folder) return osError(parent.folder.error);
        if (mkdirat(parent.folder.fd.get(), parent.name.c_str(), 0777) != 0) return osError(errno);
        return okStatus();
    }
    Fd current = std::move(anchor.fd);
    std::string_view rest = at.relative;
    // For "a/b/c", this makes and opens "a", then "b" inside it, then "c"; rest shrinks from "b/c"
    // to "c" to empty. Each step starts from the folder just opened, so a swap higher up cannot
    // redirect it.
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string part(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        // An existing name is accepted for now; if it is not a folder, the open below refuses it.
        if (mkdirat(current.get(), part.c_str(), 0777) != 0 && errno != EEXIST) return osError(errno);
        Opened next = openBeneath(current.get(), part, O_PATH | O_DIRECTORY, 0, resolve);
        if (!next) return osError(next.error);
        current = std::move(next.fd);
    }
    return okStatus();
}

Result<std::vector<FolderEntry>> scopedReadFolder(const ScopedPath& at, Resolve resolve) {
    Opened anchor = openAnchor(at);
    if (!anchor) return osError(anchor.error);
    Opened folder = openBeneath(anchor.fd.get(), at.relative, O_PATH | O_DIRECTORY, 0, resolve);
    if (!folder) return osError(folder.error);
    auto names = namesIn(folder.fd.get());
    if (!names) return Error{names.error()};
    std::vector<FolderEntry> entries;
    for (const std::string& name : names.value()) {
        FolderEntry entry;
        entry.name = name;
        struct stat st {};
        // An entry that vanished since the listing is still returned, with all three flags false,
        // as is a fifo or device.
        if (fstatat(folder.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.isFile = S_ISREG(st.st_mode);
            entry.isSymlink = S_ISLNK(st.st_mode);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

Result<std::string> scopedRead(const ScopedPath& at, Resolve resolve) {
    Opened anchor = openAnchor(at);
    if (!anchor) return osError(anchor.error);
    // O_NONBLOCK keeps the open from waiting on a fifo without a writer, so the type check below
    // is reached. O_NOCTTY keeps a terminal from becoming the process's controlling one.
    Opened file = openBeneath(anchor.fd.get(), at.relative, O_RDONLY | O_NOCTTY | O_NONBLOCK, 0, resolve);
    if (!file) return osError(file.error);
    struct stat st {};
    if (fstat(file.fd.get(), &st) != 0) return osError(errno);
    // A fifo or device would block or never end; only files and folders answer.
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return osError(EINVAL);
    return readAll(file.fd.get());
}

Status scopedWrite(const ScopedPath& at, std::string_view data, bool append, Resolve resolve) {
    if (at.relative.empty()) return osError(EISDIR);
    Opened anchor = openAnchor(at);
    if (!anchor) return osError(anchor.error);
    if (append) {
        // Appending works on the existing file in place, without the temporary copy and read-back
        // of a replacement. O_APPEND puts each write at the current end, even if another process
        // has extended the file.
        Opened file = openBeneath(anchor.fd.get(), at.relative, O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_NONBLOCK,
                                  0666, resolve);
        if (!file) return osError(file.error);
        struct stat st {};
        if (fstat(file.fd.get(), &st) != 0) return osError(errno);
        if (!S_ISREG(st.st_mode)) return osError(EINVAL);
        return writeAll(file.fd.get(), data);
    }
    Parent parent = openParent(anchor.fd.get(), at.relative, resolve);
    if (!parent.folder) return osError(parent.folder.error);
    // Replacement goes by name, so a link at that name is itself replaced and its target left
    // alone.
    return replaceFileVerified(parent.folder.fd.get(), parent.name, data);
}

Status scopedRemove(const ScopedPath& at, bool recursive, Resolve resolve) {
    if (at.relative.empty()) return fail("the folder Lumora was given cannot itself be removed");
    Opened anchor = openAnchor(at);
    // Recursive removal treats an absent target as done; the plain form reports it.
    if (!anchor) return recursive && missing(anchor.error) ? okStatus() : Status(osError(anchor.error));
    Parent parent = openParent(anchor.fd.get(), at.relative, resolve);
    if (!parent.folder)
        return recursive && missing(parent.folder.error) ? okStatus() : Status(osError(parent.folder.error));
    const int folder = parent.folder.fd.get();
    struct stat st {};
    if (fstatat(folder, parent.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return recursive && errno == ENOENT ? okStatus() : Status(osError(errno));
    if (recursive) return removeTree(folder, parent.name);
    // Without recursive, a folder goes only if it is empty; a link is not a folder here and is
    // unlinked itself.
    if (unlinkat(folder, parent.name.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) return osError(errno);
    return okStatus();
}

}  // namespace lumora
