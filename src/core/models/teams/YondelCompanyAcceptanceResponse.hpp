#pragma once


#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The reply of accepting a company invitation; `replayed` when it had been accepted before.
struct YondelCompanyAcceptanceResponse {
    UUID companyID;
    bool replayed = false;

    friend bool operator==(const YondelCompanyAcceptanceResponse&, const YondelCompanyAcceptanceResponse&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(companyID, replayed).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCompanyAcceptanceResponse);
