#pragma once
// The page's alert, confirm and prompt answered with the app's own modal
// dialogs, titled with the app's name: WebKit's built-in sheet is titled with
// the page's internal address. Before-unload questions and views driven by
// WebDriver (which answers WebKit's own dialogs) keep WebKit's.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

namespace lumora {

void presentScriptDialogs(WebKitWebView* view, const std::string& title);

}  // namespace lumora
