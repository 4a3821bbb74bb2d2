#include "bridge/fs_facility.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <glib.h>
#include <glib/gstdio.h>

#include "bridge/args.h"
#include "platform/file_io.h"
#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;

Error cannot(const char* verb, const std::string& path, const std::string& why) {
    return fail(std::string("cannot ") + verb + " \"" + path + "\": " + why);
}

// Runs `op` on the canonical path of args.path when it is in scope.
template <typename Op>
CommandHandler scoped(std::shared_ptr<const FileScope> scope, Op op) {
    return [scope = std::move(scope), op](const Json& args, const CommandContext&) -> Result<Json> {
        auto path = requireText(args, "path");
        if (!path) return Error{path.error()};
        auto canonical = scope->check(path.value());
        if (!canonical) return Error{canonical.error()};
        return op(args, canonical.value());
    };
}

Result<Json> exists(const Json&, const std::string& path) {
    struct stat st{};
    return Json(lstat(path.c_str(), &st) == 0);
}

Result<Json> makeFolder(const Json& args, const std::string& path) {
    auto recursive = flag(args, "recursive", false);
    if (!recursive) return Error{recursive.error()};
    const int rc = recursive.value() ? g_mkdir_with_parents(path.c_str(), 0777) : g_mkdir(path.c_str(), 0777);
    if (rc != 0) return cannot("create the folder", path, osErrorText(errno));
    return Json();
}

Result<Json> readFolder(const Json&, const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return cannot("read the folder", path, ec.message());
    Json entries = Json::array();
    std::vector<fs::directory_entry> sorted(it, fs::directory_iterator());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const auto& entry : sorted) {
        std::error_code statError;
        const auto status = entry.symlink_status(statError);
        entries.push_back({{"name", entry.path().filename().string()},
                           {"isDirectory", fs::is_directory(status)},
                           {"isFile", fs::is_regular_file(status)},
                           {"isSymlink", fs::is_symlink(status)}});
    }
    return entries;
}

Result<Json> readBytes(const Json&, const std::string& path) {
    auto data = readWholeFile(path);
    if (!data) return cannot("read", path, data.error());
    return Json::binary(Json::binary_t::container_type(data.value().begin(), data.value().end()));
}

Result<Json> readText(const Json&, const std::string& path) {
    auto data = readWholeFile(path);
    if (!data) return cannot("read", path, data.error());
    return Json(std::move(data).value());
}

Result<Json> readLines(const Json&, const std::string& path) {
    auto data = readWholeFile(path);
    if (!data) return cannot("read", path, data.error());
    Json lines = Json::array();
    const std::string& text = data.value();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Bytes arrive as base64 text ("base64") or as an array of numbers ("contents").
Result<std::string> bytesArgument(const Json& args) {
    if (auto it = args.find("base64"); it != args.end() && !it->is_null()) {
        if (!it->is_string()) return fail("argument \"base64\" must be text");
        gsize length = 0;
        GCharPtr copy(g_strdup(it->get_ref<const std::string&>().c_str()));
        guchar* decoded = g_base64_decode_inplace(copy.get(), &length);
        return std::string(reinterpret_cast<const char*>(decoded), length);
    }
    auto it = args.find("contents");
    if (it == args.end() || !it->is_array()) return fail("argument \"contents\" must be an array of bytes");
    std::string bytes;
    bytes.reserve(it->size());
    for (const Json& b : *it) {
        if (!b.is_number_integer() || b.get<std::int64_t>() < 0 || b.get<std::int64_t>() > 255)
            return fail("argument \"contents\" must hold numbers from 0 to 255");
        bytes.push_back(static_cast<char>(b.get<int>()));
    }
    return bytes;
}

Result<Json> writeContents(const Json& args, const std::string& path, const Result<std::string>& contents) {
    if (!contents) return Error{contents.error()};
    auto append = flag(args, "append", false);
    if (!append) return Error{append.error()};
    if (auto written = writeWholeFile(path, contents.value(), append.value()); !written)
        return cannot("write", path, written.error());
    return Json();
}

Result<Json> writeBytes(const Json& args, const std::string& path) {
    return writeContents(args, path, bytesArgument(args));
}

Result<Json> writeText(const Json& args, const std::string& path) {
    return writeContents(args, path, requireText(args, "contents"));
}

Result<Json> removePath(const Json& args, const std::string& path) {
    auto recursive = flag(args, "recursive", false);
    if (!recursive) return Error{recursive.error()};
    if (recursive.value()) {
        std::error_code ec;
        fs::remove_all(path, ec);
        if (ec) return cannot("remove", path, ec.message());
        return Json();
    }
    if (g_remove(path.c_str()) != 0) return cannot("remove", path, osErrorText(errno));
    return Json();
}

}  // namespace

std::vector<Command> fileFacilityCommands(std::shared_ptr<const FileScope> scope) {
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
