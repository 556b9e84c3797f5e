#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/models/assumptions/DraftAssumption.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// What the task inspector creates: a task from the composer, an assumption from a draft
// row, an attachment from a picked file. Main thread only.
class TaskInspectorCreating {
public:
    virtual ~TaskInspectorCreating() = default;

    // Creates a task, selects it and closes the composer; its identifier, or none when
    // it was not created.
    virtual Task<std::optional<WorkItemID>> createWorkItemAndWait(std::string title, std::string summary,
                                                                  WorkStatus status) = 0;
    // Creates an assumption linked to the task, the viewer as its creator; false when the
    // store refused it.
    virtual bool createAssumption(const std::string& title, const WorkItemID& linkedItemID,
                                  std::vector<PersonID> affectedPersonIDs) = 0;
    // Creates the row's assumption once the server holds its leader, a new person of the
    // shared project (`needsSharedPerson`). The store waits, not the inspector: refused, the
    // row comes back with its reason among the task's kept rows (`TaskInspectorDraftKeeping`),
    // whether or not an inspector is still there.
    virtual void createAssumptionWithNewLeader(DraftAssumption row, WorkItemID linkedItemID) = 0;
    // Imports a picked file into a task; failures go to the store's last error.
    virtual Task<void> importAttachment(std::string path, WorkItemID itemID) = 0;
};

}  // namespace dovede
