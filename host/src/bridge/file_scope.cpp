#include "bridge/file_scope.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include <glib.h>

namespace lumora {
namespace {

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string join(const std::string& dir, std::string_view name) {
    return dir == "/" ? "/" + std::string(name) : dir + "/" + std::string(name);
}

}  // namespace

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
            existing = true;
            continue;
        }
        const std::string candidate = join(resolved, part);
        struct stat st{};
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
    return path.size() == root.size() || path[root.size()] == '/';
}

FileScope::FileScope(std::string safetyCopiesDir) : safetyCopiesDir_(std::move(safetyCopiesDir)) {}

void FileScope::allowPicked(std::string_view path) {
    auto canonical = canonicalPath(path);
    if (!canonical) return;
    std::lock_guard lock(mutex_);
    picked_.push_back(std::move(canonical).value());
}

Result<std::string> FileScope::check(std::string_view path) const {
    auto canonical = canonicalPath(path);
    if (!canonical) return canonical;
    const std::string& target = canonical.value();
    // The folder may be created (or replaced by a link) while we run, so its
    // canonical form is taken at every check.
    if (auto root = canonicalPath(safetyCopiesDir_); root && isWithin(target, root.value())) return canonical;
    {
        std::lock_guard lock(mutex_);
        for (const std::string& picked : picked_) {
            if (isWithin(target, picked)) return canonical;
        }
    }
    return fail("Lumora may not access \"" + std::string(path) + "\"");
}

}  // namespace lumora
