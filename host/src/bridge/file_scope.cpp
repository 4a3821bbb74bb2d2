/*
 * Decides whether a path may be used and splits it into an allowed folder and the rest below it.
 * allowPicked stores each picked path in its lexical and canonical forms; locate reduces a request
 * to its lexical form and compares that with the Safety Copies folder first, then with the grants
 * in the order they were picked. The anchor it returns is the lexical form, whichever form
 * matched. Grants are kept for the life of the object and guarded by mutex_, while the folder's
 * own path is set once and read without the lock.
 */
#include "bridge/file_scope.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

namespace lumora {
namespace {

// The parent of "/a/b" is "/a"; that of "/a" and of "/" is "/", so ".." can never climb above the
// root.
std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string join(const std::string& dir, std::string_view name) {
    return dir == "/" ? "/" + std::string(name) : dir + "/" + std::string(name);
}

// The part of `path` below `root` ("" for the root itself), when it lies there.
std::optional<std::string> below(const std::string& path, const std::string& root) {
    if (!isWithin(path, root)) return std::nullopt;
    if (path.size() == root.size()) return std::string();
    // The root already ends in its slash, other folders do not, hence the different offsets:
    // "/a/b/c" below "/a/b" starts at 5 and gives "c".
    return path.substr(root == "/" ? 1 : root.size() + 1);
}

// The lexical form comes first and the canonical one is added only when it differs. Callers rely
// on this order: front() is the path as picked, back() the resolved one where there is one. A
// relative path gives an empty list.
std::vector<std::string> formsOf(std::string_view path) {
    std::vector<std::string> forms;
    if (auto lexical = lexicalPath(path)) forms.push_back(lexical.value());
    if (auto canonical = canonicalPath(path); canonical && (forms.empty() || forms[0] != canonical.value()))
        forms.push_back(canonical.value());
    return forms;
}

}  // namespace

Result<std::string> lexicalPath(std::string_view path) {
    if (!path.starts_with('/')) return fail("\"" + std::string(path) + "\" is not an absolute path");
    if (path.find('\0') != std::string_view::npos) return fail("the path contains a NUL character");
    std::string out = "/";
    std::size_t pos = 0;
    while (pos < path.size()) {
        // Without a further slash find gives npos, which is cut to the path's length; pos then
        // moves past the end and the loop stops.
        const std::size_t next = std::min(path.find('/', pos), path.size());
        const std::string_view part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..")
            out = parentOf(out);
        else
            out = join(out, part);
    }
    return out;
}

Result<std::string> canonicalPath(std::string_view path) {
    if (!path.starts_with('/')) return fail("\"" + std::string(path) + "\" is not an absolute path");
    if (path.find('\0') != std::string_view::npos) return fail("the path contains a NUL character");

    std::string resolved = "/";
    bool existing = true;  // once a component is missing, nothing below it can exist
    std::size_t pos = 0;
    while (pos < path.size()) {
        const std::size_t next = std::min(path.find('/', pos), path.size());
        const std::string_view part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // `resolved` holds no symlinks, so its parent is the real parent.
            resolved = parentOf(resolved);
            // Stepping up may leave the missing part, so the disk is asked again: in
            // "/a/gone/../b", "b" is looked up in "/a" even though "gone" does not exist.
            existing = true;
            continue;
        }
        const std::string candidate = join(resolved, part);
        struct stat st {};
        // lstat sees the link itself, so a dangling link counts as present and is refused by the
        // realpath failure below instead of passing as a name that does not exist yet.
        if (existing && lstat(candidate.c_str(), &st) == 0) {
            std::unique_ptr<char, decltype(&std::free)> real(realpath(candidate.c_str(), nullptr), &std::free);
            if (!real) return fail("\"" + std::string(path) + "\" leads through a broken link");
            resolved = real.get();
        } else {
            existing = false;
            resolved = candidate;
        }
    }
    return resolved;
}

bool isWithin(std::string_view path, std::string_view root) {
    if (root == "/") return path.starts_with('/');
    if (!path.starts_with(root)) return false;
    // The character after the root must be a slash, otherwise "/a/bc" would count as lying in
    // "/a/b".
    return path.size() == root.size() || path[root.size()] == '/';
}

FileScope::FileScope(std::string safetyCopiesDir) : safetyCopiesDir_(std::move(safetyCopiesDir)) {}

void FileScope::allowPicked(std::string_view path) {
    Grant grant;
    grant.forms = formsOf(path);
    if (grant.forms.empty()) return;
    struct stat st {};
    // Decided once, at picking time. A path that does not exist yet, such as a new file to save,
    // is granted as a single file.
    grant.folder = stat(grant.forms.back().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    std::lock_guard lock(mutex_);
    picked_.push_back(std::move(grant));
}

ScopedPath FileScope::safetyCopies() const {
    auto lexical = lexicalPath(safetyCopiesDir_);
    return {lexical ? lexical.value() : safetyCopiesDir_, "", true};
}

Result<ScopedPath> FileScope::locate(std::string_view path) const {
    // Text only: links below an anchor are refused when the path is opened.
    auto requested = lexicalPath(path);
    if (!requested) return Error{requested.error()};
    const std::string& target = requested.value();

    // The folder may be created (or replaced by a link) while we run, so its
    // canonical form is taken at every call.
    const ScopedPath own = safetyCopies();
    // The canonical form is compared too, so a request that names the folder by its resolved
    // location is also found.
    for (const std::string& form : formsOf(own.anchor)) {
        if (auto rest = below(target, form)) return ScopedPath{own.anchor, *rest, true};
    }
    {
        std::lock_guard lock(mutex_);
        for (const Grant& grant : picked_) {
            for (const std::string& form : grant.forms) {
                if (grant.folder) {
                    if (auto rest = below(target, form)) return ScopedPath{grant.forms.front(), *rest, false};
                } else if (target == form && form != "/") {
                    // A picked file is opened through its folder but grants only its own name:
                    // "/home/u/a.json" gives the anchor "/home/u" and the relative part "a.json".
                    const std::string& picked = grant.forms.front();
                    return ScopedPath{parentOf(picked), picked.substr(picked.rfind('/') + 1), false};
                }
            }
        }
    }
    return fail("Lumora may not access \"" + std::string(path) + "\"");
}

}  // namespace lumora
