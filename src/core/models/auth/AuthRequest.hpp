#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of the e-mail and password sign-up and log-in; sent as the caller typed it.
struct AuthRequest {
    std::string email;
    std::string password;

    static constexpr auto members = std::tuple{&AuthRequest::email, &AuthRequest::password};

    friend bool operator==(const AuthRequest&, const AuthRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AuthRequest);
