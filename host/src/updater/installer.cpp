/*
 * Finds the folder the running program sits in and replaces it as a whole with an unpacked
 * release. The lookup resolves the process's own executable and refuses a folder that lacks the
 * marker or that dpkg lists. The install step tests the marker again, lets tar unpack into a
 * temporary sibling, examines the result and swaps the two folders last. Once the temporary folder
 * exists, every way out of the install step runs the cleanup.
 */
#include "updater/installer.h"


#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <gio/gio.h>

#include <cerrno>
#include <filesystem>
#include <memory>

namespace lumora {
namespace fs = std::filesystem;
namespace {

// Drops one GObject reference, so every return path releases the subprocess.
struct ObjectDeleter {
    void operator()(gpointer p) const { g_object_unref(p); }
};
// GBytes is not a GObject and needs its own unref call.
struct BytesDeleter {
    void operator()(GBytes* b) const { g_bytes_unref(b); }
};

// Used by both the lookup and the install step, so an unmarked folder gets the same message from
// either.
const Error kNotUpdatable =
    fail("This copy of Lumora was not installed from a release package and cannot update itself.");
const Error kPackageManaged =
    fail("This copy of Lumora was installed by the system's package manager. Install the update with it.");

// Unpacks into a folder that must already exist and reports tar's own error text on failure. With
// --no-same-owner the files belong to the user running the update, even when that is root, and not
// to the ids stored in the archive.
Status extract(std::string_view archive, const std::string& into) {
    GError* error = nullptr;
    // The archive travels over a pipe: the bytes tar reads are exactly the
    // bytes whose signature was checked.
    std::unique_ptr<GSubprocess, ObjectDeleter> tar(g_subprocess_new(
        static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE |
                                      G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                      G_SUBPROCESS_FLAGS_STDERR_PIPE),
        &error, "tar", "-xzf", "-", "--no-same-owner", "-C", into.c_str(), nullptr));
    if (!tar) {
        std::string m = error ? error->message : "tar could not be started";
        if (error) g_error_free(error);
        return fail(std::move(m));
    }
    std::unique_ptr<GBytes, BytesDeleter> input(g_bytes_new(archive.data(), archive.size()));
    GBytes* errBytes = nullptr;
    // Feeds the archive and collects the error output together, so neither side blocks on a full
    // pipe. A true result only means the exchange worked; tar's exit status is tested separately
    // below.
    const gboolean ran =
        g_subprocess_communicate(tar.get(), input.get(), nullptr, nullptr, &errBytes, &error);
    // Takes ownership before the first return, so the error output is freed on each path.
    std::unique_ptr<GBytes, BytesDeleter> errOut(errBytes);
    if (!ran) {
        std::string m = error ? error->message : "tar failed";
        if (error) g_error_free(error);
        return fail(std::move(m));
    }
    if (!g_subprocess_get_successful(tar.get())) {
        gsize size = 0;
        const char* data = errOut ? static_cast<const char*>(g_bytes_get_data(errOut.get(), &size))
                                  : nullptr;
        std::string m = data && size ? std::string(data, size) : "the update archive could not be unpacked";
        while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
        return fail(std::move(m));
    }
    return okStatus();
}

// The file type is tested too because a folder with search permission also passes access with
// X_OK.
bool isExecutableFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// After success the new tree is at `prefix` and the old one is at `fresh`, or already deleted, so
// the caller can clean up `fresh` either way.
Status swapFolders(const std::string& fresh, const std::string& prefix) {
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, prefix.c_str(), RENAME_EXCHANGE) == 0)
        return okStatus();
    // These three codes mean the exchange is not supported here. Any other error is reported with
    // both folders still in place.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return fail(g_strerror(errno));
    // No atomic exchange here: move the old tree aside, the new one in, and
    // put the old one back if the second step fails.
    const std::string aside = fresh + ".old";
    if (rename(prefix.c_str(), aside.c_str()) != 0) return fail(g_strerror(errno));
    if (rename(fresh.c_str(), prefix.c_str()) != 0) {
        // The roll-back rename can overwrite errno, so the cause of the failure is kept first.
        const int saved = errno;
        rename(aside.c_str(), prefix.c_str());
        return fail(g_strerror(saved));
    }
    // Puts the old tree where the exchange would have left it. If that fails it is deleted here,
    // since the caller does not know the ".old" name.
    if (rename(aside.c_str(), fresh.c_str()) != 0) {
        std::error_code ignored;
        fs::remove_all(aside, ignored);
    }
    return okStatus();
}

}  // namespace

