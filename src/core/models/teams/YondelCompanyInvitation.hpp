/*
 * Holds one company invitation as a plain value that can be compared and hashed, with the
 * company's name beside its identifier.
 */
#pragma once

#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// An invitation of the signed-in user to a Yondel company.
struct YondelCompanyInvitation {
    UUID id;
    UUID companyID;
    std::string companyName;
    std::string invitedEmail;
    Instant expiresAt;
    Instant createdAt;

    // The JSON field table names its keys in this order and the hash runs over this tuple, so a
    // new field belongs here and in the table alike.
    static constexpr auto members = std::tuple{
        &YondelCompanyInvitation::id, &YondelCompanyInvitation::companyID, &YondelCompanyInvitation::companyName,
        &YondelCompanyInvitation::invitedEmail, &YondelCompanyInvitation::expiresAt,
        &YondelCompanyInvitation::createdAt
    };

    friend bool operator==(const YondelCompanyInvitation&, const YondelCompanyInvitation&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCompanyInvitation);
