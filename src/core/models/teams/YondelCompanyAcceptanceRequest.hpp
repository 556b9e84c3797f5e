#pragma once


#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of accepting a company invitation: the invitation again, as the request.
struct YondelCompanyAcceptanceRequest {
    UUID requestID;

    friend bool operator==(const YondelCompanyAcceptanceRequest&, const YondelCompanyAcceptanceRequest&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(requestID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCompanyAcceptanceRequest);
