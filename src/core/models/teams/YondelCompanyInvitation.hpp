#pragma once

#include <string>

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

    friend bool operator==(const YondelCompanyInvitation&, const YondelCompanyInvitation&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(id, companyID, companyName, invitedEmail, expiresAt, createdAt).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCompanyInvitation);
