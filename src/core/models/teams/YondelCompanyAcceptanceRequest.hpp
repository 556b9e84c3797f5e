#pragma once


#include <tuple>
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of accepting a company invitation: the invitation again, as the request.
struct YondelCompanyAcceptanceRequest {
    UUID requestID;

    static constexpr auto members = std::tuple{&YondelCompanyAcceptanceRequest::requestID};

    friend bool operator==(const YondelCompanyAcceptanceRequest&, const YondelCompanyAcceptanceRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::YondelCompanyAcceptanceRequest);
