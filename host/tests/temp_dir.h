#pragma once
// A fresh folder below the system's temporary folder, removed afterwards.
#include <glib.h>

#include <filesystem>
#include <string>

namespace lumora::testing {

class TempDir {
public:
    TempDir() {
        gchar* made = g_dir_make_tmp("lumora-test-XXXXXX", nullptr);
        // Canonical, so tests can compare with canonicalPath() results.
        path_ = std::filesystem::canonical(made).string();
        g_free(made);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace lumora::testing
