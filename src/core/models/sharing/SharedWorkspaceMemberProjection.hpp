#pragma once

#include <optional>
#include <string>

#include "core/models/sharing/SharedWorkspaceRole.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One member of the active shared project's roster.
struct SharedWorkspaceMemberProjection {
    UUID userID;
    std::optional<std::string> displayName;
    SharedWorkspaceRole role = SharedWorkspaceRole::member;

    friend bool operator==(const SharedWorkspaceMemberProjection&, const SharedWorkspaceMemberProjection&) = default;
};

}  // namespace dovede
