#pragma once

#include <optional>

#include "core/models/agents/AgentReportsSync.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// What follows a new shared board in the stores beside the board: every feature's chores,
// unblocking and the agents' view of it. Main thread only.
class SharedBoardFollowUpStoring {
public:
    virtual ~SharedBoardFollowUpStoring() = default;

    // Every feature's chores after a change of the board, once (the same list a local
    // change runs).
    virtual void afterSnapshotChange() = 0;
    virtual void registerUnblockingCompletionIfNeeded(const WorkItemID& itemID) = 0;
    virtual void setAgentBoardAcquiredProjectID(std::optional<ProjectID> projectID) = 0;
    virtual void setAgentReportsSyncedAt(std::optional<AgentReportsSync> synced) = 0;
};

}  // namespace dovede
