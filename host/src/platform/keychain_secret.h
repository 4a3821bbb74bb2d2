#pragma once
// The calendar feed address as a Secret Service item (service + account
// attributes), the desktop's counterpart of a generic keychain password.
#include <string>

#include "calendar/feed_keychain.h"

namespace lumora {

class SecretServiceKeychain final : public FeedKeychain {
public:
    SecretServiceKeychain(std::string service, std::string account);

    Result<std::optional<std::string>> load() override;
    Status save(const std::string& address) override;
    Status clear() override;

private:
    std::string service_;
    std::string account_;
};

}  // namespace lumora
