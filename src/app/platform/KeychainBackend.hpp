#pragma once

#include <string>

#include "app/platform/KeychainStatus.hpp"

namespace dovede {

// The three calls the refresh-token store makes of the desktop's key store, one secret per
// service and account. `QtKeychainBackend` is the real one; tests hand the store a fake, so
// that no test ever reaches the key store of the person running it.
class KeychainBackend {
public:
    struct Read {
        KeychainStatus status = KeychainStatus::ok;
        // The secret's bytes when `status` is `ok`.
        std::string data;
    };

    virtual ~KeychainBackend() = default;

    virtual Read read(const std::string& service, const std::string& account) = 0;
    // Replaces the item in place when it exists.
    virtual KeychainStatus write(const std::string& service, const std::string& account, const std::string& data) = 0;
    virtual KeychainStatus remove(const std::string& service, const std::string& account) = 0;
};

}  // namespace dovede
