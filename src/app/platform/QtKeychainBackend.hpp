#pragma once

#include "app/platform/KeychainBackend.hpp"

namespace dovede {

// The desktop's key store (Secret Service on Linux) through QtKeychain, never with a plain
// file in its place. Each call waits for the key store on the calling thread.
class QtKeychainBackend final : public KeychainBackend {
public:
    Read read(const std::string& service, const std::string& account) override;
    KeychainStatus write(const std::string& service, const std::string& account, const std::string& data) override;
    KeychainStatus remove(const std::string& service, const std::string& account) override;
};

}  // namespace dovede
