/*
 * Carries the pair of identifiers that ties one work item to one meeting.
 */
#pragma once

#include <cstddef>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/commands/WorkspaceCommandKind.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede::commands {

struct LinkMeeting {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::linkMeeting;

    WorkspaceCommandID commandID;
    // WorkItemID and MeetingID are separate types in the includes, and UnlinkMeeting carries just
    // this one, with no meeting.
    WorkItemID itemID;
    MeetingID meetingID;

    friend bool operator==(const LinkMeeting&, const LinkMeeting&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::LinkMeeting);
