#pragma once
// WebDriver control of the host, for tests only: compiled in when the build
// turns LUMORA_TEST_AUTOMATION on, refused otherwise.
#include <webkit/webkit.h>

#include <functional>

#include "bridge/result.h"

namespace lumora {

// Whether this binary was built with automation.
bool automationAvailable();

// Lets a WebDriver session drive `context`; every session asks for a window
// through `mainView`, which answers the main window's view (opening it if
// needed) or null.
Status allowAutomation(WebKitWebContext* context, std::function<WebKitWebView*()> mainView);

}  // namespace lumora
