#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One invitation of an e-mail address, as the server gives it, to a server workspace or to
// a team. The two kinds hold the same fields and differ only in what they invite to: `Head`
// holds the invitation's id and the id of the workspace or team (its own name for it, and
// the key the server gives it, `Head::targetKey`); the rest is here once.
template <typename Head>
struct SharedInvite : Head {
    // The status of an invitation still open; other statuses are held as the server sends them.
    static constexpr std::string_view pendingStatus = "pending";

    std::string invitedEmail;
    // The user who sent it.
    UUID inviterUserID;
    std::string status;
    Instant expiresAt;
    Instant createdAt;
    static constexpr auto members =
        std::tuple_cat(Head::members, std::tuple{&SharedInvite::invitedEmail, &SharedInvite::inviterUserID,
                                                 &SharedInvite::status, &SharedInvite::expiresAt, &SharedInvite::createdAt});

    friend bool operator==(const SharedInvite&, const SharedInvite&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

template <typename Head>
struct std::hash<dovede::SharedInvite<Head>> {
    std::size_t operator()(const dovede::SharedInvite<Head>& value) const noexcept { return value.hashValue(); }
};
