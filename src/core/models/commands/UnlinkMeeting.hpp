/*
 * Carries the request to take the meeting link off one work item.
 */
#pragma once

#include <cstddef>

#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct UnlinkMeeting {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::unlinkMeeting;

    WorkspaceCommandID commandID;
    // The one target given. LinkMeeting also names the meeting, but here no MeetingID says which
    // one is unlinked.
    WorkItemID itemID;

    friend bool operator==(const UnlinkMeeting&, const UnlinkMeeting&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::UnlinkMeeting);
