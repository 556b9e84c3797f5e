#pragma once

#include <optional>

#include "core/models/board/WorkLane.hpp"
#include "core/models/inspector/ExpandedTaskEditorRequest.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"

namespace dovede {

// The selection and the new-task composer as the task inspector follows and moves them.
// Main thread only.
class TaskInspectorSelecting {
public:
    virtual ~TaskInspectorSelecting() = default;

    virtual bool isCreatingTask() const = 0;
    virtual WorkLane creationLane() const = 0;
    // The selected task, when there is one a person may select.
    virtual std::optional<WorkItem> selectedItem() const = 0;
    virtual std::optional<WorkItemID> selectedItemID() const = 0;
    virtual std::optional<ExpandedTaskEditorRequest> expandedTaskEditorRequest() const = 0;
    virtual void openTaskCreator(WorkLane lane) = 0;
    virtual void selectItem(std::optional<WorkItemID> itemID) = 0;
};

}  // namespace dovede
