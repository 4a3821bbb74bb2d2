#pragma once
// Where the feed address is kept. The real store is the Secret Service;
// tests use an in-memory one.
#include <optional>
#include <string>

#include "bridge/result.h"

namespace lumora {

class FeedKeychain {
public:
    virtual ~FeedKeychain() = default;
    // Nothing stored is a value (nullopt), not an error.
    virtual Result<std::optional<std::string>> load() = 0;
    virtual Status save(const std::string& address) = 0;
    // Removing an address that is not there succeeds.
    virtual Status clear() = 0;
};

}  // namespace lumora
