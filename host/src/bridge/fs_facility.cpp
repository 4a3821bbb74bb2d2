/*
 * Implements the fs.* commands on top of the scoped file functions. Each command is wrapped by
 * scoped(), which reads the "path" argument and has FileScope::locate approve and split it before
 * the operation runs. The operations then read their own options, act on the ScopedPath only, and
 * use the path as the page sent it just for error texts. The handlers are declared for the worker
 * pool and keep no state between calls; what they share is the FileScope.
 */
#include "bridge/fs_facility.h"

#include <glib.h>

#include "bridge/args.h"
#include "bridge/scoped_files.h"
#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

Error cannot(const char* verb, const std::string& path, const std::string& why) {
    return fail(std::string("cannot ") + verb + " \"" + path + "\": " + why);
}

// Runs `op` on args.path when the scope allows it; `op` opens it through
// descriptors below the allowed folder (bridge/scoped_files.h).
template <typename Op>
CommandHandler scoped(std::shared_ptr<const FileScope> scope, Op op) {
    // The handler holds a share of the scope, so the scope lives as long as any command made from
    // it. locate runs at each call, so a path picked after registration counts at once.
    return [scope = std::move(scope), op](const Json& args, const CommandContext&) -> Result<Json> {
        auto path = requireText(args, "path");
        if (!path) return Error{path.error()};
        auto located = scope->locate(path.value());
        if (!located) return Error{located.error()};
        return op(args, path.value(), located.value());
    };
}

// A path outside the scope is an error and not false, because scoped() refuses it before this
// runs.
Result<Json> exists(const Json&, const std::string&, const ScopedPath& at) {
    auto found = scopedExists(at);
    if (!found) return Error{found.error()};
    return Json(found.value());
}

Result<Json> makeFolder(const Json& args, const std::string& path, const ScopedPath& at) {
    auto recursive = flag(args, "recursive", false);
    if (!recursive) return Error{recursive.error()};
    if (auto made = scopedMakeFolder(at, recursive.value()); !made)
        return cannot("create the folder", path, made.error());
    // A null answer means success, here and in the writing and removing commands.
    return Json();
}

Result<Json> readFolder(const Json&, const std::string& path, const ScopedPath& at) {
    auto listed = scopedReadFolder(at);
    if (!listed) return cannot("read the folder", path, listed.error());
    Json entries = Json::array();
    for (const FolderEntry& entry : listed.value()) {
        entries.push_back({{"name", entry.name},
                           {"isDirectory", entry.isDirectory},
                           {"isFile", entry.isFile},
                           {"isSymlink", entry.isSymlink}});
    }
    return entries;
}

Result<Json> readBytes(const Json&, const std::string& path, const ScopedPath& at) {
    auto data = scopedRead(at);
    if (!data) return cannot("read", path, data.error());
    // A binary value, not an array of numbers, so that encodeAnswer sends it as base64 and the
    // page receives a Uint8Array.
    return Json::binary(Json::binary_t::container_type(data.value().begin(), data.value().end()));
}

// The content is answered as a JSON text, and encodeAnswer replaces whatever is not valid UTF-8 in
// it. Content that must arrive byte for byte belongs in readBytes.
Result<Json> readText(const Json&, const std::string& path, const ScopedPath& at) {
    auto data = scopedRead(at);
    if (!data) return cannot("read", path, data.error());
    return Json(std::move(data).value());
}