// Works on the path text alone. Only a parent named exactly "bin" is stripped:
// "/opt/lumora/lumora" gives {"/opt/lumora", "lumora"}.
InstallTarget installTargetFor(std::string_view executablePath) {
    const fs::path exe(executablePath);
    const fs::path dir = exe.parent_path();
    if (dir.filename() == "bin")
        return {dir.parent_path().string(), (fs::path("bin") / exe.filename()).string()};
    return {dir.string(), exe.filename().string()};
}

Result<InstallTarget> installTargetOfThisProcess() {
    std::error_code ec;
    // This link names the real file, however the program was started: through a symlink, a
    // relative path or PATH.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fail(ec.message());
    InstallTarget target = installTargetFor(exe.string());
    if (!fs::is_regular_file(fs::path(target.prefix) / kInstallMarker, ec)) return kNotUpdatable;
    // Comes after the marker test, so no dpkg-query process is started for a folder that is
    // refused anyway.
    if (ownedByPackageManager(target.prefix, dpkgOwns)) return kPackageManaged;
    return target;
}

bool ownedByPackageManager(const std::string& prefix, const std::function<bool(const std::string& path)>& packageOwns) {
    // The answer is compared as text, so the path is put in its plain form first: "/opt/./lumora"
    // becomes "/opt/lumora".
    return packageOwns((fs::path(prefix) / kInstallMarker).lexically_normal().string());
}

bool dpkgOwns(const std::string& path) {
    // dpkg-query reads its argument as a pattern: only a plain absolute path
    // is asked, and only an answer naming exactly that path counts.
    if (path.empty() || path[0] != '/' || path.find_first_of("*?[]\\\n") != std::string::npos) return false;
    // Arguments, not a shell line: the path is never interpreted by a shell.
    const char* argv[] = {"dpkg-query", "--search", "--", path.c_str(), nullptr};
    gchar* out = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const gboolean ran = g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr,
                                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                                      nullptr, &out, nullptr, &status, &error);
    if (!ran) {
        g_error_free(error);
        return false;
    }
    const std::string answer = out ? out : "";
    g_free(out);
    // dpkg-query exits with an error status when no package matches, which counts as not owned.
    if (!g_spawn_check_wait_status(status, nullptr)) return false;
    // Lines read "package[, package]: /the/path".
    const std::string tail = ": " + path;
    std::size_t start = 0;
    while (start < answer.size()) {
        std::size_t end = answer.find('\n', start);
        if (end == std::string::npos) end = answer.size();
        const std::string_view line(answer.data() + start, end - start);
        // The tail starts with ": ", so the whole path must match: for "/opt/a", "pkg: /opt/a"
        // counts, while "pkg: /srv/opt/a" and "pkg: /opt/a/b" do not. The length test demands a
        // package name in front.
        if (line.size() > tail.size() && line.ends_with(tail)) return true;
        start = end + 1;
    }
    return false;
}

Status installArchive(std::string_view archive, const InstallTarget& target) {
    const fs::path prefix(target.prefix);
    std::error_code ec;
    // The folder may have changed since the target was looked up, so the marker is tested before
    // anything is written.
    if (!fs::is_regular_file(prefix / kInstallMarker, ec)) return kNotUpdatable;

    // A sibling, so the final rename stays on one file system.
    std::string templ = (prefix.parent_path() / ("." + prefix.filename().string() + ".update-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `templ` holds the real name only after this call. For
    // "/opt/lumora" that is "/opt/.lumora.update-" and six characters.
    if (!mkdtemp(templ.data())) return fail(g_strerror(errno));
    const std::string fresh = templ;
    // Ignores its own errors, so a leftover folder never changes the result reported to the
    // caller.
    auto cleanup = [&fresh] {
        std::error_code ignored;
        fs::remove_all(fresh, ignored);
    };

    if (auto unpacked = extract(archive, fresh); !unpacked) {
        cleanup();
        return unpacked;
    }
    // The new tree needs the marker as well, or the next update would refuse it. The executable
    // must sit at the same relative path as the running one.
    if (!fs::is_regular_file(fs::path(fresh) / kInstallMarker, ec) ||
        !isExecutableFile(fs::path(fresh) / target.executable)) {
        cleanup();
        return fail("The update archive does not contain a complete application.");
    }
    // mkdtemp made it 0700; an install folder is normally readable by all.
    fs::permissions(fresh, fs::status(prefix, ec).permissions(), ec);

    if (auto swapped = swapFolders(fresh, prefix.string()); !swapped) {
        cleanup();
        return swapped;
    }
    cleanup();  // now the old installation
    return okStatus();
}

}  // namespace lumora
