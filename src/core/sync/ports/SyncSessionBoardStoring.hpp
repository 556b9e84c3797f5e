#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The focused project and its board as the headless sync session sets and reads them.
// Main thread only.
class SyncSessionBoardStoring {
public:
    virtual ~SyncSessionBoardStoring() = default;

    virtual ProjectID activeProjectID() const = 0;
    virtual void setActiveProjectID(ProjectID projectID) = 0;
    virtual const WorkspaceSnapshot& snapshot() const = 0;
    virtual void setSnapshot(WorkspaceSnapshot snapshot) = 0;
    virtual void setSharedTaskResponsibilityState(TaskResponsibilityState state) = 0;
    virtual void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> owners) = 0;
    // The log file of the project in the account's folder; none without one.
    virtual std::optional<std::string> projectEventLogPath(const ProjectID& projectID) const = 0;
    virtual std::int64_t availableCollectiveTaskCount() const = 0;
    virtual std::vector<WorkItem> clearableCompletedItems() const = 0;
};

}  // namespace dovede
