#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The body of inviting an e-mail address to a workspace or a team; the address goes as the
// caller wrote it.
struct SharedInviteCreateRequest {
    std::string email;

    static constexpr auto members = std::tuple{&SharedInviteCreateRequest::email};

    friend bool operator==(const SharedInviteCreateRequest&, const SharedInviteCreateRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedInviteCreateRequest);
