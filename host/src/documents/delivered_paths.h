#pragma once
// Paths the host itself handed to the UI layer through document opening in
// this run. `read_file_bytes` reads these and nothing else, so a page cannot
// use it to read arbitrary files.
#include <mutex>
#include <set>
#include <string>

namespace lumora {

class DeliveredPaths {
public:
    void remember(const std::string& path);
    bool contains(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    std::set<std::string> paths_;
};

}  // namespace lumora
