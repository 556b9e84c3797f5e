#pragma once

#include <functional>
#include <string>

#include "core/stores/people/SharedMemberRoster.hpp"
#include "core/stores/inspector/TaskInspectorPorts.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {

// The task inspector's view of the workspace store, one narrow port per concern. Its shared
// edits go to the store's shared-edit session, which stages them and sends them: when the
// inspector asks, or once the edit has waited the shared edit window without a further
// change.
class TaskInspectorWorkspaceStore final : public TaskInspectorSelecting,
                                          public TaskInspectorBoardStoring,
                                          public TaskInspectorSharedEditing,
                                          public TaskInspectorEditing,
                                          public TaskInspectorCreating {
public:
    // Imports one picked file into a task; the store keeps no attachment files of its own
    // here, so the application passes the importer it has.
    using AttachmentImporter = std::function<Task<void>(std::string path, WorkItemID itemID)>;

    // The store and the scheduler must outlive this object.
    TaskInspectorWorkspaceStore(WorkspaceStore& store, Scheduler& scheduler, AttachmentImporter importer = {});

    // The ports the inspector's controller is written against, all answered here.
    TaskInspectorPorts ports() { return TaskInspectorPorts{*this, *this, *this, *this, *this}; }

    void setChangeHandler(std::function<void()> changed) override;

    bool isCreatingTask() const override { return selection_.isCreatingTask(); }
    WorkLane creationLane() const override { return selection_.creationLane(); }
    std::optional<WorkItem> selectedItem() const override { return selection_.selectedItem(); }
    std::optional<WorkItemID> selectedItemID() const override { return selection_.selectedItemID(); }
    std::optional<ExpandedTaskEditorRequest> expandedTaskEditorRequest() const override {
        return selection_.expandedTaskEditorRequest();
    }
    bool isContextOnlyWorkItem(const WorkItemID& itemID) const override { return store_.access().isContextOnlyWorkItem(itemID); }
    bool mayEditWorkItem(const WorkItemID& itemID) const override { return store_.access().mayEditWorkItem(itemID); }
    bool hasBoardTasks() const override;
    std::optional<Blocker> blocker(const WorkItemID& itemID) const override;
    bool isActiveProjectShared() const override { return store_.isActiveProjectShared(); }
    std::optional<WorkItemID> firstPersonalWorkItemID() const override;
    std::optional<std::string> lastError() const override { return store_.lastError(); }

    std::optional<PersonID> memberPersonID(const std::string& name) const override;
    // The named members of the active shared project, kept while they stay the same.
    const SharedMemberRoster& roster() const { return roster_; }
    std::string ownerDisplayName(const PersonID& personID) const override;
    std::optional<PersonID> resolveAssignedPersonID(const std::string& name) override;

    std::optional<SentText> openSharedEditorText(const WorkItemID& itemID) const override;
    std::optional<BlockerAutosaveDraft> sharedEditorBlocker(const WorkItemID& itemID) const override;
    bool isSharedEditUnsent(const WorkItemID& itemID) const override;
    bool sharedEditAssignsOwner(const WorkItemID& itemID) const override;
    void stageSharedText(const WorkItemID& itemID, const std::string& title, const std::string& summary) override;
    std::optional<SharedEditDraft::BlockerEcho> stageSharedBlocker(const WorkItemID& itemID,
                                                                   const BlockerAutosaveDraft& draft) override;
    void sendSharedEditDraft() override;

    void openTaskCreator(WorkLane lane) override { selection_.openTaskCreator(lane); }
    void selectItem(std::optional<WorkItemID> itemID) override { selection_.selectItem(std::move(itemID)); }
    void updateWorkItemCore(const WorkItemID& itemID, const std::string& title, const std::string& summary) override {
        editing_.updateWorkItemCore(itemID, title, summary);
    }
    void updateBlocker(const WorkItemID& itemID, BlockerKind kind, const std::string& reason,
                       const std::optional<PersonID>& ownerID) override {
        editing_.updateBlocker(itemID, kind, reason, ownerID);
    }
    void clearBlocker(const WorkItemID& itemID) override { editing_.clearBlocker(itemID); }
    Task<std::optional<WorkItemID>> createWorkItemAndWait(std::string title, std::string summary,
                                                          WorkStatus status) override;
    bool createAssumption(const std::string& title, const WorkItemID& linkedItemID,
                          std::vector<PersonID> affectedPersonIDs) override;
    Task<void> importAttachment(std::string path, WorkItemID itemID) override;

private:
    WorkspaceStore& store_;
    // The fronts the inspector's selection, composer and edits go through.
    SelectionStore& selection_;
    TaskEditingStore& editing_;
    Scheduler& scheduler_;
    AttachmentImporter importer_;
    SharedMemberRoster roster_;
    std::function<void()> changed_;
    WorkspaceStore::Subscription subscription_;
};

}  // namespace dovede
