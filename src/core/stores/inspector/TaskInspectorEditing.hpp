#pragma once

#include <optional>
#include <string>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// The task inspector's saves of a local task's text and blocker; refusals go to the
// store's last error. Main thread only.
class TaskInspectorEditing {
public:
    virtual ~TaskInspectorEditing() = default;

    virtual void updateWorkItemCore(const WorkItemID& itemID, const std::string& title, const std::string& summary) = 0;
    virtual void updateBlocker(const WorkItemID& itemID, BlockerKind kind, const std::string& reason,
                               const std::optional<PersonID>& ownerID) = 0;
    virtual void clearBlocker(const WorkItemID& itemID) = 0;
};

}  // namespace dovede
