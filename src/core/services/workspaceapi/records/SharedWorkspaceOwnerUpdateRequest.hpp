#pragma once

#include <optional>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of moving a workspace to another owner. "owner_team_id" is always written: null
// moves the workspace to the requesting user.
struct SharedWorkspaceOwnerUpdateRequest {
    std::optional<UUID> ownerTeamID;
    // The user accepted that the move deletes the project's remote attachments.
    bool confirmAttachmentDeletion = false;

    friend bool operator==(const SharedWorkspaceOwnerUpdateRequest&, const SharedWorkspaceOwnerUpdateRequest&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(ownerTeamID, confirmAttachmentDeletion).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceOwnerUpdateRequest);
