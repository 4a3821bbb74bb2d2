/*
 * Keeps one text in the Secret Service through libsecret's synchronous calls, which block until
 * the service answers. load, save and clear pass the same schema and the same service and account
 * pair, and that pair is what makes them reach the same item. Each wraps the raw GError at once,
 * so it is freed on every return path.
 */
#include "platform/keychain_secret.h"

#include <libsecret/secret.h>

#include <memory>

namespace lumora {
namespace {

const SecretSchema* itemSchema() {
    // DONT_MATCH_NAME: items made by other tools with the same two
    // attributes are found too.
    static const SecretSchema schema = [] {
        // Zeroed first because libsecret stops at the first attribute without a name; the entries
        // after these two must stay null.
        SecretSchema s{};
        s.name = "com.quillfern.lumora.Password";
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

struct ErrorDeleter {
    void operator()(GError* e) const { g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

Error keychainError(const GError* error, const char* fallback) {
    return fail(error && error->message && *error->message ? error->message : fallback);
}

}  // namespace

SecretServiceKeychain::SecretServiceKeychain(std::string service, std::string account)
    : service_(std::move(service)), account_(std::move(account)) {}

// An empty optional means no item was found, which is not an error. The caller must tell the two
// apart.
Result<std::optional<std::string>> SecretServiceKeychain::load() {
    GError* raw = nullptr;
    // The attributes are variadic name and value pairs matching the schema's names, and the final
    // nullptr ends the list.
    gchar* secret = secret_password_lookup_sync(itemSchema(), nullptr, &raw, "service",
                                                service_.c_str(), "account", account_.c_str(),
                                                nullptr);
    ErrorPtr error(raw);
    if (error) return keychainError(error.get(), "The keychain could not be read.");
    if (!secret) return std::optional<std::string>{};
    std::string value(secret);
    // The value is copied first, since this wipes and frees libsecret's buffer.
    secret_password_free(secret);
    if (!g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr))
        return fail("The keychain item is not valid UTF-8 text.");
    return std::optional<std::string>{std::move(value)};
}

Status SecretServiceKeychain::save(const std::string& address) {
    GError* raw = nullptr;
    // The label is only for display in keyring tools; lookups go by the attributes. Storing again
    // with the same attributes replaces the item.
    const std::string label = service_ + " (" + account_ + ")";
    const gboolean stored = secret_password_store_sync(
        itemSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), address.c_str(), nullptr, &raw,
        "service", service_.c_str(), "account", account_.c_str(), nullptr);
    ErrorPtr error(raw);
    if (!stored || error) return keychainError(error.get(), "The keychain could not be written.");
    return okStatus();
}

Status SecretServiceKeychain::clear() {
    GError* raw = nullptr;
    secret_password_clear_sync(itemSchema(), nullptr, &raw, "service", service_.c_str(),
                               "account", account_.c_str(), nullptr);
    ErrorPtr error(raw);
    // FALSE without an error means there was nothing to remove.
    if (error) return keychainError(error.get(), "The keychain could not be cleared.");
    return okStatus();
}

}  // namespace lumora
