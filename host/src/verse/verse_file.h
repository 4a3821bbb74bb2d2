#pragma once
// Reading a .verse file the way the app opens one: the envelope (or an older
// bare record), the bundle rules with the app's messages, the bounds the app
// puts on data from files, and the integrity hash when the file carries one.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/result.h"

namespace lumora::verse {

struct FileLimits {
    static constexpr std::size_t fileChars = 256u * 1024u * 1024u;  // UTF-16 units of the whole text
    static constexpr std::size_t entries = 50'000;
    static constexpr std::size_t keyChars = 256;
    static constexpr std::size_t itemIdChars = 200;
    static constexpr int jsonDepth = 100;  // JSON held in text values
    static constexpr int fileDepth = 200;  // the file itself, envelope included
    static constexpr std::size_t universeIdChars = 64;
    static constexpr std::size_t nameChars = 200;
};

using TextMap = std::map<std::string, std::string>;

enum class Integrity { Absent, Verified, UnknownAlgorithm };

struct VerseFile {
    bool legacy = false;  // a bare record without the envelope
    std::string id;       // empty when the file gives none
    std::string name;
    TextMap localStorage;  // per-universe keys only, as the app keeps them
    TextMap cardSvgs;
    TextMap cardScenes;
    TextMap iconPhotos;
    Integrity integrity = Integrity::Absent;
    std::string integrityAlg;  // set for UnknownAlgorithm
};

inline constexpr std::string_view kDamagedMessage = "This file was changed or damaged after it was saved.";

// The first problem of a bundle value, in the app's wording ("bundle.blobs is
// missing or malformed"), or nothing for a sound bundle.
std::optional<std::string> bundleProblem(const nlohmann::json& bundle);

// Reads and checks a whole file's text. The error is one line for the user.
Result<VerseFile> readVerse(std::string_view text);

// Card id of a `lum-card-<id>-meta` key, or nothing.
std::optional<std::string> cardIdOfMetaKey(std::string_view key);

}  // namespace lumora::verse

namespace lumora::verse {

// Reads the file at `path` (a regular file, bounded in size) and checks it.
Result<VerseFile> readVerseFile(const std::string& path);

}  // namespace lumora::verse
