#pragma once

#include <optional>
#include <unordered_set>

#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The people of a shared project: the accounts that are members now and the project's
// owner, when known.
struct ProjectMembership {
    std::unordered_set<UUID> activeMemberUserIDs;
    std::optional<UUID> ownerUserID;

    // Whether the account is in the project now. The owner counts as active even when the
    // member list leaves them out.
    bool isActive(const UUID& userID) const {
        return activeMemberUserIDs.contains(userID) || ownerUserID == userID;
    }

    friend bool operator==(const ProjectMembership&, const ProjectMembership&) = default;
};

}  // namespace dovede
