/*
 * Holds what the server reports after an owner move, as a plain value that can be compared and
 * hashed. JSON decoding fills it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The reply of a successful owner move.
struct WorkspaceOwnerMoveResult {
    UUID workspaceID;
    // None: the workspace is owned personally.
    std::optional<UUID> ownerTeamID;
    std::int64_t attachmentsDeleted = 0;

    // The key table in the JSON codec follows this order, so reordering or adding a member here
    // means changing the keys there too.
    static constexpr auto members = std::tuple{
        &WorkspaceOwnerMoveResult::workspaceID, &WorkspaceOwnerMoveResult::ownerTeamID,
        &WorkspaceOwnerMoveResult::attachmentsDeleted
    };

    friend bool operator==(const WorkspaceOwnerMoveResult&, const WorkspaceOwnerMoveResult&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkspaceOwnerMoveResult);
