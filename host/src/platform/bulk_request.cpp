#include "platform/bulk_request.h"

#include <glib.h>

#include <array>

#include "bridge/page_message.h"
#include "platform/gobject_ptr.h"

namespace lumora {
namespace {

constexpr std::array<std::string_view, 1> kBulkCommands = {"fs.writeTextFile"};

// Compares without leaving the length of a matching prefix in the timing.
bool sameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

bool takesBulkText(std::string_view command) {
    for (std::string_view c : kBulkCommands)
        if (c == command) return true;
    return false;
}

bool isBulkPath(std::string_view path) { return path.starts_with(kBulkPathPrefix); }

Result<Json> acceptBulkRequest(const BulkRequestHead& head, std::string_view expectedToken) {
    if (!isBulkPath(head.path)) return fail("not a bridge address");
    // A page can make the browser load an address (an image, a link) but only
    // its own script can post with our headers.
    if (head.method != "POST") return fail("refused: bridge calls are posted");
    if (!head.token || !sameToken(*head.token, expectedToken)) return fail("refused: this document may not call Lumora");
    const std::string command(head.path.substr(kBulkPathPrefix.size()));
    if (!takesBulkText(command)) return fail("refused: " + command + " does not take a body");
    if (!head.args) return fail(command + ": the arguments are missing");
    const std::string escaped(*head.args);
    GCharPtr text(g_uri_unescape_string(escaped.c_str(), nullptr));
    if (!text) return fail(command + ": the arguments are not escaped text");
    Json args = parsePageMessage(text.get());
    if (!args.is_object()) return fail(command + ": the arguments must be an object");
    if (args.contains("contents")) return fail(command + ": the contents come in the body");
    return Json{{"cmd", command}, {"args", std::move(args)}};
}

}  // namespace lumora
