/*
 * Works out where the rescue copies live and prepares that folder on demand. The path grows in
 * steps, from the base data folder to the application folder to the copies folder, and an error in
 * the first step is passed on unchanged. Preparing is separate and takes whatever path it is
 * given: it creates the folders, adds the read-me if nothing has that name, and returns the path
 * as text.
 */
#include "safety/safety_copies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace lumora {
namespace {

// An empty or relative value counts as unset, so the caller falls back to HOME.
bool isUsableXdgDir(const char* value) { return value && value[0] == '/'; }

void writeReadMeIfMissing(const std::string& dir, std::string_view supportEmail) {
    const std::string path = dir + "/" + kSafetyReadMeName;
    struct stat st {};
    // lstat does not follow links, so even a dangling symlink counts as present.
    if (lstat(path.c_str(), &st) == 0) return;  // present in any form: the user's to keep
    // O_EXCL|O_NOFOLLOW: never replace or write through something that
    // appeared meanwhile. A failed write is not the caller's problem.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const std::string text = safetyReadMeText(supportEmail);
    const char* p = text.data();
    std::size_t left = text.size();
    // write may accept only part of the text, so the loop moves on by what was taken and repeats a
    // call that a signal interrupted.
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    close(fd);
}

}  // namespace

// HOME matters only when the XDG value is not usable; a missing or invalid HOME is no error
// otherwise.
Result<std::string> appDataDirFrom(const char* xdgDataHome, const char* home) {
    std::string base;
    if (isUsableXdgDir(xdgDataHome)) {
        base = xdgDataHome;
    } else if (!home) {
        return fail("environment variable not found: HOME");
    } else if (!g_utf8_validate(home, -1, nullptr)) {
        return fail("environment variable was not valid unicode: HOME");
    } else {
        base = std::string(home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now: "/data//" has become "/data".
    return base + "/" + kAppFolderName;
}

Result<std::string> appDataDir() {
    return appDataDirFrom(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

Result<std::string> safetyCopiesDir() {
    auto base = appDataDir();
    if (!base) return base;
    return base.value() + "/" + kSafetyCopiesFolderName;
}

// The one line that names the machine, in the words of the system it runs on.
#ifdef __APPLE__
constexpr const char* kStaysHereLineText = "Everything in this folder stays on your Mac. Nothing here\n";
#else
constexpr const char* kStaysHereLineText = "Everything in this folder stays on your computer. Nothing here\n";
#endif

std::string safetyReadMeText(std::string_view supportEmail) {
    std::string text =
        "Safety Copies \u2014 Lumora (LUM)\n"
        "\n"
        "LUM saves rescue copies of your universes here (.verse\n"
        "files) right before risky storage operations, and removes\n"
        "them again when the operation succeeds.\n"
        "\n"
        "A file left behind means LUM kept a rescue copy of your\n"
        "notes. To recover one: open LUM \u2192 Index \u2192\n"
        "Open a .verse file, and pick it. Please don't delete a\n"
        "leftover file until everything looks right in the app.\n"
        "\n";
    // This line ends in mid-sentence and the next piece finishes it, so change the two together.
    text += kStaysHereLineText;
    text +=
        "is ever uploaded.\n"
        "\n"
        "If any questions, email ";
    text.append(supportEmail);
    text += ".\n";
    return text;
}

Result<std::string> ensureSafetyCopiesDirAt(const std::string& dir, std::string_view supportEmail) {
    // An existing folder counts as success. The process umask narrows the mode 0777.
    if (g_mkdir_with_parents(dir.c_str(), 0777) != 0) return fail(g_strerror(errno));
    writeReadMeIfMissing(dir, supportEmail);
    // Linux paths may hold any bytes but the answer is text, so invalid sequences are replaced; a
    // valid path comes back unchanged.
    std::unique_ptr<gchar, decltype(&g_free)> text(
        g_utf8_make_valid(dir.data(), static_cast<gssize>(dir.size())), g_free);
    return std::string(text.get());
}

}  // namespace lumora
