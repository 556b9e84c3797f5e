#pragma once

#include <optional>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of moving a workspace to another owner. "owner_team_id" is always written: null
// moves the workspace to the requesting user.
struct SharedWorkspaceOwnerUpdateRequest {
    std::optional<UUID> ownerTeamID;
    // The user accepted that the move deletes the project's remote attachments.
    bool confirmAttachmentDeletion = false;
    static constexpr auto members = std::tuple{
        &SharedWorkspaceOwnerUpdateRequest::ownerTeamID,
        &SharedWorkspaceOwnerUpdateRequest::confirmAttachmentDeletion};

    friend bool operator==(const SharedWorkspaceOwnerUpdateRequest&, const SharedWorkspaceOwnerUpdateRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedWorkspaceOwnerUpdateRequest);
