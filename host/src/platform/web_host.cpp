/*
 * Runs the application's WebKit windows and carries calls between their pages and the host's
 * callbacks. openWindow gives each window a Record with its own content manager, view and token,
 * and the signal handlers get that Record as their data. A call comes in either as a script
 * message or as a bulk request through the document scheme; both paths check the sender's address
 * and token and then meet in handleMessage. A Record lives from openWindow until its window's
 * "destroy" signal, and its handlers have to be disconnected before it is freed.
 */
#include "platform/web_host.h"

#include <memory>
#include <string>

#include <libsoup/soup.h>

#include "assets/scheme_handler.h"
#include "platform/bulk_call.h"
#include "platform/bulk_request.h"
#include "platform/automation.h"
#include "platform/script_dialogs.h"
#include "product_info.h"
#include "platform/page_keys.h"
#include "platform/render_features.h"
#include "bridge/bridge_script.h"
#include "bridge/origin.h"
#include "bridge/page_message.h"

namespace lumora {

// GTK and WebKit signal handlers hold this object's plain address, so it is kept behind a
// unique_ptr in windows_ and must not move while they are connected.
struct WebHost::Record {
    WebHost* host = nullptr;
    std::string label;
    GtkWindow* window = nullptr;    // owned by GTK as a toplevel
    WebKitWebView* view = nullptr;  // owned by the window
    // Our own reference: the window disposes its child before it emits
    // "destroy", and we still disconnect from the view there.
    GObjectPtr<WebKitWebView> keepView;
    GObjectPtr<WebKitUserContentManager> content;
    std::string token;  // known to this window's bridge script only
};

namespace {

// Holds the page's pending reply; answers exactly once, and answers with an
// error if it is dropped unanswered so the page's promise always settles.
class PageReply {
public:
    // Both the reply and the context are kept by reference count, because the answer may come long
    // after the signal handler that received them has returned.
    PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : reply_(webkit_script_message_reply_ref(reply)), context_(GObjectPtr<JSCContext>::retain(context)) {}
    ~PageReply() {
        if (reply_) answer(fail("the host dropped the call"));
    }
    PageReply(const PageReply&) = delete;
    PageReply& operator=(const PageReply&) = delete;

    void answer(Result<Json> result) {
        // A second answer is ignored, so the catch block in onScriptMessage and the destructor can
        // answer without knowing whether someone did before.
        if (!reply_) return;
        if (result) {
            const std::string text = encodeAnswer(result.value());
            auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(context_.get(), text.c_str()));
            webkit_script_message_reply_return_value(reply_, value.get());
        } else {
            webkit_script_message_reply_return_error_message(reply_, result.error().c_str());
        }
        webkit_script_message_reply_unref(reply_);
        reply_ = nullptr;
    }

private:
    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> context_;
};

// Checks the document's address first, then has the parsed message accepted against the window's
// token. A refusal is answered at once, and only an accepted message reaches handleMessage.
void receiveScriptMessage(WebHost::Record* record, JSCValue* value, const std::shared_ptr<PageReply>& pageReply) {
    // Only documents of our own origin may use the bridge.
    const char* uri = webkit_web_view_get_uri(record->view);
    if (!uri || !isOwnOrigin(uri)) {
        pageReply->answer(fail("refused: this document may not call Lumora"));
        return;
    }
    Json message;
    if (GCharPtr text(jsc_value_to_json(value, 0)); text) message = parsePageMessage(text.get());
    // Only the window's own bridge object knows the token.
    auto accepted = acceptPageMessage(std::move(message), record->token);
    if (!accepted) {
        pageReply->answer(Error{accepted.error()});
        return;
    }
    // The closure shares ownership of pageReply: when the last copy is destroyed uncalled,
    // ~PageReply sends the error.
    Reply replyFn = [pageReply](Result<Json> result) { pageReply->answer(std::move(result)); };
    record->host->handleMessage(record->label, std::move(accepted).value(), std::move(replyFn));
}

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                         gpointer data) {
    auto* record = static_cast<WebHost::Record*>(data);
    auto pageReply = std::make_shared<PageReply>(reply, jsc_value_get_context(value));
    // Nothing a page sends may unwind into GTK and end the process.
    try {
        receiveScriptMessage(record, value, pageReply);
    } catch (...) {
        pageReply->answer(fail("the host could not handle that message"));
    }
    // TRUE tells WebKit that the reply is taken care of, even if it is sent later.
    return TRUE;
}

// Sorts the addresses a window may go to. For a blob address the 5 characters of "blob:" are cut
// off and the origin behind them is checked, so a blob made by another origin is refused.
bool allowedNavigation(const char* uri) {
    if (!uri) return false;
    const std::string text(uri);
    if (text == "about:blank" || text == "about:srcdoc") return true;
    if (text.starts_with("blob:")) return isOwnOrigin(text.substr(5));
    return isOwnOrigin(text);
}

// Test builds driven over WebDriver also open benchmark pages served on the
// loopback interface; such pages never reach the bridge (not our origin).
bool allowedForAutomation(const char* uri) {
    return automationAvailable() && uri && std::string(uri).starts_with("http://127.0.0.1:");
}

// Returning TRUE means the decision was made here, and FALSE leaves it to WebKit's default. A
// request for a new window is always ignored, and a navigation is ignored unless its address is
// allowed. Response decisions pass through.
gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);  // windows come from window.create only
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        auto* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = webkit_uri_request_get_uri(request);
        const bool driven = webkit_web_view_is_controlled_by_automation(view) && allowedForAutomation(uri);
        if (!allowedNavigation(uri) && !driven) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
    }
    return FALSE;
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // Commit is the moment the new document takes the old one's place, so whatever is kept for the
    // label's former document can go. The first load of a window commits too, so the callback must
    // cope with a label that had no page before.
    if (event != WEBKIT_LOAD_COMMITTED) return;
    auto* record = static_cast<WebHost::Record*>(data);
    record->host->documentGone(record->label);
}

void onTitleChanged(WebKitWebView* view, GParamSpec*, gpointer data) {
    auto* record = static_cast<WebHost::Record*>(data);
    const char* title = webkit_web_view_get_title(view);
    if (title && *title) gtk_window_set_title(record->window, title);
}

// The page (or a WebDriver session) asked to close: close the window as the
// user would, so the document's unload runs.
void onViewClose(WebKitWebView*, gpointer data) {
    auto* record = static_cast<WebHost::Record*>(data);
    gtk_window_close(record->window);
}

void onWindowDestroyed(GtkWidget*, gpointer data) {
    auto* record = static_cast<WebHost::Record*>(data);
    record->host->windowDestroyed(record);
}

}  // namespace

namespace {

constexpr const char* kWindowClass = "lumora-window";

// One style sheet for the display: our windows' own background is the
// theme's, not the toolkit's light grey.
void installWindowBackground(const std::string& colour) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    auto provider = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    const std::string css = std::string("window.") + kWindowClass + " { background-color: " + colour + "; }";
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(provider.get()),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

// Works byte by byte on ASCII, so an accented letter is refused. A label of 64 characters passes
// and one of 65 does not. The empty label is kept out, which lets activeLabel use it for "none".
bool validWindowLabel(const std::string& label) {
    if (label.empty() || label.size() > 64) return false;
    for (char c : label) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == ':';
        if (!ok) return false;
    }
    return true;
}