// The whole file is read first and then split. "a\r\n\nb\n" gives "a", "" and "b": blank lines are
// kept, a final line break adds no empty line, and an empty file gives an empty array.
Result<Json> readLines(const Json&, const std::string& path, const ScopedPath& at) {
    auto data = scopedRead(at);
    if (!data) return cannot("read", path, data.error());
    Json lines = Json::array();
    const std::string& text = data.value();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line break; its end is then the end of the text, and start
        // moves past it to finish the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // One carriage return is dropped per line, so files with Windows line ends give the same
        // lines as others.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Bytes arrive as base64 text ("base64") or as an array of numbers ("contents").
Result<std::string> bytesArgument(const Json& args) {
    // "base64" wins when both arguments are present; a null one counts as absent and leaves the
    // choice to "contents".
    if (auto it = args.find("base64"); it != args.end() && !it->is_null()) {
        if (!it->is_string()) return fail("argument \"base64\" must be text");
        gsize length = 0;
        // Decoding overwrites its input, and the arguments are const, so it works on a copy.
        GCharPtr copy(g_strdup(it->get_ref<const std::string&>().c_str()));
        guchar* decoded = g_base64_decode_inplace(copy.get(), &length);
        // The decoded bytes lie inside that copy, which is freed on return, so they are copied
        // out. The explicit length keeps zero bytes that would otherwise end the string.
        return std::string(reinterpret_cast<const char*>(decoded), length);
    }
    auto it = args.find("contents");
    if (it == args.end() || !it->is_array()) return fail("argument \"contents\" must be an array of bytes");
    std::string bytes;
    bytes.reserve(it->size());
    for (const Json& b : *it) {
        // The range is checked on the 64-bit value before narrowing, so 256 is refused and does
        // not wrap to 0. Floats are refused as well, even 3.0.
        if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
            return fail("argument \"contents\" must hold numbers from 0 to 255");
        bytes.push_back(static_cast<char>(b.get<int>()));
    }
    return bytes;
}

// Text is std::string for decoded bytes and std::string_view for text taken straight from the
// arguments. All arguments are checked before scopedWrite, so a call with a bad flag leaves the
// file untouched.
template <typename Text>
Result<Json> writeContents(const Json& args, const std::string& path, const ScopedPath& at,
                           const Result<Text>& contents) {
    if (!contents) return Error{contents.error()};
    auto append = flag(args, "append", false);
    if (!append) return Error{append.error()};
    // Every replacing write is synced (file and folder); the flag is accepted for callers that ask for it.
    if (auto durable = flag(args, "fsync", false); !durable) return Error{durable.error()};
    if (auto written = scopedWrite(at, contents.value(), append.value()); !written)
        return cannot("write", path, written.error());
    return Json();
}

Result<Json> writeBytes(const Json& args, const std::string& path, const ScopedPath& at) {
    // The decoded bytes are a temporary that lives until writeContents has returned, which is long
    // enough for the write.
    return writeContents(args, path, at, bytesArgument(args));
}

Result<Json> writeText(const Json& args, const std::string& path, const ScopedPath& at) {
    // A view into the arguments: the text can be a whole universe.
    return writeContents(args, path, at, requireTextView(args, "contents"));
}

Result<Json> removePath(const Json& args, const std::string& path, const ScopedPath& at) {
    // Without the flag the removal is not recursive; a page has to ask for that explicitly.
    auto recursive = flag(args, "recursive", false);
    if (!recursive) return Error{recursive.error()};
    if (auto removed = scopedRemove(at, recursive.value()); !removed) return cannot("remove", path, removed.error());
    return Json();
}

}  // namespace

std::vector<Command> fileFacilityCommands(std::shared_ptr<const FileScope> scope) {
    // The empty last member leaves asyncHandler unset, so the dispatcher uses the plain handler
    // and honours WorkerPool, keeping disk access off the main thread. Unless registered as a
    // probe, a name added here also has to pass isAllowed for the calling window.
    return {
        {"fs.exists", RunsOn::WorkerPool, scoped(scope, exists), {}},
        {"fs.mkdir", RunsOn::WorkerPool, scoped(scope, makeFolder), {}},
        {"fs.readDir", RunsOn::WorkerPool, scoped(scope, readFolder), {}},
        {"fs.readFile", RunsOn::WorkerPool, scoped(scope, readBytes), {}},
        {"fs.readTextFile", RunsOn::WorkerPool, scoped(scope, readText), {}},
        {"fs.readLines", RunsOn::WorkerPool, scoped(scope, readLines), {}},
        {"fs.writeFile", RunsOn::WorkerPool, scoped(scope, writeBytes), {}},
        {"fs.writeTextFile", RunsOn::WorkerPool, scoped(scope, writeText), {}},
        {"fs.remove", RunsOn::WorkerPool, scoped(scope, removePath), {}},
    };
}

}  // namespace lumora
