/*
 * Turns the text of a .verse file into a VerseFile, or into an error at the first rule it breaks.
 * readVerseFile loads the bytes under a size cap and passes them to readVerse, which checks length
 * and nesting, parses, and picks the enveloped or the bare record. readRecord then finds the
 * bundle, has bundleProblem check its shape, copies its maps through textMap with a key rule, and
 * checks id, name and hash. That order matters, because the copying relies on members
 * bundleProblem has proved to exist. The result is built in a local, so a failure hands out no
 * half-read data.
 */
#include "verse/verse_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "verse/bundle_hash.h"
#include "verse/text.h"

namespace lumora::verse {
namespace {

using Json = nlohmann::json;

constexpr int kSupportedSchemaVersion = 1;
// readRecord tells these apart by name and puts whatever is neither cardSvgs nor cardScenes into
// iconPhotos, so a fourth name here needs its own branch there.
constexpr std::array<std::string_view, 3> kBlobMembers = {"cardSvgs", "cardScenes", "iconPhotos"};

// Keys that describe the installation: never the file's to carry.
constexpr std::array<std::string_view, 18> kGlobalKeys = {
    "lum-still-mode", "lum-index-pinned", "lum-active-universe-id", "lum-universe-registry",
    "lum-timer-registry", "lum-tours-done", "lum-backup-folder", "lum-icon-library-slot-1",
    "lum-icon-library-slot-2", "lum-icon-library-slot-3", "lum-drive-backup-prefs",
    "lum-pending-orphans", "lum-sync-seq", "lum-storage-migration-version", "lum-terms-acceptance",
    "lum-storage-compact-global-ts", "lum-compaction-rebuild", "lum-card-text-unsaved"};

// Takes a null pointer so that the result of member() can be passed straight in.
bool isRecord(const Json* v) { return v != nullptr && v->is_object(); }

// The pointer refers into the record and lasts only as long as the record is alive and unchanged.
// A value that is not an object gives null, just like a missing key, so lookups can be chained
// before the outer value has been checked.
const Json* member(const Json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// A key must start with "lum-" and be absent from the global list: "lum-card-7-meta" is kept,
// while "lum-sync-seq" and "theme" are not.
bool isPerUniverseKey(std::string_view key) {
    if (!key.starts_with("lum-")) return false;
    for (auto g : kGlobalKeys) {
        if (key == g) return false;
    }
    return true;
}

// Trimming serves only to refuse ids made of whitespace. The length is counted on the id as given,
// surrounding spaces included.
bool isSoundItemId(std::string_view id) {
    return !jsTrim(id).empty() && utf16Length(id) <= FileLimits::itemIdChars && !hasControl(id);
}

// Keys come from the file and can be long, so error messages quote at most 40 UTF-16 units of
// them.
std::string shortKey(std::string_view key) { return utf16Prefix(key, 40); }

// Skip drops an entry without an error, before its value is looked at. A refusal is returned as
// Keep with the problem set, because textMap tests for Skip first and would lose the message
// otherwise.
enum class KeyRule { Keep, Skip };

// Copies a map of text values, checking each key and value against the bounds.
using KeyCheck = KeyRule (*)(const std::string& key, std::optional<std::string>& problem);

// One bad entry fails the whole map; only keys the rule skips are passed over. The text of what
// begins each message, so it should name the place in the file.
Result<TextMap> textMap(const Json* value, const std::string& what, KeyCheck keyProblem, bool checkDepth) {
    if (!isRecord(value)) return fail(what + " is missing or malformed");
    // Counted before any key is skipped, so global keys use up the allowance too. Exactly 50,000
    // entries pass and 50,001 do not.
    if (value->size() > FileLimits::entries) {
        return fail(what + " has more than " + std::to_string(FileLimits::entries) + " entries");
    }
    TextMap out;
    for (const auto& [key, v] : value->items()) {
        std::optional<std::string> problem;
        if (keyProblem(key, problem) == KeyRule::Skip) continue;
        if (problem) return fail(what + ": " + *problem);
        if (!v.is_string()) return fail(what + "[\"" + shortKey(key) + "\"] is not a string");
        const auto& text = v.get_ref<const std::string&>();
        // Only brackets outside quotes are counted and nothing is parsed, so a value that is not
        // JSON can pass. Depth 100 is accepted; at 101 the count stops and the map is refused.
        if (checkDepth && jsonDepth(text, FileLimits::jsonDepth) > FileLimits::jsonDepth) {
            return fail(what + "[\"" + shortKey(key) + "\"] is nested too deeply");
        }
        out.emplace(key, text);
    }
    return out;
}

KeyRule kvKey(const std::string& key, std::optional<std::string>& problem) {
    // Length comes before the skip test, so an overlong key fails the file even if it would have
    // been dropped.
    if (utf16Length(key) > FileLimits::keyChars) {
        problem = "a key is longer than " + std::to_string(FileLimits::keyChars) + " characters";
        return KeyRule::Keep;
    }
    if (!isPerUniverseKey(key)) return KeyRule::Skip;
    if (key.starts_with("lum-card-") && key.ends_with("-meta")) {
        // The first test also catches keys that match both ends but hold no id, such as
        // "lum-card--meta".
        auto id = cardIdOfMetaKey(key);
        if (!id || !isSoundItemId(*id)) problem = "card record key \"" + shortKey(key) + "\" has a bad card id";
    }
    return KeyRule::Keep;
}

// Blob maps have no global keys to drop, so a key here is either kept or fails the file.
KeyRule itemKey(const std::string& key, std::optional<std::string>& problem) {
    if (!isSoundItemId(key)) problem = "bad id \"" + shortKey(key) + "\"";
    return KeyRule::Keep;
}

std::optional<std::string> universeIdProblem(const std::string& id) {
    if (id.empty()) return "universe id is empty";
    if (utf16Length(id) > FileLimits::universeIdChars) {
        return "universe id is longer than " + std::to_string(FileLimits::universeIdChars) + " characters";
    }
    // Bytes are compared as they stand, and a UTF-8 character outside ASCII consists of bytes
    // outside these ranges, so it is refused.
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return "universe id has characters other than letters, digits, \".\", \"_\" and \"-\"";
    }
    return std::nullopt;
}

std::optional<std::string> universeNameProblem(const std::string& name) {
    // The trimmed copy is used just for this test. The name is measured and later stored with its
    // outer spaces.
    if (jsTrim(name).empty()) return "universe name is empty";
    if (utf16Length(name) > FileLimits::nameChars) {
        return "universe name is longer than " + std::to_string(FileLimits::nameChars) + " characters";
    }
    if (hasControl(name)) return "universe name has control characters";
    return std::nullopt;
}

// Without an integrity member the status is ok and out keeps its default, Absent. An error means
// the member is malformed or the hash does not match.
Status checkIntegrity(const Json& record, const Json& bundle, VerseFile& out) {
    const Json* integrity = member(record, "integrity");
    if (integrity == nullptr) return okStatus();
    const Json* alg = member(*integrity, "alg");
    const Json* hash = member(*integrity, "bundle");
    // A member that is not an object has already given null for both lookups above, so this one
    // test covers a wrong type and a missing algorithm.
    if (!isRecord(integrity) || alg == nullptr || !alg->is_string()) {
        return fail("the integrity member is malformed");
    }
    if (alg->get_ref<const std::string&>() != "sha256") {
        // A later version's algorithm: the file is not ours to judge.
        out.integrity = Integrity::UnknownAlgorithm;
        out.integrityAlg = utf16Prefix(alg->get_ref<const std::string&>(), 40);
        return okStatus();
    }
    // Checked after the algorithm, so a file with an unknown algorithm is accepted whatever its
    // bundle hash looks like.
    if (hash == nullptr || !hash->is_string()) return fail("the integrity member is malformed");
    auto actual = bundleHash(bundle);
    // A hash that cannot be computed is reported with the same message as one that differs.
    if (!actual || actual.value() != hash->get_ref<const std::string&>()) return fail(std::string(kDamagedMessage));
    out.integrity = Integrity::Verified;
    return okStatus();
}

Result<VerseFile> readRecord(const Json& record, bool legacy) {
    const Json* bundle = member(record, "bundle");
    const Json* type = member(record, "type");
    std::string name;
    const Json* bundleValue = nullptr;
    // Declared outside the branches because bundleValue may point at it until the end of the
    // function.
    Json backup;
    if (type != nullptr && type->is_string() && *type == "universe" && isRecord(bundle)) {
        const Json* n = member(record, "name");
        name = n != nullptr && n->is_string() ? n->get<std::string>() : "Imported";
        bundleValue = bundle;
    } else if (member(record, "localStorage") != nullptr && member(record, "blobs") != nullptr) {
        // The two members are gathered into a bundle of the usual shape, so one set of checks
        // serves both kinds of record.
        backup = Json{{"localStorage", record["localStorage"]}, {"blobs", record["blobs"]}};
        bundleValue = &backup;
        name = "Imported backup";
    } else {
        return fail("unrecognized shape: neither a universe record nor a bundle");
    }
    if (auto problem = bundleProblem(*bundleValue)) return fail("import: " + *problem);

    VerseFile out;
    out.legacy = legacy;
    auto kv = textMap(member(*bundleValue, "localStorage"), "bundle.localStorage", kvKey, true);
    if (!kv) return fail("import: " + kv.error());
    out.localStorage = std::move(kv.value());
    // The const operator[] needs the key to exist; bundleProblem has already shown that blobs is
    // there and is an object.
    const Json& blobs = (*bundleValue)["blobs"];
    for (auto m : kBlobMembers) {
        const Json* value = member(blobs, std::string(m).c_str());
        if (value == nullptr) continue;
        auto map = textMap(value, "bundle.blobs." + std::string(m), itemKey, m == "cardScenes");
        if (!map) return fail("import: " + map.error());
        if (m == "cardSvgs") out.cardSvgs = std::move(map.value());
        else if (m == "cardScenes") out.cardScenes = std::move(map.value());
        else out.iconPhotos = std::move(map.value());
    }

    const Json* id = member(record, "id");
    // An id that is missing or not a string leaves out.id empty without an error. One that is
    // given must pass the rule.
    if (id != nullptr && id->is_string()) {
        out.id = id->get<std::string>();
        if (auto problem = universeIdProblem(out.id)) return fail("import: " + *problem);
    }
    if (auto problem = universeNameProblem(name)) return fail("import: " + *problem);
    out.name = std::move(name);
    // Comparing pointers tells a universe record from a rebuilt backup. The hash is checked for
    // the first kind, and a backup keeps Absent.
    if (bundleValue == bundle) {
        if (auto st = checkIntegrity(record, *bundle, out); !st) return fail(st.error());
    }
    return out;
}

}  // namespace

std::optional<std::string> cardIdOfMetaKey(std::string_view key) {
    constexpr std::string_view prefix = "lum-card-";
    constexpr std::string_view suffix = "-meta";
    if (!key.starts_with(prefix) || !key.ends_with(suffix)) return std::nullopt;
    // "lum-card-meta" passes both tests above by sharing a hyphen: it has 13 characters against 9
    // + 5 = 14. Without this check the length below would wrap around and "meta" would come back
    // as the id.
    if (key.size() < prefix.size() + suffix.size()) return std::nullopt;
    auto id = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
    if (id.empty()) return std::nullopt;
    return std::string(id);
}

std::optional<std::string> bundleProblem(const Json& bundle) {
    if (!bundle.is_object()) return "bundle is not an object";
    const Json* ls = member(bundle, "localStorage");
    if (!isRecord(ls)) return "bundle.localStorage is missing or malformed";
    // Covers the keys that readRecord later skips as well, so a global key with a value that is
    // not text still fails the bundle.
    for (const auto& [key, value] : ls->items()) {
        if (!value.is_string()) return "bundle.localStorage[\"" + key + "\"] is not a string";
    }
    const Json* blobs = member(bundle, "blobs");
    if (!isRecord(blobs)) return "bundle.blobs is missing or malformed";
    for (const char* m : {"cardSvgs", "iconPhotos", "cardScenes"}) {
        const Json* value = member(*blobs, m);
        if (value != nullptr && !value->is_object()) return "bundle.blobs." + std::string(m) + " is malformed";
    }
    const Json* appState = member(*ls, "lum-app-state");
    if (appState != nullptr) {
        // get_ref throws on a type mismatch, but the loop above has proved that each value is a
        // string.
        const auto& text = appState->get_ref<const std::string&>();
        // Refused before parsing: the parser must never see hostile nesting.
        if (jsonDepth(text, FileLimits::jsonDepth) > FileLimits::jsonDepth) {
            return "bundle has corrupt lum-app-state — refusing to load it (nested too deeply)";
        }
        try {
            // Parsed just to prove the syntax. The result is dropped and the value stays text.
            const Json parsed = Json::parse(text);
            (void)parsed;
        } catch (const Json::exception& err) {
            return "bundle has corrupt lum-app-state — refusing to load it (" + std::string(err.what()) + ")";
        }
    }
    return std::nullopt;
}

Result<VerseFile> readVerse(std::string_view text) {
    // Length and nesting are checked before the parser runs, because it builds the whole document
    // in memory.
    if (utf16Length(text) > FileLimits::fileChars) {
        return fail("the file is larger than " + std::to_string(FileLimits::fileChars) + " characters");
    }
    if (jsonDepth(text, FileLimits::fileDepth) > FileLimits::fileDepth) return fail("not valid JSON (nested too deeply)");
    Json value;
    try {
        value = Json::parse(text);
    } catch (const Json::exception& err) {
        return fail("not valid JSON (" + std::string(err.what()) + ")");
    }
    if (!value.is_object()) return fail("not a JSON object");
    const Json* schema = member(value, "schemaVersion");
    // A schemaVersion that is missing or not a number sends the value down the bare record path,
    // where its own members must form the record.
    if (schema != nullptr && schema->is_number()) {
        // Read as a double so that fractions are not cut off: 1.5 counts as newer than 1 and is
        // refused.
        const double found = schema->get<double>();
        if (found > kSupportedSchemaVersion) {
            return fail("This verse was made with a newer version — please update the app. (schemaVersion " +
                        ecmaNumber(found) + ")");
        }
        const Json* universe = member(value, "universe");
        if (!isRecord(universe)) return fail("the universe record is missing or not an object");
        return readRecord(*universe, false);
    }
    return readRecord(value, true);
}

Result<VerseFile> readVerseFile(const std::string& path) {
    const int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (raw < 0) return fail("cannot open the file: " + std::string(std::strerror(errno)));
    // Closes the descriptor on each return below. It is set up after the test for a failed open,
    // so it does not receive -1.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{raw};
    struct stat st {};
    if (::fstat(raw, &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a regular file");
    // UTF-8 takes at most three bytes per UTF-16 unit.
    const auto cap = static_cast<off_t>(FileLimits::fileChars) * 3;
    // A coarse bound in bytes, 3 * 268,435,456 = 805,306,368, applied before anything is read.
    // readVerse applies the exact limit in UTF-16 units.
    if (st.st_size > cap) return fail("the file is larger than " + std::to_string(FileLimits::fileChars) + " characters");
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(raw, buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is tried again.
            if (errno == EINTR) continue;
            return fail("cannot read the file: " + std::string(std::strerror(errno)));
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        // The file can grow after fstat, so the cap is tested again as data arrives.
        if (static_cast<off_t>(text.size()) > cap) return fail("the file is larger than " + std::to_string(FileLimits::fileChars) + " characters");
    }
    return readVerse(text);
}

}  // namespace lumora::verse
