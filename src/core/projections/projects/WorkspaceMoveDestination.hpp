#pragma once

#include <optional>
#include <string>

#include "core/models/sharing/WorkspaceBillingOwner.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// One owner a shared project can be moved to, with the label the move sheet shows.
struct WorkspaceMoveDestination {
    WorkspaceBillingOwner owner;
    std::string title;

    // "personal", or the team's id text: two destinations are the same choice when equal.
    std::string id() const { return owner.id(); }
    std::optional<UUID> teamID() const { return owner.teamID(); }

    friend bool operator==(const WorkspaceMoveDestination&, const WorkspaceMoveDestination&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(owner, title).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceMoveDestination);
