#include "core/stores/WorkspaceViewFields.hpp"

namespace dovede::WorkspaceViewFields {

namespace {

using F = WorkspaceStoreField;

// What every task projection reads: the board, the project and its catalog entry, the
// signed-in account, the shared project's members and who holds its tasks, and the clock
// and place dates are shown in.
WorkspaceStoreFieldSet taskSources() {
    return {F::snapshot,          F::projects,          F::activeProjectID,    F::loadedAccountEmail,
            F::sharedProjectBindings, F::sharedWorkspaces, F::sharedTaskOwners, F::teamsState,
            F::projectionNow,     F::projectionTimeZone, F::projectionLocale};
}

WorkspaceStoreFieldSet with(WorkspaceStoreFieldSet set, std::initializer_list<WorkspaceStoreField> fields) {
    for (auto field : fields) set.insert(field);
    return set;
}

}  // namespace

WorkspaceStoreFieldSet board() {
    return with(taskSources(), {F::selectedItemID, F::isSharedWorkspaceWorking, F::pendingCompletedDeletionState,
                                F::sharedEdits});
}

WorkspaceStoreFieldSet focusLists() { return board(); }

WorkspaceStoreFieldSet headsUp() {
    return with(taskSources(), {F::requestedHeadsUpRowID, F::selectedAssumptionID, F::selectedNavigation});
}

WorkspaceStoreFieldSet sidebar() { return with(taskSources(), {F::selectedNavigation}); }

WorkspaceStoreFieldSet taskInspector() {
    // Everything the inspector's task and its controls may show; not the sync record, the
    // inbox or the agents board.
    return WorkspaceStoreFieldSet::all().without({F::syncStatus, F::agentReportsSyncedAt, F::sharedCachedEventCounts,
                                                  F::pendingInvitations, F::sharedNotifications,
                                                  F::requestedHeadsUpRowID, F::agentBoardScopeGeneration,
                                                  F::agentBoardAcquiredProjectID, F::selectedAgentTaskID,
                                                  F::agentProviderFilter, F::agentDoneWindow, F::agentConnections,
                                                  F::agentConnectionsLoadState, F::agentReportingStates,
                                                  F::presentedSheets});
}

WorkspaceStoreFieldSet window() {
    // The window refreshes its menus, the pane around the section's screen and the
    // sidebar; the screens inside listen for themselves.
    return WorkspaceStoreFieldSet::all().without(
        {F::selectedItemID, F::selectedAssumptionID, F::requestedHeadsUpRowID, F::sharedEdits,
         F::attachmentUploadProgressByWorkItem, F::remoteAttachmentDownloadFailures, F::expandedTaskEditorRequest,
         F::agentReportsSyncedAt, F::selectedAgentTaskID, F::agentBoardAcquiredProjectID,
         F::agentBoardScopeGeneration, F::agentProviderFilter, F::creationLane, F::undoDeleteRevision,
         F::pendingCompletedDeletionState, F::agentConnections, F::agentConnectionsLoadState, F::agentReportingStates});
}

}  // namespace dovede::WorkspaceViewFields
