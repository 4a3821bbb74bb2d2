/*
 * Reads a file of name=value lines and puts the permitted ones into the process environment.
 * loadEnvFile checks the opened file, reads it whole, lets parseEnvText split it into pairs and
 * sets those that envNameAllowed accepts. parseEnvText does not apply that list itself, so a
 * caller that sets variables has to ask for each name.
 */
#include "app/env_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/beneath.h"
#include "platform/file_io.h"

namespace lumora {
namespace {

// Answers a view into the caller's text, which must outlive it. Stripping \r lets files with
// Windows line ends parse.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Letters, digits and underscores, not starting with a digit: "A_1" passes, "1A" and an empty name
// do not.
bool validName(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Compared whole and with case, so "lang" does not match.
constexpr std::string_view kAllowedNames[] = {
    "LANG",
    "LANGUAGE",
    "TZ",
    "G_MESSAGES_DEBUG",
    "G_DEBUG",
    "G_SLICE",
    "GTK_DEBUG",
    "GDK_DEBUG",
    "GSK_DEBUG",
    "GDK_BACKEND",
    "GDK_SCALE",
    "GDK_DPI_SCALE",
    "GSK_RENDERER",
    "GTK_THEME",
    "WEBKIT_DEBUG",
    "WEBKIT_DISABLE_COMPOSITING_MODE",
    "WEBKIT_DISABLE_DMABUF_RENDERER",
};
constexpr std::string_view kAllowedPrefixes[] = {"LC_", "LUMORA_"};

// Only a file this user owns and nobody else can change is trusted.
bool trustworthy(int fd) {
    struct stat st {};
    // The descriptor is checked, not the path, so the file tested is the file read. Mode 0644 &
    // 022 is 0 and passes; 0664 & 022 leaves 020 and fails.
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

}  // namespace

bool envNameAllowed(std::string_view name) {
    if (std::find(std::begin(kAllowedNames), std::end(kAllowedNames), name) != std::end(kAllowedNames)) return true;
    return std::any_of(std::begin(kAllowedPrefixes), std::end(kAllowedPrefixes), [&](std::string_view prefix) {
        // Something must follow the prefix: "LC_ALL" passes, a bare "LC_" does not.
        return name.size() > prefix.size() && name.starts_with(prefix);
    });
}

std::vector<std::pair<std::string, std::string>> parseEnvText(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // A last line without a newline is still taken; the text then becomes empty and ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.starts_with("export ")) line = trim(line.substr(7));
        // The first equals sign divides, so A=b=c gives "b=c".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view name = trim(line.substr(0, eq));
        std::string_view value = trim(line.substr(eq + 1));
        if (!validName(name)) continue;
        // Only a matching pair is removed, and a lone quote stays. Escapes are not interpreted,
        // and text after the value, such as a # note, remains part of it.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        out.emplace_back(std::string(name), std::string(value));
    }
    return out;
}

void loadEnvFile(const std::string& path) {
    if (path.empty()) return;
    // O_NONBLOCK keeps a named pipe at this path from hanging the start before its type is
    // checked.
    Fd fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd || !trustworthy(fd.get())) return;
    auto text = readAll(fd.get());
    if (!text) return;
    for (const auto& [name, value] : parseEnvText(text.value())) {
        // The 0 keeps a variable that is already set, so the launching environment wins over the
        // file, and of two lines with the same name the first counts.
        if (envNameAllowed(name)) setenv(name.c_str(), value.c_str(), 0);
    }
}

}  // namespace lumora
