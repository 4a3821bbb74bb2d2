#pragma once
// One posted bridge call in flight: reads the request body, hands the call to
// the dispatcher and answers the request with the result.
#include <webkit/webkit.h>

#include <functional>
#include <string>

#include "bridge/command.h"

namespace lumora {

// Runs the call `message` ({cmd, args}) of window `label` with args.contents
// read from the request's body; answers the request once, whatever happens.
// `dispatch` runs on the main thread.
void runBulkCall(WebKitURISchemeRequest* request, std::string label, Json message,
                 std::function<void(const std::string& label, Json message, Reply reply)> dispatch);

// Answers a refused request with the reason as its text.
void refuseBulkRequest(WebKitURISchemeRequest* request, int status, const std::string& reason);

}  // namespace lumora
