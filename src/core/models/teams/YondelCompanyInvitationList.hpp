/*
 * Wraps the listed invitations in a struct of their own, so that the reply's outer object decodes
 * through a field table like the other records.
 */
#pragma once

#include <tuple>
#include <vector>

#include "core/models/teams/YondelCompanyInvitation.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The reply of the company invitation listing: {"invitations": […]}.
struct YondelCompanyInvitationList {
    std::vector<YondelCompanyInvitation> invitations;

    // A tuple of one, which the field table pairs with the key "invitations".
    static constexpr auto members = std::tuple{&YondelCompanyInvitationList::invitations};

    friend bool operator==(const YondelCompanyInvitationList&, const YondelCompanyInvitationList&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCompanyInvitationList);
