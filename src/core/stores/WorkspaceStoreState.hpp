#pragma once

// Read only by the store's own sources and its feature stores' sources: the kernel's
// state, which the kernel's header only names. Includes what the state holds and what
// the kernel's and the feature stores' sources read through it.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/models/agents/tasks/AgentDoneWindow.hpp"
#include "core/models/responsibility/AgentOwnershipBasis.hpp"
#include "core/models/agents/tasks/AgentProvider.hpp"
#include "core/models/assumptions/AssumptionCardProjection.hpp"
#include "core/models/assumptions/AssumptionFilter.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionMetricsProjection.hpp"
#include "core/models/assumptions/AssumptionResolutionOutcome.hpp"
#include "core/models/assumptions/AssumptionThreadEntryProjection.hpp"
#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/attachments/AttachmentID.hpp"
#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/auth/AuthUser.hpp"
#include "core/models/blockers/Blocker.hpp"
#include "core/models/blockers/BlockerInboxItem.hpp"
#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/board/BoardColumnProjection.hpp"
#include "core/models/assumptions/ChallengeType.hpp"
#include "core/models/board/CollectiveTaskCardPresentation.hpp"
#include "core/models/board/CompletedClear.hpp"
#include "core/models/board/CompletedDeletionTracker.hpp"
#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/board/DoneClearPendingRemovalState.hpp"
#include "core/models/inspector/ExpandedTaskEditorRequest.hpp"
#include "core/models/board/FocusListGroupProjection.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/models/headsup/HeadsUpRows.hpp"
#include "core/models/teams/InboundInvitation.hpp"
#include "core/models/teams/InvitationAcceptOutcome.hpp"
#include "core/models/blockers/MeetingFactualRow.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/sharing/PendingSharedProjectCreation.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/ProjectMembership.hpp"
#include "core/models/assumptions/RecentlyDecidedItem.hpp"
#include "core/models/assumptions/ReplyViewer.hpp"
#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sharing/SharedWorkspaceNotification.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/models/sync/SyncRefreshBackoff.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/responsibility/TaskResponsibilityInvariantViolation.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/responsibility/TaskSurfaceInput.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/responsibility/TaskSurfaceMembership.hpp"
#include "core/models/responsibility/TaskSurfaceProjection.hpp"
#include "core/models/blockers/UnblockingConfirmation.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandContext.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/shell/WorkspaceDisplayMode.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/models/projects/WorkspaceLifecycle.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/projects/WorkspaceProjectCapabilities.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/projects/WorkspaceProjectPersistenceError.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/models/projects/WorkspaceTeardownPlan.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/models/agents/AgentReportsSync.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/account/AccountDataRead.hpp"
#include "core/stores/agents/AgentDoneWindowStoring.hpp"
#include "core/stores/LocalDeletionSession.hpp"
#include "core/storage/imports/PendingWorkspaceImportStoring.hpp"
#include "core/sync/SessionLookup.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/sync/SyncSessionAttachFailure.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/WorkspaceStoreField.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/WorkspaceStoreClock.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreSystemPlace.hpp"
#include "core/support/concurrency/BackgroundExecutor.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/platform/LogSink.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/time/TimeZone.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"
#include "core/stores/AuthSessionProvider.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

class WorkspaceKernelPort;
class WorkspaceStorePorts;

// Every field of the kernel, in the order the kernel's comments rely on: members are
// destroyed in reverse, so the task scope (last) goes first and no task outlives the
// fields it uses. The lifetime handle expires before any of them, as the store's
// destruction begins.
struct WorkspaceStore::State {
    // Out of line, where every feature store is complete.
    State(Runtime runtimeServices, bool separatesAgentTasks, WorkspaceStoreConfiguration::Clock storeClock);
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Shares nothing: the empty deleter leaves the store to its owner, and the handle
    // expires when the store's destruction begins (see WorkspaceKernelPort).
    std::shared_ptr<WorkspaceStore> lifetime;

