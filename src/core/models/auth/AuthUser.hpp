#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The signed-in account's user as the account server describes it.
struct AuthUser {
    UUID id;
    std::string email;
    // The name the user chose in the profile.
    std::optional<std::string> profileDisplayName;
    Instant createdAt;

    static constexpr auto members = std::tuple{
        &AuthUser::id, &AuthUser::email, &AuthUser::profileDisplayName, &AuthUser::createdAt
    };

    // The name shown for the account: the trimmed profile name when it is not empty,
    // else the e-mail address's first non-empty piece before an "@", else the address.
    std::string displayName() const;

    friend bool operator==(const AuthUser&, const AuthUser&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AuthUser);
