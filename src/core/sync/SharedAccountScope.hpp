#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

class SignedInAccount;

// Who and where shared work started for, taken before its first wait: the store's account
// scope generation (raised by every reset of the account's scope), the signed-in user and the workspace server's address. An answer that
// arrives after any of them changed belongs to another account, project scope or server
// and is dropped.
struct SharedAccountScope {
    std::uint64_t generation = 0;
    std::optional<UUID> userID;
    // Empty when the account has no server client.
    std::string baseURL;

    static SharedAccountScope capture(const SignedInAccount& account);
    bool holds(const SignedInAccount& account) const { return capture(account) == *this; }

    friend bool operator==(const SharedAccountScope&, const SharedAccountScope&) = default;
};

}  // namespace dovede
