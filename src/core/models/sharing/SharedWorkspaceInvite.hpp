#pragma once

#include <string_view>
#include <tuple>

#include "core/models/sharing/SharedInvite.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What an invitation to a server workspace names first: itself and the workspace.
struct WorkspaceInviteHead {
    static constexpr std::string_view targetKey = "workspace_id";

    UUID id;
    UUID workspaceID;
    static constexpr auto members = std::tuple{&WorkspaceInviteHead::id, &WorkspaceInviteHead::workspaceID};

    friend bool operator==(const WorkspaceInviteHead&, const WorkspaceInviteHead&) = default;
};

// One invitation to a server workspace.
using SharedWorkspaceInvite = SharedInvite<WorkspaceInviteHead>;

}  // namespace dovede