WebHost::WebHost(GtkApplication* app, const AssetStore& assets, Settings settings, Callbacks callbacks)
    : app_(app), settings_(std::move(settings)), callbacks_(std::move(callbacks)) {
    // The scheme keeps the address of assets and a lambda holding this, so the store must outlive
    // the host and the host must not be moved.
    scheme_ = std::make_unique<DocumentScheme>(DocumentScheme{
        &assets, [this](WebKitURISchemeRequest* request) { return handleBulkRequest(request); }});
    context_ = GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new());
    webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    registerDocumentScheme(context_.get(), *scheme_);
    session_ = GObjectPtr<WebKitNetworkSession>::adopt(
        webkit_network_session_new(settings_.dataDir.c_str(), settings_.cacheDir.c_str()));
    // One settings object serves the views of all windows, so a change to it reaches each of them.
    viewSettings_ = GObjectPtr<WebKitSettings>::adopt(webkit_settings_new());
    webkit_settings_set_enable_write_console_messages_to_stdout(viewSettings_.get(), settings_.consoleToStdout);
    webkit_settings_set_javascript_can_open_windows_automatically(viewSettings_.get(), FALSE);
    applyRenderFeatures(viewSettings_.get());
    if (!gdk_rgba_parse(&background_, settings_.background.c_str())) gdk_rgba_parse(&background_, "black");
    installWindowBackground(settings_.background);
    if (settings_.automation) {
        // onAutomationWindow runs before the lookup, so a window it opens as "main" is found. If
        // none is open by then, the answer is null.
        auto allowed = allowAutomation(context_.get(), [this]() -> WebKitWebView* {
            if (callbacks_.onAutomationWindow) callbacks_.onAutomationWindow();
            return webView("main");
        });
        if (!allowed) std::fprintf(stderr, "[host] %s\n", allowed.error().c_str());
    }
}

// The windows belong to GTK and can outlast this object. Disconnecting by the record's address
// keeps a later "destroy" or load signal from calling into freed memory. Windows destroyed earlier
// have already left windows_, so their pointers are not touched here.
WebHost::~WebHost() {
    for (auto& [label, record] : windows_) {
        g_signal_handlers_disconnect_by_data(record->window, record.get());
        g_signal_handlers_disconnect_by_data(record->view, record.get());
        g_signal_handlers_disconnect_by_data(record->content.get(), record.get());
    }
}

// Everything that can be refused is checked before the first GTK or WebKit object exists, so a
// failed call leaves nothing to undo. The record is wired up in full before the map takes it over.
Status WebHost::openWindow(const WindowSpec& spec) {
    if (!validWindowLabel(spec.label)) return fail("\"" + spec.label + "\" is not a valid window label");
    if (windows_.contains(spec.label)) return fail("a window labelled \"" + spec.label + "\" is already open");
    if (!isOwnOrigin(spec.address)) return fail("windows can only show Lumora's own documents");

    auto token = newBridgeToken();
    if (!token) return fail("the window's bridge token could not be made: " + token.error());

    auto record = std::make_unique<Record>();
    record->host = this;
    record->label = spec.label;
    record->content = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    record->token = std::move(token).value();
    std::string script = bridgeScript(record->token);
    // The extra text joins the same user script, so it is bound by the same limits of frame, time
    // and address, and runs after the bridge's own text.
    script += settings_.extraScript;
    // The token goes only into top-level documents of our origin, never into
    // about:blank or anything else a page could navigate its window to.
    const std::string ownDocuments = std::string(kOrigin) + "/*";
    const char* const allowList[] = {ownDocuments.c_str(), nullptr};
    WebKitUserScript* userScript =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
    webkit_user_content_manager_add_script(record->content.get(), userScript);
    webkit_user_script_unref(userScript);
    const std::string handler(kMessageHandlerName);
    webkit_user_content_manager_register_script_message_handler_with_reply(record->content.get(), handler.c_str(),
                                                                           nullptr);
    g_signal_connect(record->content.get(), ("script-message-with-reply-received::" + handler).c_str(),
                     G_CALLBACK(onScriptMessage), record.get());

    // WebKit takes the context, the session, the content manager and the automation flag at
    // construction only, so they are passed to g_object_new and cannot be set later.
    record->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_.get(),
                                                "network-session", session_.get(), "user-content-manager",
                                                record->content.get(), "settings", viewSettings_.get(),
                                                "is-controlled-by-automation", settings_.automation, nullptr));
    record->keepView = GObjectPtr<WebKitWebView>::retain(record->view);
    webkit_web_view_set_background_color(record->view, &background_);
    keepPageOwnedKeys(record->view);
    presentScriptDialogs(record->view, std::string(product::name));
    g_signal_connect(record->view, "decide-policy", G_CALLBACK(onDecidePolicy), record.get());
    g_signal_connect(record->view, "close", G_CALLBACK(onViewClose), record.get());
    g_signal_connect(record->view, "load-changed", G_CALLBACK(onLoadChanged), record.get());
    // The minimum is put on the view because GTK does not let a window shrink below what its child
    // asks for.
    if (spec.minWidth > 0 || spec.minHeight > 0)
        gtk_widget_set_size_request(GTK_WIDGET(record->view), spec.minWidth, spec.minHeight);

    record->window = GTK_WINDOW(gtk_application_window_new(app_));
    gtk_widget_add_css_class(GTK_WIDGET(record->window), kWindowClass);
    gtk_window_set_title(record->window, spec.title.c_str());
    gtk_window_set_default_size(record->window, spec.width, spec.height);
    gtk_window_set_resizable(record->window, spec.resizable);
    gtk_window_set_child(record->window, GTK_WIDGET(record->view));
    g_signal_connect(record->window, "destroy", G_CALLBACK(onWindowDestroyed), record.get());
    if (spec.followDocumentTitle)
        g_signal_connect(record->view, "notify::title", G_CALLBACK(onTitleChanged), record.get());

    webkit_web_view_load_uri(record->view, spec.address.c_str());
    if (spec.fullScreen) gtk_window_fullscreen(record->window);
    // Moving the unique_ptr leaves the Record where it is, so raw stays good after the map owns
    // it.
    Record* raw = record.get();
    windows_.emplace(spec.label, std::move(record));
    if (spec.focus) {
        gtk_window_present(raw->window);
        gtk_widget_grab_focus(GTK_WIDGET(raw->view));
    } else {
        gtk_widget_set_visible(GTK_WIDGET(raw->window), TRUE);
    }
    return okStatus();
}

std::vector<std::string> WebHost::labels() const {
    std::vector<std::string> out;
    for (const auto& [label, record] : windows_) out.push_back(label);
    return out;
}

// Returns false only when the path is not a bulk one, and the request is then untouched for the
// scheme's other handling. A refusal still returns true, as it has been answered.
bool WebHost::handleBulkRequest(WebKitURISchemeRequest* request) {
    const char* rawPath = webkit_uri_scheme_request_get_path(request);
    // Escapes are undone before the comparison, so "%61" counts as "a"; a malformed escape gives
    // null and the request is not treated as bulk.
    GCharPtr path(g_uri_unescape_string(rawPath ? rawPath : "/", nullptr));
    if (!path || !isBulkPath(path.get())) return false;
    // The sender is the view the request came from, as the host knows it.
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    Record* sender = nullptr;
    for (const auto& [label, record] : windows_)
        if (record->view == view) sender = record.get();
    const char* uri = sender ? webkit_web_view_get_uri(sender->view) : nullptr;
    if (!sender || !uri || !isOwnOrigin(uri)) {
        refuseBulkRequest(request, 403, "refused: this document may not call Lumora");
        return true;
    }
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    // An absent header gives nullopt, which differs from one that is present but empty. The views
    // point into the request's own headers, so they must not be kept beyond it.
    auto header = [headers](const char* name) -> std::optional<std::string_view> {
        const char* value = headers ? soup_message_headers_get_one(headers, name) : nullptr;
        if (!value) return std::nullopt;
        return std::string_view(value);
    };
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    const BulkRequestHead head{method ? method : "", path.get(), header("X-Lumora-Token"), header("X-Lumora-Args")};
    auto accepted = acceptBulkRequest(head, sender->token);
    if (!accepted) {
        refuseBulkRequest(request, 403, accepted.error());
        return true;
    }
    // The label comes from the sender's Record, so it does not depend on anything the page claims.
    // From here on the call takes the same way as a script message.
    runBulkCall(request, sender->label, std::move(accepted).value(),
                [this](const std::string& label, Json message, Reply reply) {
                    handleMessage(label, std::move(message), std::move(reply));
                });
    return true;
}

