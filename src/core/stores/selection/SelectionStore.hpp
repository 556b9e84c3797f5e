#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/inspector/ExpandedTaskEditorRequest.hpp"
#include "core/models/inspector/KeptInspectorDrafts.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/shell/PresentedSheet.hpp"
#include "core/models/shell/SheetKind.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/blockers/UnblockingConfirmation.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/selection/KeptInspectorDraftsKeeper.hpp"
#include "core/stores/selection/WorkspacePresentationState.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

class WorkspaceKernelPort;
class AccessStore;
class BoardStore;
class AccountDataFolder;

// Where the user's attention is: the section and display mode shown, the selected task and
// assumption, the task surface, the requested heads-up row, the new-task composer with its
// lane and its unblock flow (a task created from a blocked task is linked to it and, once
// completed, offers to clear the blocked task's blocker), the expanded editor, and the
// sheets and overlays open over the workspace (a pending unblock question is one of them). Its state
// value is the `WorkspacePresentationState` it owns. Reached from the workspace store as
// `store.selection()`; it lives and dies with that store.
//
// Every write is told through the store's notifications, inside the store's transactions:
// a card dropped on a lane is selected and moved in one notification. `subscribe` hears only
// notifications that carry one of this store's fields.
class SelectionStore final : public FeatureStore {
public:
    // `separatesAgentTasks`: agent-reported tasks are shown on their own agents surface.
    // Given the inspector's kept typing for a shared project that can no longer be opened,
    // with the reason, so that it is handed back rather than dropped.
    using GoneDraftsHandBack =
        std::function<void(const ProjectID& projectID, const std::string& reason, const KeptInspectorDrafts& drafts)>;