    Runtime runtime;
    const bool separatesAgentTasks;
    const WorkspaceStoreConfiguration::Clock clock;

    std::shared_ptr<Subscription::Registry> observers = std::make_shared<Subscription::Registry>();
    std::size_t notificationBatchDepth = 0;
    FieldSet batchedFields;

    WorkspaceSnapshot snapshot;
    // Selection and presentation, then task editing; made before the stores below.
    std::unique_ptr<SelectionStore> selection;
    std::unique_ptr<TaskEditingStore> editing;
    std::vector<WorkspaceProject> projects;
    ProjectID activeProjectID;
    std::uint64_t stateRevision = 0;
    std::uint64_t snapshotRevision = 0;
    // Moves each time the snapshot is replaced whole rather than changed by events.
    std::uint64_t snapshotReplacements = 0;
    std::optional<std::string> lastError;
    std::vector<SharedWorkspaceProjectBinding> sharedProjectBindings;
    std::vector<SharedWorkspace> sharedWorkspaces;
    bool isSharedWorkspaceWorking = false;
    Instant projectionNow;
    TimeZone projectionTimeZone;
    std::string projectionLocale;
    std::optional<std::string> loadedAccountEmail;

    // What the feature stores reach the kernel by, the narrow ports the shared
    // collaborators are written against, the kernel's services (the store's clock, the
    // signed-in account and its data folder) and the shared board's store; made first.
    std::unique_ptr<WorkspaceKernelPort> port;
    std::unique_ptr<WorkspaceStorePorts> ports;
    std::shared_ptr<const WorkspaceStoreClock> storeClock;
    std::unique_ptr<SignedInAccount> signedIn;
    std::unique_ptr<AccountDataFolder> dataFolder;
    std::unique_ptr<SharedBoardStore> sharedBoard;
    // Raised whenever the account's scope is reset: shared work started under an older
    // generation no longer applies (see SharedAccountScope).
    std::uint64_t accountScopeGeneration = 0;

    // Deletion and undo; made before the fields below, whose hooks it does not use.
    std::unique_ptr<DeletionStore> deletion;
    // The Agents board's state and flows.
    std::unique_ptr<AgentsStore> agents;

    TimerHandle projectionClockTimer;

    // The feature stores, reached by name.
    std::unique_ptr<SharedSyncStore> sync;
    std::unique_ptr<SharingStore> sharing;
    std::unique_ptr<IntroductionStore> introduction;
    std::unique_ptr<ProjectsStore> projectsStore;
    std::unique_ptr<ConnectionsStore> connections;
    std::unique_ptr<AttachmentsStore> attachments;
    std::unique_ptr<PeopleStore> people;
    std::unique_ptr<TeamsStore> teams;
    std::unique_ptr<MomentumStore> momentum;
    std::unique_ptr<TimeAwayStore> timeAway;
    std::unique_ptr<ImportsStore> imports;
    std::unique_ptr<WorldModelExportStore> worldModelExport;

    // The access rules, heads-up and board queries, and the assumption operations; made
    // first in the constructor, since they only read the fields above.
    std::unique_ptr<AccessStore> access;
    std::unique_ptr<HeadsUpStore> headsUp;
    std::unique_ptr<BoardStore> board;
    std::unique_ptr<AssumptionsStore> assumptions;

    // Every feature store above, in the checked order, then the configuration's own
    // (kept alive here); the kernel's moments run over this list.
    std::vector<FeatureStore*> features;
    std::vector<std::shared_ptr<FeatureStore>> extraFeatures;

    // Last, so that it is destroyed first and no task outlives the fields it uses.
    TaskScope taskScope;
};

template <typename T>
void WorkspaceStore::write(Field field, T& storage, T value) {
    if (storage == value) {
        storage = std::move(value);
        return;
    }
    storage = std::move(value);
    notify(field);
}

}  // namespace dovede
