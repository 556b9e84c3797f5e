#include "core/stores/WorkspaceViewFields.hpp"

#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"

namespace dovede::WorkspaceViewFields {

namespace {

using F = WorkspaceStoreField;

WorkspaceStoreFieldSet with(WorkspaceStoreFieldSet set, std::initializer_list<WorkspaceStoreField> fields) {
    for (auto field : fields) set.insert(field);
    return set;
}

WorkspaceStoreFieldSet joined(WorkspaceStoreFieldSet set, const WorkspaceStoreFieldSet& more) {
    for (auto field : more.fields()) set.insert(field);
    return set;
}

// The kernel's own fields: the board, the project and its catalog entry, the bindings and
// workspaces, the working flag, the last error, the signed-in account, and the clock and
// place dates are shown in.
WorkspaceStoreFieldSet kernel() {
    return {F::snapshot,         F::projects,         F::activeProjectID,        F::lastError,
            F::sharedProjectBindings, F::sharedWorkspaces, F::isSharedWorkspaceWorking, F::projectionNow,
            F::projectionTimeZone, F::projectionLocale, F::loadedAccountEmail};
}

// What every task projection reads: the board, the project and its catalog entry, the
// signed-in account, the shared project's members and who holds its tasks, and the clock
// and place dates are shown in.
WorkspaceStoreFieldSet taskSources() {
    return {F::snapshot,          F::projects,          F::activeProjectID,    F::loadedAccountEmail,
            F::sharedProjectBindings, F::sharedWorkspaces, F::sharedTaskOwners, F::teamsState,
            F::projectionNow,     F::projectionTimeZone, F::projectionLocale};
}

}  // namespace

WorkspaceStoreFieldSet focusLists() {
    return with(taskSources(), {F::selectedItemID, F::isSharedWorkspaceWorking, F::pendingCompletedDeletionState,
                                F::sharedEdits});
}

// The lists' tasks, and the tour's opening story, behind which the lanes hide their counts.
WorkspaceStoreFieldSet board() { return with(focusLists(), {F::introductionCoachStory}); }

WorkspaceStoreFieldSet headsUp() {
    // The hand-backs: a reason or note the server did not take goes back into its editor.
    return with(taskSources(),
                {F::requestedHeadsUpRowID, F::selectedAssumptionID, F::selectedNavigation, F::sharedEditHandBacks});
}

WorkspaceStoreFieldSet momentum() { return with(taskSources(), {F::worldModelMomentumState, F::timeAway}); }

WorkspaceStoreFieldSet meetings() { return with(taskSources(), {F::worldModelMomentumState}); }

WorkspaceStoreFieldSet sidebar() { return with(taskSources(), {F::selectedNavigation, F::pendingInvitations}); }

WorkspaceStoreFieldSet taskInspector() {
    // The inspector's task and every control around it: the kernel's fields, the claim
    // owners and shared edits, the selection and composer (not the heads-up row), the
    // deletion and its undo, the attachments' progress and failures, the teams. Not the
    // sync record, the inbox, the Agents board, the connections or the tour's step (the
    // composer follows that through the introduction store, without a render).
    auto set = joined(kernel(), {F::sharedTaskOwners, F::sharedEdits, F::sharedEditHandBacks});
    set = with(std::move(set), {F::selectedNavigation, F::displayMode, F::selectedItemID, F::selectedAssumptionID,
                                F::isCreatingTask, F::creationLane, F::pendingUnblockingConfirmation,
                                F::expandedTaskEditorRequest, F::taskSurfaceKind});
    set = joined(std::move(set), DeletionStore::fields());
    set = joined(std::move(set), AttachmentsStore::fields());
    return joined(std::move(set), TeamsStore::fields());
}

WorkspaceStoreFieldSet agentsBoard() {
    // What the board's inputs are gathered from: the tasks and who holds them, the agent
    // store's choices, the acquired board, when reports were last known, and the sync
    // record the board's freshness line is told from.
    auto set = joined(taskSources(), AgentsStore::fields());
    return with(std::move(set), {F::agentBoardAcquiredProjectID, F::agentReportsSyncedAt, F::syncStatus});
}

WorkspaceStoreFieldSet window() {
    // The window refreshes its menus, the pane around the section's screen and the
    // sidebar; the screens inside listen for themselves. It shows the kernel's fields, the
    // claim owners and hand-backs, the section, mode, surface, composer and unblocking
    // question, the open sheets, whether a delete can be undone, the inbox, the teams, the
    // sync record and the Agents board's done window.
    auto set = joined(kernel(), {F::sharedTaskOwners, F::sharedEditHandBacks});
    set = with(std::move(set), {F::selectedNavigation, F::displayMode, F::taskSurfaceKind, F::isCreatingTask,
                                F::pendingUnblockingConfirmation, F::presentedSheets, F::canUndoLastDelete,
                                F::syncStatus, F::sharedCachedEventCounts, F::agentDoneWindow});
    set = joined(std::move(set), SharingStore::fields());
    return joined(std::move(set), TeamsStore::fields());
}

}  // namespace dovede::WorkspaceViewFields
