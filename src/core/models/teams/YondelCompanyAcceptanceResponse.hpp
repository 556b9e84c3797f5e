#pragma once


#include <tuple>
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The reply of accepting a company invitation; `replayed` when it had been accepted before.
struct YondelCompanyAcceptanceResponse {
    UUID companyID;
    bool replayed = false;

    static constexpr auto members = std::tuple{
        &YondelCompanyAcceptanceResponse::companyID, &YondelCompanyAcceptanceResponse::replayed
    };

    friend bool operator==(const YondelCompanyAcceptanceResponse&, const YondelCompanyAcceptanceResponse&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCompanyAcceptanceResponse);
