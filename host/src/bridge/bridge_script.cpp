/*
 * Builds the JavaScript that crosses between host and page, and the text form of command answers.
 * The script from bridgeScript sends calls with the window's token, by script message or as a POST
 * body, and its decode function reads what encodeAnswer wrote. Host events go the other way:
 * eventDispatchScript produces a call to the dispatch function that the injected script defined.
 * The marker letters "j" and "b" and the name __lumoraInternals therefore have to change on both
 * sides together.
 */
#include "bridge/bridge_script.h"

#include <glib.h>

#include "platform/gobject_ptr.h"
#include "platform/random_bytes.h"

namespace lumora {

// The script does nothing when the bridge object already exists or the message port is missing. In
// it, listen adds the handler locally before telling the host, so an event sent right after
// registration finds it, and takes it out again if the host refuses. Each listen call makes its
// own entry and one host registration, undone at most once by the returned function. dispatch
// walks a copy of the set and rethrows a handler's error from a timer, so one failing handler does
// not stop the rest.
std::string bridgeScript(std::string_view token) {
    static constexpr std::string_view kScript = R"JS((() => {
  'use strict';
  if (window.__lumoraInternals) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const port = handlers && handlers.lumora;
  if (!port) return;
  const post = port.postMessage.bind(port);
  const token = '@TOKEN@';
  // Taken before any page script runs, so no page can watch the token go by.
  const send = window.fetch.bind(window);

  const fromBase64 = (text) => {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i += 1) bytes[i] = raw.charCodeAt(i);
    return bytes;
  };
  const decode = (answer) => {
    if (typeof answer !== 'string' || answer.length === 0) return answer;
    return answer.charAt(0) === 'b' ? fromBase64(answer.slice(1)) : JSON.parse(answer.slice(1));
  };
  const asError = (reason) =>
    new Error(reason && typeof reason.message === 'string' ? reason.message : String(reason));

  function invoke(cmd, args) {
    try {
      return post({ cmd: String(cmd), args: args === undefined ? {} : args, token })
        .then(decode, (reason) => { throw asError(reason); });
    } catch (error) {
      return Promise.reject(asError(error));
    }
  }

  // A large text goes as a request body: a script message would copy it
  // through several encodings. Only commands that take "contents" accept it.
  async function invokeWithText(cmd, args, text) {
    let response;
    try {
      response = await send('/.bridge/' + encodeURIComponent(String(cmd)), {
        method: 'POST',
        headers: {
          'X-Lumora-Token': token,
          'X-Lumora-Args': encodeURIComponent(JSON.stringify(args === undefined ? {} : args)),
        },
        body: String(text),
        cache: 'no-store',
      });
    } catch (error) {
      throw asError(error);
    }
    const answer = await response.text();
    if (!response.ok) throw new Error(answer || 'the host refused the call');
    return decode(answer);
  }

  const listeners = new Map();
  function forget(name, entry) {
    const set = listeners.get(name);
    if (!set) return;
    set.delete(entry);
    if (set.size === 0) listeners.delete(name);
  }
  // Resolves to a function that removes the handler again.
  async function listen(event, handler) {
    if (typeof handler !== 'function') throw new TypeError('listen needs a handler function');
    const name = String(event);
    const entry = (payload) => handler(payload);
    if (!listeners.has(name)) listeners.set(name, new Set());
    listeners.get(name).add(entry);
    try {
      await invoke('event.listen', { event: name });
    } catch (error) {
      forget(name, entry);
      throw error;
    }
    let active = true;
    return () => {
      if (!active) return;
      active = false;
      forget(name, entry);
      invoke('event.unlisten', { event: name }).catch(() => {});
    };
  }
  function dispatch(event, payload) {
    const set = listeners.get(event);
    if (!set) return;
    for (const entry of [...set]) {
      try {
        entry(payload);
      } catch (error) {
        setTimeout(() => { throw error; });
      }
    }
  }

  const target = (label) => (label === undefined ? {} : { label });
  const windowApi = Object.freeze({
    create: (options) => invoke('window.create', options),
    close: (label) => invoke('window.close', target(label)),
    setFocus: (label) => invoke('window.setFocus', target(label)),
    setTitle: (title, label) => invoke('window.setTitle', { ...target(label), title }),
    setFullScreen: (fullScreen, label) => invoke('window.setFullScreen', { ...target(label), fullScreen }),
    isFullScreen: (label) => invoke('window.isFullScreen', target(label)),
  });
  const api = Object.freeze({
    invoke,
    invokeWithText,
    listen,
    emit: (event, payload) => invoke('event.emit', { event, payload }),
    emitTo: (label, event, payload) => invoke('event.emitTo', { target: label, event, payload }),
    window: windowApi,
  });
  const fixed = (value) => ({ value, enumerable: false, configurable: false, writable: false });
  Object.defineProperty(window, '__lumoraInternals', fixed(Object.freeze({ invoke, invokeWithText, listen, dispatch })));
  Object.defineProperty(window, 'lumoraHost', fixed(api));
})();
)JS";
    std::string script(kScript);
    // The 7 is the length of "@TOKEN@", which must occur in the script. The token lands inside a
    // single-quoted JavaScript literal without escaping, so it must hold no quote, backslash or
    // line break; hex digits meet that.
    script.replace(script.find("@TOKEN@"), 7, token);
    return script;
}

Result<std::string> newBridgeToken() { return randomHex(16); }

namespace {

std::string toJsonText(const Json& value) {
    // ASCII-only output is a valid script literal whatever the text holds.
    return value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace

// The event name goes through Json to be quoted and escaped like the payload: event "saved" with
// {"n":1} ends in dispatch("saved", {"n":1}). The leading && makes the script a no-op in a
// document without the bridge object.
std::string eventDispatchScript(const std::string& event, const Json& payload) {
    return "window.__lumoraInternals && window.__lumoraInternals.dispatch(" + toJsonText(Json(event)) + ", " +
           toJsonText(payload) + ");";
}

std::string encodeAnswer(const Json& value) {
    // Only a value that is binary as a whole takes this path; binary nested in an object or array
    // goes through the JSON branch. The bytes 1, 2, 3 travel as "bAQID".
    if (value.is_binary()) {
        const auto& bytes = value.get_binary();
        GCharPtr encoded(g_base64_encode(bytes.data(), bytes.size()));
        return "b" + std::string(encoded.get());
    }
    // The prefix is written for every JSON value, so true becomes "jtrue" and null becomes
    // "jnull"; the page cuts off one character and parses the rest.
    return "j" + toJsonText(value);
}

}  // namespace lumora
