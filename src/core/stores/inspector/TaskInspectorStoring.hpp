#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/blockers/Blocker.hpp"
#include "core/models/blockers/BlockerAutosaveDraft.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/inspector/ExpandedTaskEditorRequest.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/assumptions/SentText.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

// What the task inspector reads from and asks of the workspace store: the narrow view of
// the store its controller is written against, so that its rules are tested over a fake
// and over the real store alike. Main thread only.
class TaskInspectorStoring {
public:
    virtual ~TaskInspectorStoring() = default;

    // --- Observation: `changed` runs after every change of the store; the controller
    // re-reads what it needs. Setting a new callback replaces the previous one.
    virtual void setChangeHandler(std::function<void()> changed) = 0;

    // --- Reads
    virtual bool isCreatingTask() const = 0;
    virtual WorkLane creationLane() const = 0;
    // The selected task, when there is one a person may select.
    virtual std::optional<WorkItem> selectedItem() const = 0;
    virtual std::optional<WorkItemID> selectedItemID() const = 0;
    virtual std::optional<ExpandedTaskEditorRequest> expandedTaskEditorRequest() const = 0;
    virtual bool isContextOnlyWorkItem(const WorkItemID& itemID) const = 0;
    virtual bool mayEditWorkItem(const WorkItemID& itemID) const = 0;
    // Whether any lane of the board holds a card.
    virtual bool hasBoardTasks() const = 0;
    virtual std::optional<Blocker> blocker(const WorkItemID& itemID) const = 0;
    virtual bool isActiveProjectShared() const = 0;
    // The first task of the viewer's ordered tasks; none when there is none.
    virtual std::optional<WorkItemID> firstPersonalWorkItemID() const = 0;
    virtual std::optional<std::string> lastError() const = 0;

    // --- People
    // The person of the active shared workspace's member whose display name is `name`
    // (trimmed, ignoring case); none for a blank name, any other name, or a local project.
    virtual std::optional<PersonID> memberPersonID(const std::string& name) const = 0;
    // The name to show for a blocker's owner: the member's display name, else the
    // project's person's name, else empty.
    virtual std::string ownerDisplayName(const PersonID& personID) const = 0;
    // The person a typed name stands for: the member it names, else a local person with
    // that name and the role "Teammate" (created or updated); none for a blank name.
    virtual std::optional<PersonID> resolveAssignedPersonID(const std::string& name) = 0;

    // --- Shared-edit staging (a shared project's edits are kept and sent later)
    // The typed title and summary of the task's unsent shared edit; none when nothing is
    // owed.
    virtual std::optional<SentText> openSharedEditorText(const WorkItemID& itemID) const = 0;
    // The blocker fields of the task's unsent shared edit, when it carries any.
    virtual std::optional<BlockerAutosaveDraft> sharedEditorBlocker(const WorkItemID& itemID) const = 0;
    // Whether the task's shared edit is staged and not sent yet.
    virtual bool isSharedEditUnsent(const WorkItemID& itemID) const = 0;
    // Whether sending the task's shared edit would give its blocker an owner other than
    // the stored one (that person is notified).
    virtual bool sharedEditAssignsOwner(const WorkItemID& itemID) const = 0;
    virtual void stageSharedText(const WorkItemID& itemID, const std::string& title, const std::string& summary) = 0;
    // The blocker the staged edit will write, or none when it is not the edit waiting
    // to be sent.
    virtual std::optional<SharedEditDraft::BlockerEcho> stageSharedBlocker(const WorkItemID& itemID,
                                                                           const BlockerAutosaveDraft& draft) = 0;
    // Sends every unsent shared edit now; nothing for a local project.
    virtual void sendSharedEditDraft() = 0;

    // --- Writes (refusals go to the store's last error)
    virtual void openTaskCreator(WorkLane lane) = 0;
    virtual void selectItem(std::optional<WorkItemID> itemID) = 0;
    virtual void updateWorkItemCore(const WorkItemID& itemID, const std::string& title, const std::string& summary) = 0;
    virtual void updateBlocker(const WorkItemID& itemID, BlockerKind kind, const std::string& reason,
                               const std::optional<PersonID>& ownerID) = 0;
    virtual void clearBlocker(const WorkItemID& itemID) = 0;
    // Creates a task, selects it and closes the composer; its identifier, or none when
    // it was not created.
    virtual Task<std::optional<WorkItemID>> createWorkItemAndWait(std::string title, std::string summary,
                                                                  WorkStatus status) = 0;
    // Creates an assumption linked to the task, the viewer as its creator; false when the
    // store refused it.
    virtual bool createAssumption(const std::string& title, const WorkItemID& linkedItemID,
                                  std::vector<PersonID> affectedPersonIDs) = 0;
    // Imports a picked file into a task; failures go to the store's last error.
    virtual Task<void> importAttachment(std::string path, WorkItemID itemID) = 0;
};

}  // namespace dovede
