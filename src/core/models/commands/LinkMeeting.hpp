#pragma once

#include <cstddef>

#include "core/models/MeetingID.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceCommandKind.hpp"
#include "core/support/Hashing.hpp"

namespace dovede::commands {

struct LinkMeeting {
    static constexpr WorkspaceCommandKind commandKind = WorkspaceCommandKind::linkMeeting;

    WorkspaceCommandID commandID;
    WorkItemID itemID;
    MeetingID meetingID;

    friend bool operator==(const LinkMeeting&, const LinkMeeting&) = default;
    std::size_t hashValue() const;
};

}  // namespace dovede::commands

DOVEDE_STD_HASH(dovede::commands::LinkMeeting);
