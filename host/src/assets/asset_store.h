#pragma once
// Read-only table of the embedded documents: lookup by request path and
// decompression of one entry.
#include <string>
#include <string_view>
#include <unordered_map>

#include "assets/asset_bundle.h"
#include "bridge/result.h"

namespace lumora {

class AssetStore {
public:
    explicit AssetStore(AssetBundle bundle);

    const AssetEntry* find(std::string_view key) const;

    // The entry answering a request path: the key (path without its leading
    // "/"), then key + ".html", key + "/index.html", and finally the main
    // document, so a reload on any in-app path lands on index.html.
    const AssetEntry* resolve(std::string_view path) const;

    Result<std::string> read(const AssetEntry& entry) const;

    std::size_t size() const { return byKey_.size(); }

private:
    AssetBundle bundle_;
    std::unordered_map<std::string_view, const AssetEntry*> byKey_;
};

// Content type for a key, from its extension; text types carry the charset.
std::string_view contentTypeFor(std::string_view key);

}  // namespace lumora
