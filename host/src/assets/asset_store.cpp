/*
 * Finds the embedded document for a request path and unpacks it on demand. The constructor indexes
 * the bundle by key, resolving tries several spellings against that index, and reading
 * decompresses the given entry anew on each call. The index holds views and pointers into the
 * bundle's entries, so the storage behind them must outlive the store.
 */
#include "assets/asset_store.h"

#include <brotli/decode.h>

#include <array>
#include <string>
#include <utility>

namespace lumora {

AssetStore::AssetStore(AssetBundle bundle) : bundle_(bundle) {
    for (const AssetEntry& entry : bundle_.entries) {
        // With duplicate keys the first entry wins, as emplace doesn't overwrite.
        if (!entry.key.empty()) byKey_.emplace(entry.key, &entry);
    }
}

const AssetEntry* AssetStore::find(std::string_view key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

const AssetEntry* AssetStore::resolve(std::string_view path) const {
    const std::string_view key = path.starts_with('/') ? path.substr(1) : path;
    const std::string k(key);
    // "/about" tries "about", "about.html", "about/index.html" and then "index.html". A missing
    // image therefore also yields the main document, and null is left for a bundle without one.
    for (const std::string& candidate : {k, k + ".html", k + "/index.html", std::string("index.html")}) {
        if (const AssetEntry* entry = find(candidate)) return entry;
    }
    return nullptr;
}

Result<std::string> AssetStore::read(const AssetEntry& entry) const {
    if (entry.offset + entry.compressedSize > bundle_.blob.size())
        return fail("embedded document \"" + std::string(entry.key) + "\" lies outside the blob");
    std::string out(entry.size, '\0');
    // Goes in as the room available and comes back as the bytes written, so output that is too
    // long fails in the decoder and output that is too short fails the comparison below.
    std::size_t decodedSize = out.size();
    const auto status = BrotliDecoderDecompress(
        entry.compressedSize, bundle_.blob.data() + entry.offset, &decodedSize,
        reinterpret_cast<std::uint8_t*>(out.data()));
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != entry.size)
        return fail("embedded document \"" + std::string(entry.key) + "\" is damaged");
    return out;
}

std::string_view contentTypeFor(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".txt", "text/plain; charset=utf-8"},
        {".xml", "application/xml"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".webp", "image/webp"},
        {".avif", "image/avif"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".wasm", "application/wasm"},
        {".mp3", "audio/mpeg"},
        {".wav", "audio/wav"},
        {".pdf", "application/pdf"},
    }};
    // The folder part is cut first so that its dots don't count: "v1.2/readme" has no extension.
    const auto slash = key.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? key : key.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos) {
        // Only the last extension counts, in any ASCII case: "app.js.map" is looked up as ".map"
        // and "A.PNG" as ".png".
        std::string ext(name.substr(dot));
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        for (const auto& [suffix, type] : kTypes) {
            if (ext == suffix) return type;
        }
    }
    return "application/octet-stream";
}

}  // namespace lumora
