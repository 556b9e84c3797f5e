#pragma once


#include <tuple>
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of handing a workspace to another member.
struct TransferOwnershipRequest {
    UUID newOwnerUserID;
    // The current owner also leaves the workspace.
    bool leave = false;

    static constexpr auto members = std::tuple{
        &TransferOwnershipRequest::newOwnerUserID, &TransferOwnershipRequest::leave
    };

    friend bool operator==(const TransferOwnershipRequest&, const TransferOwnershipRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::TransferOwnershipRequest);
