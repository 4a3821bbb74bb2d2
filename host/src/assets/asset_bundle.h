#pragma once
// The embedded documents as the build packs them: one Brotli blob and an
// index of byte ranges inside it, sorted by key.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumora {

struct AssetEntry {
    std::string_view key;  // path below the documents folder, "/"-separated
    std::size_t offset;    // start of the compressed bytes inside the blob
    std::size_t compressedSize;
    std::size_t size;      // size after decompression
};

struct AssetBundle {
    std::span<const AssetEntry> entries;
    std::span<const std::uint8_t> blob;
};

}  // namespace lumora
