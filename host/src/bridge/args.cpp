/*
 * Reads one named member of a command's JSON arguments as a checked C++ value. Each reader looks
 * the member up through member(), so a missing member and an explicit null mean the same: an error
 * for the required readers, an empty optional or the fallback for the others. A value of the wrong
 * type is refused in both kinds, with the argument's name in the message.
 */
#include "bridge/args.h"

namespace lumora {
namespace {

// The pointer leads into args, so it holds only while args lives unchanged. Arguments that are not
// an object give null as well.
const Json* member(const Json& args, const char* name) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(name);
    return it == args.end() || it->is_null() ? nullptr : &*it;
}

std::string named(const char* name) { return std::string("argument \"") + name + "\""; }

}  // namespace

Result<std::string> requireText(const Json& args, const char* name) {
    const Json* value = member(args, name);
    if (!value) return fail("missing " + named(name));
    if (!value->is_string()) return fail(named(name) + " must be text");
    return value->get<std::string>();
}

Result<std::string_view> requireTextView(const Json& args, const char* name) {
    const Json* value = member(args, name);
    if (!value) return fail("missing " + named(name));
    if (!value->is_string()) return fail(named(name) + " must be text");
    return std::string_view(value->get_ref<const std::string&>());
}

Result<std::optional<std::string>> optionalText(const Json& args, const char* name) {
    const Json* value = member(args, name);
    if (!value) return std::optional<std::string>{};
    if (!value->is_string()) return fail(named(name) + " must be text");
    return std::optional<std::string>(value->get<std::string>());
}

Result<bool> flag(const Json& args, const char* name, bool fallback) {
    const Json* value = member(args, name);
    if (!value) return fallback;
    if (!value->is_boolean()) return fail(named(name) + " must be true or false");
    return value->get<bool>();
}

Result<std::optional<std::int64_t>> optionalInteger(const Json& args, const char* name) {
    const Json* value = member(args, name);
    if (!value) return std::optional<std::int64_t>{};
    if (value->is_number_integer()) return std::optional<std::int64_t>(value->get<std::int64_t>());
    if (value->is_number_float()) {
        const double d = value->get<double>();
        // A float passes only when truncation loses nothing: 3.0 becomes 3, while 2.5 truncates to
        // 2, differs, and falls through to the error.
        if (d == static_cast<double>(static_cast<std::int64_t>(d)))
            return std::optional<std::int64_t>(static_cast<std::int64_t>(d));
    }
    return fail(named(name) + " must be a whole number");
}

}  // namespace lumora
