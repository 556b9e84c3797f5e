#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/SharedWorkspaceMember.hpp"
#include "core/models/SharedWorkspaceRole.hpp"
#include "core/models/WorkspaceLifecycle.hpp"
#include "core/support/Hashing.hpp"
#include "core/support/Instant.hpp"
#include "core/support/Uuid.hpp"

namespace dovede {

// One server workspace of the account: who owns it and who its members are.
struct SharedWorkspace {
    UUID id;
    std::string name;
    // The owning account.
    UUID ownerUserID;
    // The signed-in user's role.
    SharedWorkspaceRole role = SharedWorkspaceRole::member;
    Instant createdAt;
    Instant updatedAt;
    std::vector<SharedWorkspaceMember> members;
    std::optional<Instant> deletedAt;
    std::optional<UUID> deletedByUserID;
    std::optional<UUID> ownerTeamID;

    // Deleted (by whom, restorable for the retention window) when a deletion time is
    // present; live otherwise.
    WorkspaceLifecycle lifecycle() const {
        if (!deletedAt) return WorkspaceLifecycle::live();
        return WorkspaceLifecycle::deleted(*deletedAt, deletedByUserID,
                                           deletedAt->addingSeconds(WorkspaceLifecycle::retention));
    }

    friend bool operator==(const SharedWorkspace&, const SharedWorkspace&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, name, ownerUserID, role, createdAt, updatedAt, members, deletedAt, deletedByUserID,
                        ownerTeamID)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspace);
