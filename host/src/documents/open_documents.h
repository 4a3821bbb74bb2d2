#pragma once
// Documents the desktop asks us to open: which are ours, and handing each
// accepted one to the pending slot, the delivered-paths registry and the
// windows.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

// The local path of a `.verse` or `.json` document named by `uri`, or
// nothing for any other address. The suffix test is exact (case matters);
// bytes that are not UTF-8 become U+FFFD.
std::optional<std::string> acceptedDocumentPath(const std::string& uri);

struct DocumentSinks {
    std::function<void(const std::string&)> remember;  // paths read_file_bytes may read
    std::function<bool(const std::string&)> store;     // the pending slot; false if unusable
    std::function<void(const std::string&)> emit;      // `verse-open` to every window
};

// Each accepted document in order: remembered, stored (the slot ends up with
// the last), and emitted, whether or not the slot took it.
void deliverOpenedDocuments(const std::vector<std::string>& uris, const DocumentSinks& sinks);

}  // namespace lumora
