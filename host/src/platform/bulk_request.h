#pragma once
// The bridge's path for calls that carry a large text (a rescue copy of a
// whole universe): the page posts the text as the body of a request to
// lumora://localhost/.bridge/<command> instead of a script message, which
// would copy it through several encodings. The same token and permissions
// guard it as every bridge call.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/command.h"

namespace lumora {

inline constexpr std::string_view kBulkPathPrefix = "/.bridge/";

// The commands that may take their "contents" from a request body.
bool takesBulkText(std::string_view command);

struct BulkRequestHead {
    std::string_view method;
    std::string_view path;             // unescaped request path
    std::optional<std::string_view> token;  // X-Lumora-Token
    std::optional<std::string_view> args;   // X-Lumora-Args: URI-escaped JSON object
};

// The message {cmd, args} the request stands for (its body still to be read
// into args.contents), or the refusal the page is answered with.
Result<Json> acceptBulkRequest(const BulkRequestHead& head, std::string_view expectedToken);

// Whether `path` is an address of the bulk path (never a document).
bool isBulkPath(std::string_view path);

}  // namespace lumora
