#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/stores/people/SharedMemberRoster.hpp"
#include "core/stores/inspector/TaskInspectorPorts.hpp"
#include "core/stores/editing/TaskEditingStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {

class SharedBoardStore;
class AssumptionsStore;
class BoardStore;
class PeopleStore;
class WorkspaceStore;

// The task inspector's view of the workspace store, one narrow port per concern, answered
// by the feature stores behind each. Its shared edits go to the account's shared-edit
// session, which stages them and sends them: when the inspector asks, or once the edit has
// waited the shared edit window without a further change.
class TaskInspectorWorkspaceStore final : public TaskInspectorSelecting,
                                          public TaskInspectorBoardStoring,
                                          public TaskInspectorSharedEditing,
                                          public TaskInspectorEditing,
                                          public TaskInspectorCreating,
                                          public TaskInspectorDraftKeeping {
public:
    // Imports one picked file into a task; the store keeps no attachment files of its own
    // here, so the application passes the importer it has.
    using AttachmentImporter = std::function<Task<void>(std::string path, WorkItemID itemID)>;

    // What the adapter reads and writes: the feature stores behind its ports, the store's
    // notifications (of the inspector's fields, and of the last error a refused shared
    // write leaves) and the reader of that last error. The workspace, the active binding
    // and the signed-in user are the access rules' (`access.context()`).
    struct Stores {
        WorkspaceStoreNotifications notifications;
        SelectionStore& selection;
        TaskEditingStore& editing;
        const AccessStore& access;
        const BoardStore& board;
        PeopleStore& people;
        AssumptionsStore& assumptions;
        // Its shared-edit session stages and sends the shared project's edits.
        SharedBoardStore& sharedBoard;
        std::function<std::optional<std::string>()> lastError;
    };
    // The workspace store's own, as the adapter takes them; the store must outlive them.
    // Gathered by the kernel, which alone names every feature store (FeatureStoreAssembly.cpp).
    static Stores storesOf(WorkspaceStore& store);

    // The stores and the scheduler must outlive this object.
    TaskInspectorWorkspaceStore(Stores stores, Scheduler& scheduler, AttachmentImporter importer = {});
    TaskInspectorWorkspaceStore(const TaskInspectorWorkspaceStore&) = delete;
    TaskInspectorWorkspaceStore& operator=(const TaskInspectorWorkspaceStore&) = delete;
    ~TaskInspectorWorkspaceStore() override;

    // The ports the inspector's controller is written against, all answered here.
    TaskInspectorPorts ports() { return TaskInspectorPorts{*this, *this, *this, *this, *this, *this}; }

    void setChangeHandler(std::function<void()> changed) override;

    bool isCreatingTask() const override { return stores_.selection.isCreatingTask(); }
    WorkLane creationLane() const override { return stores_.selection.creationLane(); }
    std::optional<WorkItem> selectedItem() const override { return stores_.selection.selectedItem(); }
    std::optional<WorkItemID> selectedItemID() const override { return stores_.selection.selectedItemID(); }
    std::optional<ExpandedTaskEditorRequest> expandedTaskEditorRequest() const override {
        return stores_.selection.expandedTaskEditorRequest();
    }
    bool isContextOnlyWorkItem(const WorkItemID& itemID) const override { return stores_.access.isContextOnlyWorkItem(itemID); }
    bool mayEditWorkItem(const WorkItemID& itemID) const override { return stores_.access.mayEditWorkItem(itemID); }
    bool hasBoardTasks() const override;
    std::optional<Blocker> blocker(const WorkItemID& itemID) const override;
    // The task's blocker as a read-only row shows it: a reason that names its holder by
    // her record names her apart from another of her name (`PersonNamePresentation`).
    std::optional<Blocker> shownBlocker(const WorkItemID& itemID) const;
    bool isActiveProjectShared() const override;
    std::optional<WorkItemID> firstPersonalWorkItemID() const override;
    std::optional<std::string> lastError() const override { return stores_.lastError(); }

    std::optional<PersonID> memberPersonID(const std::string& name) const override;
    bool namesSeveralMembers(const std::string& name) const override;
    std::optional<std::string> memberLookingLike(const std::string& name) const override;
    // The named members of the active shared project, kept while they stay the same.
    const SharedMemberRoster& roster() const { return roster_; }
    std::string ownerDisplayName(const PersonID& personID) const override;
    std::optional<PersonID> resolveAssignedPersonID(const std::string& name) override;
    bool needsSharedPerson(const std::string& name) const override;

    std::optional<SentText> openSharedEditorText(const WorkItemID& itemID) const override;
    std::optional<BlockerAutosaveDraft> sharedEditorBlocker(const WorkItemID& itemID) const override;
    bool isSharedEditUnsent(const WorkItemID& itemID) const override;
    bool sharedEditAssignsOwner(const WorkItemID& itemID) const override;
    void stageSharedText(const WorkItemID& itemID, const std::string& title, const std::string& summary) override;
    std::optional<SharedEditDraft::BlockerEcho> stageSharedBlocker(const WorkItemID& itemID,
                                                                   const BlockerAutosaveDraft& draft) override;
    void sendSharedEditDraft() override;

    void openTaskCreator(WorkLane lane) override { stores_.selection.openTaskCreator(lane); }
    void selectItem(std::optional<WorkItemID> itemID) override { stores_.selection.selectItem(std::move(itemID)); }
    void updateWorkItemCore(const WorkItemID& itemID, const std::string& title, const std::string& summary) override {
        stores_.editing.updateWorkItemCore(itemID, title, summary);
    }
    void updateBlocker(const WorkItemID& itemID, BlockerKind kind, const std::string& reason,
                       const std::optional<PersonID>& ownerID) override {
        stores_.editing.updateBlocker(itemID, kind, reason, ownerID);
    }
    void clearBlocker(const WorkItemID& itemID) override { stores_.editing.clearBlocker(itemID); }
    Task<std::optional<WorkItemID>> createWorkItemAndWait(std::string title, std::string summary,
                                                          WorkStatus status) override;
    bool createAssumption(const std::string& title, const WorkItemID& linkedItemID,
                          std::vector<PersonID> affectedPersonIDs) override;
    void createAssumptionWithNewLeader(DraftAssumption row, WorkItemID linkedItemID) override;
    Task<void> importAttachment(std::string path, WorkItemID itemID) override;

    // Kept in the selection store, under the open project.
    std::vector<DraftAssumption> takeKeptAssumptionRows(const WorkItemID& itemID) override;
    void keepAssumptionRows(const WorkItemID& itemID, std::vector<DraftAssumption> rows) override;
    std::optional<KeptInspectorDrafts::Composer> takeKeptComposer() override;
    void keepComposer(KeptInspectorDrafts::Composer composer) override;
    std::optional<std::string> refusedBlockerWho(const WorkItemID& itemID) const override;
    void keepRefusedBlockerWho(const WorkItemID& itemID, std::optional<std::string> who) override;
    std::optional<std::string> blockerWhoAwaitingWhat(const WorkItemID& itemID) const override;
    void keepBlockerWhoAwaitingWhat(const WorkItemID& itemID, std::optional<std::string> who) override;
    void noteUnsavedTyping(std::optional<WorkItemID> itemID, std::vector<DraftAssumption> rows,
                           std::optional<KeptInspectorDrafts::Composer> composer) override;
    void setRowsReturnedHandler(std::function<void(const WorkItemID&)> returned) override;
    void setProjectLeavingHandler(std::function<void()> leaving) override;

private:
    Stores stores_;
    Scheduler& scheduler_;
    AttachmentImporter importer_;
    SharedMemberRoster roster_;
    std::function<void()> changed_;
    WorkspaceStoreSubscription subscription_;
    std::optional<std::uint64_t> projectLeavingListener_;
    std::optional<std::uint64_t> rowsReturnedListener_;
};

}  // namespace dovede
