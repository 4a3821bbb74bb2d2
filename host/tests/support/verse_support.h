#pragma once
// Helpers for the lumora-verse tests, which link no GLib: a temporary folder,
// whole-file reads, a folder's tree as text, and .verse texts built in place.
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "verse/bundle_hash.h"

namespace lumora::testing {

class VerseTempDir {
public:
    VerseTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-verse-XXXXXX").string();
        path_ = std::filesystem::canonical(::mkdtemp(pattern.data())).string();
    }
    ~VerseTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    VerseTempDir(const VerseTempDir&) = delete;
    VerseTempDir& operator=(const VerseTempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Relative path -> content ("<dir>" for folders, "<link>" for links).
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& root) {
    std::map<std::string, std::string> tree;
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::recursive_directory_iterator();
         ++it) {
        const auto rel = std::filesystem::relative(it->path(), root).string();
        if (it->is_symlink()) tree[rel] = "<link>";
        else if (it->is_directory()) tree[rel] = "<dir>";
        else tree[rel] = readText(it->path());
    }
    return tree;
}

// A .verse text around `bundle`; with `withHash` the integrity member is set.
inline std::string verseText(const nlohmann::json& bundle, bool withHash, const std::string& name = "Test Universe",
                             const std::string& id = "0123456789abcdef") {
    nlohmann::json universe = {{"version", 3},        {"type", "universe"}, {"id", id},
                               {"createdAt", "2026-12-15T10:00:00.000Z"}, {"name", name},
                               {"exportName", name},  {"bundle", bundle}};
    if (withHash) universe["integrity"] = {{"alg", "sha256"}, {"bundle", verse::bundleHash(bundle).value()}};
    return nlohmann::json{{"schemaVersion", 1}, {"universe", universe}}.dump(2);
}

}  // namespace lumora::testing
