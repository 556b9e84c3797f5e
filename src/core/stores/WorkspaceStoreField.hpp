/*
 * Numbers the observed fields from zero without gaps, so that each enumerator doubles as a bit
 * position in `WorkspaceStoreFieldSet`. That set casts a field to its index to store it and casts
 * indices back when it lists its fields, so declaration order here is also the listing order
 * there.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace dovede {

// The observed fields of the workspace store, one case per field.
enum class WorkspaceStoreField : std::uint8_t {
    snapshot,
    projects,
    activeProjectID,
    agentProviderFilter,
    taskSurfaceKind,
    selectedAgentTaskID,
    agentBoardAcquiredProjectID,
    agentReportsSyncedAt,
    agentDoneWindow,
    agentConnections,
    agentConnectionsLoadState,
    agentReportingStates,
    agentBoardScopeGeneration,
    requestedHeadsUpRowID,
    selectedNavigation,
    selectedItemID,
    selectedAssumptionID,
    isCreatingTask,
    creationLane,
    pendingUnblockingConfirmation,
    displayMode,
    lastError,
    sharedProjectBindings,
    sharedWorkspaces,
    isSharedWorkspaceWorking,
    sharedTaskOwners,
    remoteAttachmentDownloadFailures,
    attachmentUploadProgressByWorkItem,
    projectionNow,
    projectionTimeZone,
    projectionLocale,
    expandedTaskEditorRequest,
    canUndoLastDelete,
    undoDeleteRevision,
    pendingCompletedDeletionState,
    loadedAccountEmail,
    sharedEdits,
    pendingInvitations,
    sharedNotifications,
    syncStatus,
    sharedEditHandBacks,
    teamsState,
    sharedCachedEventCounts,
    presentedSheets,
    worldModelMomentumState,
    timeAway,
    importSessionState,
    worldModelExport,
    introductionCoachStep,
    introductionCoachStory,
    introductionCoachDraft,
};

// One past the last enumerator. A field declared after `introductionCoachDraft` has to be named
// here instead, or its index would equal the bitset's size and inserting it would throw
// `std::out_of_range`.
inline constexpr std::size_t workspaceStoreFieldCount = static_cast<std::size_t>(WorkspaceStoreField::introductionCoachDraft) + 1;

}  // namespace dovede