// The pointer is borrowed from windows_ and dies when windowDestroyed erases the entry.
WebHost::Record* WebHost::find(const std::string& label) const {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
}

namespace {
Error noWindow(const std::string& label) { return fail("no window labelled \"" + label + "\" is open"); }
}  // namespace

Status WebHost::close(const std::string& label) {
    Record* record = find(label);
    if (!record) return noWindow(label);
    // Closing may destroy the window within this call, and windowDestroyed then frees the record,
    // so nothing may use it afterwards. Success means that the window was asked to close, not that
    // it has gone.
    gtk_window_close(record->window);
    return okStatus();
}

Status WebHost::present(const std::string& label) {
    Record* record = find(label);
    if (!record) return noWindow(label);
    gtk_window_present(record->window);
    return okStatus();
}

Status WebHost::setTitle(const std::string& label, const std::string& title) {
    Record* record = find(label);
    if (!record) return noWindow(label);
    gtk_window_set_title(record->window, title.c_str());
    return okStatus();
}

Status WebHost::setFullScreen(const std::string& label, bool fullScreen) {
    Record* record = find(label);
    if (!record) return noWindow(label);
    if (fullScreen)
        gtk_window_fullscreen(record->window);
    else
        gtk_window_unfullscreen(record->window);
    return okStatus();
}

Result<bool> WebHost::isFullScreen(const std::string& label) const {
    Record* record = find(label);
    if (!record) return noWindow(label);
    return static_cast<bool>(gtk_window_is_fullscreen(record->window));
}

void WebHost::evaluate(const std::string& label, const std::string& script) {
    Record* record = find(label);
    // An unknown label is passed over silently, as the caller gets no status. Without a callback
    // the script's result and any error are dropped too.
    if (!record) return;
    webkit_web_view_evaluate_javascript(record->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
}

GtkWindow* WebHost::window(const std::string& label) const {
    Record* record = find(label);
    return record ? record->window : nullptr;
}

WebKitWebView* WebHost::webView(const std::string& label) const {
    Record* record = find(label);
    return record ? record->view : nullptr;
}

// Gives the empty string when the active window is not one of ours, such as a dialog, or when
// there is none.
std::string WebHost::activeLabel() const {
    GtkWindow* active = gtk_application_get_active_window(app_);
    for (const auto& [label, record] : windows_) {
        if (record->window == active) return label;
    }
    return {};
}

void WebHost::handleMessage(const std::string& label, Json message, Reply reply) {
    if (callbacks_.onMessage)
        callbacks_.onMessage(label, std::move(message), std::move(reply));
    else
        reply(fail("the host is not ready"));
}

void WebHost::documentGone(const std::string& label) {
    if (callbacks_.onDocumentGone) callbacks_.onDocumentGone(label);
}

void WebHost::windowDestroyed(Record* record) {
    // Copied first, because the erase below frees the record that holds it.
    const std::string label = record->label;
    // The view may already be disposed here, but our reference keeps it a
    // valid instance until the record goes.
    g_signal_handlers_disconnect_by_data(record->window, record);
    g_signal_handlers_disconnect_by_data(record->view, record);
    g_signal_handlers_disconnect_by_data(record->content.get(), record);
    webkit_user_content_manager_unregister_script_message_handler(record->content.get(),
                                                                  std::string(kMessageHandlerName).c_str(), nullptr);
    // The entry goes before the callback runs, so onDocumentGone no longer finds the window and
    // may open a new one under the same label.
    windows_.erase(label);
    documentGone(label);
}

}  // namespace lumora