    SelectionStore(WorkspaceKernelPort& port, const AccessStore& access, const BoardStore& board,
                   const AccountDataFolder& folder, bool separatesAgentTasks, GoneDraftsHandBack handBackGoneDrafts = {});
    SelectionStore(const SelectionStore&) = delete;
    SelectionStore& operator=(const SelectionStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void afterSnapshotChange() override { sanitizeSelection(); }
    // What the previous account typed is written to its own file and forgotten here, so
    // that it is never shown to the next.
    void onAccountReset() override { keptInspectorDrafts_.close(); }

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    const WorkspacePresentationState& state() const { return state_; }

    // --- Observed fields: readers

    NavigationSection selectedNavigation() const { return state_.selectedNavigation; }
    WorkspaceDisplayMode displayMode() const { return state_.displayMode; }
    const std::optional<WorkItemID>& selectedItemID() const { return state_.selectedItemID; }
    const std::optional<AssumptionID>& selectedAssumptionID() const { return state_.selectedAssumptionID; }
    bool isCreatingTask() const { return state_.isCreatingTask; }
    WorkLane creationLane() const { return state_.creationLane; }
    const std::optional<UnblockingConfirmation>& pendingUnblockingConfirmation() const {
        return state_.pendingUnblockingConfirmation;
    }
    const std::optional<ExpandedTaskEditorRequest>& expandedTaskEditorRequest() const {
        return state_.expandedTaskEditorRequest;
    }
    TaskSurfaceKind taskSurfaceKind() const { return state_.taskSurfaceKind; }
    const std::optional<std::string>& requestedHeadsUpRowID() const { return state_.requestedHeadsUpRowID; }
    const std::vector<PresentedSheet>& presentedSheets() const { return state_.presentedSheets; }
    // The open sheet of the kind, if any.
    std::optional<PresentedSheet> presentedSheet(SheetKind kind) const;

    // --- Observed fields: writers (notify only on a change)

    void setSelectedNavigation(NavigationSection value);
    // A change while the work section is shown keeps the task selection valid for the
    // new mode.
    void setDisplayMode(WorkspaceDisplayMode value);
    void setSelectedItemID(std::optional<WorkItemID> value);
    void setSelectedAssumptionID(std::optional<AssumptionID> value);
    void setIsCreatingTask(bool value);
    void setCreationLane(WorkLane value);
    void setPendingUnblockingConfirmation(std::optional<UnblockingConfirmation> value);
    void setExpandedTaskEditorRequest(std::optional<ExpandedTaskEditorRequest> value);
    void setTaskSurfaceKind(TaskSurfaceKind value);
    void setRequestedHeadsUpRowID(std::optional<std::string> value);

    // --- Sheets and overlays
    //
    // Opening or closing one is one intent here; the shell shows what `presentedSheets` holds.

    // Opens the sheet, in place of an open one of its kind.
    void presentSheet(PresentedSheet sheet);
    // Closes the open sheet of the kind, if any.
    void dismissSheet(SheetKind kind);

    // --- Selecting
    //
    // Task identifiers are taken by value where the operation replaces the selection they
    // may live in.

    // Selects a task (none clears the selection) and closes the composer; an agent task
    // of a store that separates them is selected on the agents surface instead.
    void selectItem(std::optional<WorkItemID> itemID);
    // Keeps the task and assumption selections on what can still be selected.
    void sanitizeSelection();
    // The presentation and selection the store starts with, stored before anyone listens.
    void startPresentation(NavigationSection navigation, WorkspaceDisplayMode displayMode) {
        state_.selectedNavigation = navigation;
        state_.displayMode = displayMode;
    }
    void startSelection(std::optional<WorkItemID> itemID, std::optional<AssumptionID> assumptionID) {
        state_.selectedItemID = std::move(itemID);
        state_.selectedAssumptionID = std::move(assumptionID);
    }
    // The same, for the given display mode, only while the work section is shown.
    void sanitizeTaskSelection(WorkspaceDisplayMode mode);
    // The selected task's record, while a person may select it.
    std::optional<WorkItem> selectedItem() const;
    // Selects the task and asks the task section to open it in the expanded editor.
    void openTaskExpanded(const WorkItemID& itemID);
    // A card dropped on a lane: the card is selected, then moved as `moveItem` does (a
    // refused move keeps the selection of the dropped card); told once.
    void dropItem(WorkItemID itemID, WorkLane lane);
    // What follows a task's move to a lane: the moved task is selected, the composer
    // closes, and a task moved to done offers to clear the blocker it was created for.
    void followMovedItem(const WorkItemID& itemID, WorkLane lane);

    // Where an agent task goes when it is selected in a store that separates agent tasks:
    // the Agents board installs its own selection here when it is made.
    using AgentTaskSelector = std::function<void(WorkItemID)>;
    void routeAgentTaskSelection(AgentTaskSelector selector);

    // --- The new-task composer and the unblock flow

    // The lanes a task may be created in on the active board.
    std::vector<WorkLane> creatableLanes() const;
    void beginCreatingTask(WorkLane lane);
    // Shows the work section with the composer open on the lane.
    void openTaskCreator(WorkLane lane);
    void openTaskCreatorToUnblock(const WorkItemID& blockedItemID, WorkLane lane);
    // Links the created task to the blocked task the composer was opened for, once.
    Task<void> linkCreatedTaskToPendingUnblocker(WorkItemID createdItemID);
    // Offers to clear the blocker of the task a just-completed task was linked to.
    void registerUnblockingCompletionIfNeeded(const WorkItemID& itemID);
    void confirmPendingUnblock();
    void cancelPendingUnblock();

    // --- Leaving the open project, and what the task inspector keeps meanwhile

    // Runs `leaving` before the open project is left, while writes still go into it; the
    // answer names the listener for `removeProjectLeavingListener`.
    std::uint64_t addProjectLeavingListener(std::function<void()> leaving);
    void removeProjectLeavingListener(std::uint64_t listenerID);
    // Called by every road that opens or makes another project, before anything changes:
    // whoever still owes the open project a save makes it now.
    void leaveOpenProject();
    // The inspector's typing it could not save when it went, and the file that carries it
    // across quitting; not an observed field, since only the next inspector reads it.
    KeptInspectorDraftsKeeper& keptInspectorDrafts() { return keptInspectorDrafts_; }
    // The account's data folder is in place: its kept typing is read (a file that cannot be
    // read is set aside and said in the store's error), and the composer kept for the open
    // project opens again.
    void restoreKeptInspectorDrafts();
    // Opens the composer again on its lane when one is kept for the open project, so that
    // an unfinished new task shows when its project is opened again.
    void reopenKeptComposer();

private:
    void sanitizeSelection(WorkspaceDisplayMode taskDisplayMode);
    void dropKeptDraftsOfGoneProjects();

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    const BoardStore& board_;
    const AccountDataFolder& folder_;
    const bool separatesAgentTasks_;
    AgentTaskSelector agentTaskSelector_;
    // The section, mode, selections and composer the user is looking at.
    WorkspacePresentationState state_;
    KeptInspectorDraftsKeeper keptInspectorDrafts_;
    GoneDraftsHandBack handBackGoneDrafts_;
    // The projects bound to a server project when the kept drafts were last judged: a
    // binding may be gone by the time its project is.
    std::unordered_set<ProjectID> lastBound_;
    // Drops the kept typing of projects that are gone (deleted, left, released).
    WorkspaceStoreSubscription projectsWatch_;
    std::map<std::uint64_t, std::function<void()>> projectLeavingListeners_;
    std::uint64_t nextProjectLeavingListener_ = 0;
};

}  // namespace dovede
