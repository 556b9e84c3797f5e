#pragma once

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

#include "core/models/AgentDoneWindow.hpp"
#include "core/models/AgentOwnershipBasis.hpp"
#include "core/models/AgentProvider.hpp"
#include "core/models/AssumptionCardProjection.hpp"
#include "core/models/AssumptionFilter.hpp"
#include "core/models/AssumptionID.hpp"
#include "core/models/AssumptionMetricsProjection.hpp"
#include "core/models/agents/AgentReportsSync.hpp"
#include "core/models/AssumptionResolutionOutcome.hpp"
#include "core/models/AssumptionThreadEntryProjection.hpp"
#include "core/models/AttachmentBlobID.hpp"
#include "core/models/AttachmentID.hpp"
#include "core/models/AuthError.hpp"
#include "core/stores/SessionLookup.hpp"
#include "core/models/AuthSession.hpp"
#include "core/models/AuthUser.hpp"
#include "core/models/Blocker.hpp"
#include "core/models/BlockerInboxItem.hpp"
#include "core/models/BlockerKind.hpp"
#include "core/models/BoardColumnProjection.hpp"
#include "core/models/ChallengeType.hpp"
#include "core/models/CollectiveTaskCardPresentation.hpp"
#include "core/models/CompletedClear.hpp"
#include "core/models/CompletedDeletionTracker.hpp"
#include "core/models/CountedResponsibility.hpp"
#include "core/models/DoneClearPendingRemovalState.hpp"
#include "core/models/ExpandedTaskEditorRequest.hpp"
#include "core/models/FocusListGroupProjection.hpp"
#include "core/models/HeadsUpItem.hpp"
#include "core/models/HeadsUpItemKind.hpp"
#include "core/models/HeadsUpRows.hpp"
#include "core/models/InboundInvitation.hpp"
#include "core/models/InboundInvitation.hpp"
#include "core/models/InvitationAcceptOutcome.hpp"
#include "core/models/MeetingFactualRow.hpp"
#include "core/models/MeetingID.hpp"
#include "core/models/NavigationSection.hpp"
#include "core/models/PendingSharedProjectCreation.hpp"
#include "core/models/PersonID.hpp"
#include "core/models/ProjectBoardMode.hpp"
#include "core/models/ProjectMembership.hpp"
#include "core/models/RecentlyDecidedItem.hpp"
#include "core/models/ReplyViewer.hpp"
#include "core/models/RuleRefusalCode.hpp"
#include "core/models/SharedEditDraft.hpp"
#include "core/models/SharedEditHandBack.hpp"
#include "core/models/SharedRefreshOutcome.hpp"
#include "core/models/SharedWorkspace.hpp"
#include "core/models/SharedWorkspaceAPIError.hpp"
#include "core/models/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/SharedWorkspaceNotification.hpp"
#include "core/models/SharedWorkspaceNotification.hpp"
#include "core/models/SharedWorkspaceProjectBinding.hpp"
#include "core/models/SharedWriteKind.hpp"
#include "core/models/SharedWriteResult.hpp"
#include "core/models/SyncFreshnessPhase.hpp"
#include "core/models/SyncRefreshBackoff.hpp"
#include "core/models/TaskAttachment.hpp"
#include "core/models/TaskResponsibilityInvariantViolation.hpp"
#include "core/models/TaskResponsibilityState.hpp"
#include "core/models/TaskSurfaceInput.hpp"
#include "core/models/TaskSurfaceKind.hpp"
#include "core/models/TaskSurfaceMembership.hpp"
#include "core/models/TaskSurfaceProjection.hpp"
#include "core/models/UnblockingConfirmation.hpp"
#include "core/models/WorkItemID.hpp"
#include "core/models/WorkLane.hpp"
#include "core/models/WorkspaceCommand.hpp"
#include "core/models/WorkspaceCommandContext.hpp"
#include "core/models/WorkspaceCommandID.hpp"
#include "core/models/WorkspaceDisplayMode.hpp"
#include "core/models/WorkspaceIDGenerating.hpp"
#include "core/models/WorkspaceLifecycle.hpp"
#include "core/models/WorkspaceProject.hpp"
#include "core/models/WorkspaceProjectCapabilities.hpp"
#include "core/models/WorkspaceProjectCatalog.hpp"
#include "core/models/WorkspaceProjectPersistenceError.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/models/WorkspaceSyncStatus.hpp"
#include "core/models/WorkspaceSyncStatus.hpp"
#include "core/models/WorkspaceTeardownPlan.hpp"
#include "core/models/WorkspaceViewer.hpp"
#include "core/services/SharedWorkspaceSyncing.hpp"
#include "core/stores/AccountDataRead.hpp"
#include "core/stores/AgentDoneWindowStoring.hpp"
#include "core/stores/LocalDeletionSession.hpp"
#include "core/stores/PendingWorkspaceImportStoring.hpp"
#include "core/stores/SharedWorkspaceCacheStore.hpp"
#include "core/stores/SyncSessionAttachFailure.hpp"
#include "core/stores/WorkspaceDispatcher.hpp"
#include "core/stores/WorkspaceDispatcher.hpp"
#include "core/stores/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/WorkspaceStoreField.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/WorkspaceStoreSystemPlace.hpp"
#include "core/support/BackgroundExecutor.hpp"
#include "core/support/Instant.hpp"
#include "core/support/LogSink.hpp"
#include "core/support/MainQueue.hpp"
#include "core/support/PlatformFileError.hpp"
#include "core/support/ProjectID.hpp"
#include "core/support/Scheduler.hpp"
#include "core/support/Task.hpp"
#include "core/support/TaskScope.hpp"
#include "core/support/TimeZone.hpp"
#include "core/support/TimerHandle.hpp"
#include "core/support/WorkspaceClock.hpp"
#include "core/support/WorkspaceRuntimePaths.hpp"

namespace dovede {

class AttachmentBlobStoring;
class AttachmentContentTypeResolving;
class ConnectionsStore;
class SharedEditSession;
class SharedProjectEventCacheWriter;
class SharedWorkspaceAPIClienting;
class SharedSyncStore;
class SharingStore;
class DeletionStore;
class IntroductionStore;
class AgentsStore;
class WorkspaceStorePorts;
class SelectionStore;
class TaskEditingStore;
class AttachmentsStore;
class PeopleStore;
class TeamsStore;
class AccessStore;
class HeadsUpStore;
class BoardStore;
class AssumptionsStore;
class ProjectsStore;

// The one observable store of the signed-in workspace. It lives on the main thread for
// the life of the process and is re-pointed, never replaced, when the account or the
// active project changes; screens hold the one instance.
//
// Observed fields have a reader and a writer. A write compares the new value with the
// stored one: an equal value is stored and nobody is told; a different value is stored,
// the field's write hook runs, and every subscriber hears of the field once. An in-place
// change always notifies. An operation that re-points the store (an account load, a
// project switch or creation, a teardown) collects its writes and notifies once, with the
// set of fields it changed, when it ends. Working fields notify nobody.
//
// Timers and tasks run on the injected main queue and scheduler; the store cancels every
// timer and task it holds when it is destroyed.
class WorkspaceStore {
public:
    // The main thread's services the store runs on. They must outlive the store.
    struct Runtime {
        MainQueue& mainQueue;
        Scheduler& scheduler;
        BackgroundExecutor& backgroundExecutor;
    };

    // The observed fields, one case per field, and the set of them one notification
    // reports.
    using Field = WorkspaceStoreField;
    using FieldSet = WorkspaceStoreFieldSet;

    // Hears the fields that changed; a subscription keeps one registered while it lives.
    using Observer = WorkspaceStoreSubscription::Observer;
    using Subscription = WorkspaceStoreSubscription;

    // When the agent reports of a project were last synced.
    using AgentReportsSync = dovede::AgentReportsSync;

    using SystemPlace = WorkspaceStoreSystemPlace;

    using SharedWriteKind = dovede::SharedWriteKind;

    using Clock = WorkspaceStoreConfiguration::Clock;
    using RuntimePathsResolver = WorkspaceStoreConfiguration::RuntimePathsResolver;
    // The source of valid sessions of the signed-in account.
    using SessionProvider = std::function<Task<std::expected<AuthSession, AuthError>>()>;

    // What the designated initializer sets, by name, and what the application
    // initializer is given.
    using Configuration = WorkspaceStoreConfiguration;
    using ApplicationOptions = WorkspaceStoreApplicationOptions;

    // The designated initializer: never fails, starts the projection clock.
    WorkspaceStore(Runtime runtime, Configuration configuration);

    // The application's store over the data folder: the catalog and the active project's
    // replayed log, with a dispatcher. When the folder, the catalog or the log cannot be
    // read, the store starts empty, without a dispatcher, with the first-run catalog and
    // "Local workspace data is unavailable. " and the failure's description in `lastError`.
    static std::unique_ptr<WorkspaceStore> application(Runtime runtime, ApplicationOptions options);

    // The main thread's services the store runs on; views that keep timers of their own
    // run them on the same ones.
    const Runtime& runtime() const { return runtime_; }

    WorkspaceStore(const WorkspaceStore&) = delete;
    WorkspaceStore& operator=(const WorkspaceStore&) = delete;
    // Stops the projection clock, cancels the undo, pending-deletion and shared deletion
    // tasks in that order, then every other task of the store.
    ~WorkspaceStore();

    // --- The feature stores

    // Shared sync and refresh: the sync status, the polls and the resynchronisation.
    SharedSyncStore& sync() { return *sync_; }
    const SharedSyncStore& sync() const { return *sync_; }
    // Sharing and invitations: creating and sharing projects, invitations, notifications.
    SharingStore& sharing() { return *sharing_; }
    const SharingStore& sharing() const { return *sharing_; }
    // Deletion and undo: deleting and clearing tasks, the pending set, the undo offer.
    DeletionStore& deletion() { return *deletion_; }
    const DeletionStore& deletion() const { return *deletion_; }
    // The "Start Here" introduction: seeding it, its journey, graduating it.
    IntroductionStore& introduction() { return *introduction_; }
    const IntroductionStore& introduction() const { return *introduction_; }
    // The Agents board: its state, gate, memoised board and the owner's commands.
    AgentsStore& agents() { return *agents_; }
    const AgentsStore& agents() const { return *agents_; }
    // Selection and presentation: the section, mode, selections, composer and unblock flow.
    SelectionStore& selection() { return *selection_; }
    const SelectionStore& selection() const { return *selection_; }
    // Task editing: creating, editing, blocking, moving and completing tasks.
    TaskEditingStore& editing() { return *editing_; }
    const TaskEditingStore& editing() const { return *editing_; }
    // Attachments: importing and replacing files, the project's files, uploads and downloads.
    AttachmentsStore& attachments() { return *attachments_; }
    const AttachmentsStore& attachments() const { return *attachments_; }
    // The people of the active project: adding, recognising and updating them.
    PeopleStore& people() { return *people_; }
    const PeopleStore& people() const { return *people_; }
    // The signed-in user's teams.
    TeamsStore& teams() { return *teams_; }
    const TeamsStore& teams() const { return *teams_; }
    // The access rules over the store as it is now: viewer, roster, owners, refusals.
    const AccessStore& access() const { return *access_; }
    // The heads-up inbox, assumption and meeting queries.
    const HeadsUpStore& headsUp() const { return *headsUp_; }
    // The task surface, the lanes, the focus lists and the cards.
    const BoardStore& board() const { return *board_; }
    // Raising, challenging and deciding assumptions.
    AssumptionsStore& assumptions() { return *assumptions_; }
    const AssumptionsStore& assumptions() const { return *assumptions_; }
    // The account's projects: the catalog, switching and creating, local and shared
    // lifecycle, the bindings of server projects; the published list as `projects().list()`.
    ProjectsStore& projects() { return *projectsStore_; }
    const ProjectsStore& projects() const { return *projectsStore_; }

    // --- Observation

    [[nodiscard]] Subscription subscribe(Observer observer);

    // --- Feature stores

    // Agent connections, agent reporting and consent.
    ConnectionsStore& connections() { return *connections_; }
    const ConnectionsStore& connections() const { return *connections_; }

    // --- Transactions: every change of one operation told once

    // While one lives, notifications are collected; the outermost delivers them as one
    // notification, with every field that changed, when it ends. Nothing is told when
    // nothing changed. Never keep one across a suspension: it would hold back what other
    // work publishes meanwhile.
    class Transaction {
    public:
        explicit Transaction(WorkspaceStore& store) : store_(store) { ++store_.notificationBatchDepth_; }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

    private:
        WorkspaceStore& store_;
    };
    // Runs `change` inside one transaction and answers what it answers.
    template <typename Change>
    decltype(auto) transact(Change&& change) {
        Transaction transaction(*this);
        return std::forward<Change>(change)();
    }

    // --- Observed fields: readers

    const WorkspaceSnapshot& snapshot() const { return snapshot_; }
    const ProjectID& activeProjectID() const { return activeProjectID_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const { return sharedProjectBindings_; }
    const std::vector<SharedWorkspace>& sharedWorkspaces() const { return sharedWorkspaces_; }
    bool isSharedWorkspaceWorking() const { return isSharedWorkspaceWorking_; }
    const std::unordered_map<WorkItemID, UUID>& sharedTaskOwners() const { return sharedTaskOwners_; }
    Instant projectionNow() const { return projectionNow_; }
    const TimeZone& projectionTimeZone() const { return projectionTimeZone_; }
    const std::string& projectionLocale() const { return projectionLocale_; }
    const std::optional<std::string>& loadedAccountEmail() const { return loadedAccountEmail_; }
    const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits() const { return sharedEdits_; }

    // --- Shared apply: changing the board where it stands
    // Runs `board` on the snapshot itself, which may only reduce events into it, and
    // `responsibility` on who holds each shared task, then sets the owners from the latter:
    // for an apply that checked what it reduces beforehand, so that a long board is not
    // copied for each event that arrives. The changes are told together (inside the
    // caller's transaction, if any), so no observer sees the new board with the old owners.
    void changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                  const std::function<void(TaskResponsibilityState&)>& responsibility);

    // --- Observed fields: writers (notify only on a change)

    void setSnapshot(WorkspaceSnapshot value);
    void setProjects(std::vector<WorkspaceProject> value);
    // A change of project resets the agent presentation.
    void setActiveProjectID(ProjectID value);
    void setLastError(std::optional<std::string> value);
    void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value);
    void setSharedWorkspaces(std::vector<SharedWorkspace> value);
    void setSharedWorkspaceWorking(bool value);
    void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> value);
    void setProjectionNow(Instant value);
    // The app calls these when the system's time zone or locale changes.
    void setTimeZone(TimeZone value);
    void setLocale(std::string localeIdentifier);
    void setLoadedAccountEmail(std::optional<std::string> value);
    void setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> value);

    // Counts every change of the store's state that a reader may depend on (each observed
    // field's notification and each write of the unobserved session, responsibility and
    // listing state); an unchanged count means nothing changed. The snapshot's own count
    // moves only with the snapshot.
    std::uint64_t stateRevision() const { return stateRevision_; }
    std::uint64_t snapshotRevision() const { return snapshotRevision_; }

    // --- The signed-in user and the active binding (the rest of the access rules are
    // `access()`'s)

    std::optional<UUID> activeAuthUserID() const;
    std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const;
    // The first binding of the project; none for a local project.
    std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const;
    bool isActiveProjectShared() const;
    // True, with the read-only sentence in `lastError`, for a context-only task.
    bool refuseContextWorkItemMutation(const WorkItemID& itemID);
    // True, with the owner-only sentence in `lastError`, for a task the viewer is known
    // not to own.
    bool refuseNonOwnerMutation(const WorkItemID& itemID);

    // --- Session lookup and command identifiers

    using SessionLookupCancelled = dovede::SessionLookupCancelled;
    using SessionLookupFailure = dovede::SessionLookupFailure;
    using SessionLookup = dovede::SessionLookup;

    Task<SessionLookup> currentSessionOrThrow();
    Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage);
    static std::string sessionFailureMessage(const SessionLookupFailure& failure, std::string_view fallback);
    WorkspaceCommandID nextCommandID() const;

    // --- Projections

    static bool statusClearsBlocker(WorkStatus status);

    // --- The last error

    std::optional<std::string> takeLastError();

    // --- Command routing

    // Applies one command to the active project: refuses writes the viewer may not make,
    // then queues a shared project's command as a shared write, applies a shared
    // project's attachment command locally, and applies a local project's command
    // through the dispatcher. The outcome shows in `snapshot` and `lastError`.
    void dispatch(const WorkspaceCommand& command);
    // The refusal sentence for creating a task with the status on the active collective
    // board; none for local projects, personal boards and without a session.
    std::optional<std::string> sharedCreateRefusal(WorkStatus creatingInto) const;
    // The refusal sentence for moving a task between the statuses on the active
    // collective board; none for local projects and personal boards.
    std::optional<std::string> sharedResponsibilityRefusal(const WorkItemID& itemID, WorkStatus from,
                                                           WorkStatus to) const;
    // The creation or move refusal of a whole command; none for commands that create no
    // task and change no status.
    std::optional<std::string> sharedResponsibilityRefusal(const WorkspaceCommand& command) const;
    // Queues a command as a write of the active shared project without waiting for it.
    void enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind);
    // Queues a command as a write of the active shared project; false when it did not
    // land or no sync client is attached.
    Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind);

    // The scheduler the store runs on, for views whose sequences must keep the same time.
    Scheduler& scheduler() const { return runtime_.scheduler; }

    // --- Account load

    // Binds the store to the signed-in account: its own data folder, catalog, active
    // project and shared bindings, then refreshes everything shared in the background. A
    // second load for the same account only re-points the server client and refreshes.
    void loadWorkspace(const AuthSession& session, const std::string& apiBaseURLString, SessionProvider provider);
    // The same load with the account's files read and its history replayed on the
    // background executor: the main thread stays free while a large project is read, and
    // the store changes once, when everything is in. Cancelling the task drops what was
    // read; the store then stays bound to no account until the next load.
    Task<void> loadWorkspaceInBackground(AuthSession session, std::string apiBaseURLString, SessionProvider provider);
    // Forgets what belonged to the previous account's shared state; answers to requests
    // made before are dropped.
    void forgetPreviousAccountState();
    // The e-mail address trimmed of white space and new lines, then lower-cased.
    static std::string accountKey(std::string_view email);

    // --- What the shared sync client reads and records (WorkspaceStoreSharedSync.cpp)

    // A handle that answers the store while it lives and nothing afterwards; it owns
    // nothing, so work that keeps it (a queued shared write) never keeps the store alive.
    std::weak_ptr<WorkspaceStore> lifetimeHandle();
    // The account's folders; none before an account is loaded.
    const std::optional<WorkspaceRuntimePaths>& runtimePaths() const { return runtimePaths_; }
    // The store's clock, which stamps what the sync status records.
    Instant clockNow() const { return clock_(); }
    // Raised by every reset of the account's scope (see SharedAccountScope).
    std::uint64_t accountScopeGeneration() const { return accountScopeGeneration_; }

private:
    std::shared_ptr<WorkspaceStore> lifetime_;

public:


    // --- What the store works with (read-only; never notifies)

    // The command pipeline of the active project: over the project's log file when one
    // is open, else over a history kept in memory. Every local write goes through it.
    const WorkspaceDispatcher& dispatcher() const { return project_.dispatcher(); }
    // Whether the dispatcher writes the active project's log file.
    bool hasProjectLog() const { return project_.hasProjectLog(); }
    // The account's project folders and catalog; none before an account is loaded or
    // when its data could not be read.
    const std::shared_ptr<WorkspaceProjectRepository>& projectRepository() const { return projectRepository_; }
    const WorkspaceProjectCatalog& projectCatalog() const { return projectCatalog_; }
    // The account whose folder the store is bound to.
    const std::optional<std::string>& loadedWorkspaceAccountEmail() const { return loadedWorkspaceAccountEmail_; }
    // The account's shared-workspace cache and pending import receipt.
    const std::shared_ptr<SharedWorkspaceCacheStore>& sharedCacheStore() const { return sharedCacheStore_; }
    const std::shared_ptr<PendingWorkspaceImportStoring>& pendingWorkspaceImportStore() const {
        return pendingWorkspaceImportStore_;
    }

    // Agent-reported tasks are shown on their own agents surface.
    bool separatesAgentTasks() const { return separatesAgentTasks_; }
    static constexpr std::string_view localDataUnavailablePrefix = "Local workspace data is unavailable. ";

    // --- The signed-in session and the account's sync state (never notify)

    // The session the store acts as: set by a load, refreshed by a session lookup; none
    // when signed out.
    const std::optional<AuthSession>& loadedSession() const { return loadedSession_; }
    void setLoadedSession(std::optional<AuthSession> session) {
        loadedSession_ = std::move(session);
        ++stateRevision_;
    }
    // Where a session lookup asks for a valid session; none: the loaded session is used.
    void setSessionProvider(SessionProvider provider) { sessionProvider_ = std::move(provider); }
    // Set when the account's local data could not be read: every write is refused with
    // this sentence instead of being applied to a store that cannot keep it.
    const std::optional<std::string>& localDataUnavailableMessage() const { return localDataUnavailableMessage_; }
    void setLocalDataUnavailableMessage(std::optional<std::string> sentence) {
        localDataUnavailableMessage_ = std::move(sentence);
    }
    // Claim and release state of the tasks of a collective board.
    const TaskResponsibilityState& sharedTaskResponsibilityState() const { return sharedTaskResponsibilityState_; }
    void setSharedTaskResponsibilityState(TaskResponsibilityState state) {
        sharedTaskResponsibilityState_ = std::move(state);
        ++stateRevision_;
    }
    // Raised by each account load, so that answers to requests made for an earlier
    // account are dropped.
    std::uint64_t availabilityRequestRevision() const { return availabilityRequestRevision_; }
    // The user whose workspace listing authorises deciding a workspace's deletion, and
    // whether a listing has been accepted since; both are forgotten with the account.
    const std::optional<UUID>& syncAuthorizationUserID() const { return syncAuthorizationUserID_; }
    bool hasAcceptedWorkspaceListing() const { return hasAcceptedWorkspaceListing_; }
    // From now on, deciding a workspace's deletion waits for a listing of the user's
    // workspaces.
    void requireWorkspaceListing(UUID userID) { syncAuthorizationUserID_ = userID; }
    void acceptWorkspaceListing() {
        hasAcceptedWorkspaceListing_ = true;
        ++stateRevision_;
    }
    // The workspace server client; made for the base address by each account load.
    const std::shared_ptr<SharedWorkspaceAPIClienting>& sharedAPIClient() const { return sharedAPIClient_; }
    void setSharedAPIClient(std::shared_ptr<SharedWorkspaceAPIClienting> client) {
        sharedAPIClient_ = std::move(client);
    }
    // The serialised writer of the shared event caches.
    SharedProjectEventCacheWriter& sharedEventCacheWriter();

    // The store's own tasks that nobody awaits; cancelled at teardown.
    TaskScope& tasks() { return taskScope_; }

    // --- Shared edits: staging, sending, hand-backs, the kept file and leaving
    // (the work is SharedEditSession's; these are what others reach it by)

    SharedEditSession& sharedEditSession() { return *sharedEditSession_; }
    const SharedEditSession& sharedEditSession() const { return *sharedEditSession_; }
    // Observed as `sharedEditHandBacks`.
    const std::vector<SharedEditHandBack>& sharedEditHandBacks() const;
    void dismissSharedEditHandBack(std::int64_t handBackID);
    // The person of the active shared workspace's member whose display name is `name`
    // (trimmed, without regard to case); none for a blank or unknown name.
    std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view name) const;
    // Queues a command as a write of the active shared project and answers how it ended;
    // a miss carries the sync failure's sentence.
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind);

    static constexpr double projectionClockInterval = 60;

    // --- Sync session: the store of a headless driver (driven through `SyncSession`)

    // Points the store at an account folder's shared cache and a workspace server, for a
    // driver without local projects: the bindings come from the cache, no listing is
    // accepted, no user is authorised, and there is no project repository, log file or
    // attachment store. The active project, snapshot, session and sync state stay. When the
    // address is unusable or the cache cannot be read, nothing changes.
    std::expected<void, SyncSessionAttachFailure> attachSyncSession(const WorkspaceRuntimePaths& paths,
                                                                    const std::string& apiBaseURLString);
    // Forgets the server listing of the previous user; a listing must be accepted again.
    void forgetWorkspaceListing();
    // Drops the time-away answers still on their way for the previous user.
    void dropAvailabilityAnswers() { ++availabilityRequestRevision_; }
    // The shared workspace sync client; none on a store without one.
    SharedWorkspaceSyncing* sharedSyncClient() const { return sharedSync_.get(); }

    // --- Task ownership from envelopes (WorkspaceStoreTaskOwnership.cpp)

    // The claim state of the envelopes alone, folded from nothing in the given board mode
    // (else the active binding's, else personal), replaces the store's; on a fold error
    // nothing changes and the error is answered.
    std::expected<void, TaskResponsibilityInvariantViolation> rebuildSharedTaskOwnership(
        const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode);
    // The envelopes folded strictly on top of the store's claim state; on a fold error
    // nothing changes and the error is answered.
    std::expected<void, TaskResponsibilityInvariantViolation> applySharedTaskOwnership(
        const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode);

private:
    friend class ConnectionsStore;
    friend class SharedSyncStore;
    friend class SharingStore;
    friend class DeletionStore;
    friend class IntroductionStore;
    friend class AgentsStore;
    friend class WorkspaceStorePorts;
    friend class SelectionStore;
    friend class TaskEditingStore;
    friend class AttachmentsStore;
    friend class PeopleStore;
    friend class TeamsStore;
    friend class ProjectsStore;

    ProjectBoardMode resolvedOwnershipMode(std::optional<ProjectBoardMode> mode) const;
    void adoptSharedTaskOwnership(TaskResponsibilityState state);

    // The write rule: an equal value is stored silently, a different one notifies.
    template <typename T>
    void write(Field field, T& storage, T value) {
        if (storage == value) {
            storage = std::move(value);
            return;
        }
        storage = std::move(value);
        notify(field);
    }
    // An in-place change always notifies, whether or not the value ends up different.
    template <typename T, typename Mutation>
    void change(Field field, T& storage, Mutation&& mutation) {
        mutation(storage);
        notify(field);
    }
    void notify(Field field);
    void publish(const FieldSet& fields);
    static bool snapshotsEqual(const WorkspaceSnapshot& lhs, const WorkspaceSnapshot& rhs);

    void startProjectionClock();
    void tickProjectionClock();


    // The one check of a command against the viewer's rights and the board's rules: the
    // sentence of the first rule that refuses it, none when it may go.
    std::optional<std::string> commandRefusal(const WorkspaceCommand& command) const;
    std::optional<std::string> contextOnlyRefusal(const WorkItemID& itemID) const;
    // `dispatch` without its transaction: false when the command was refused (its sentence
    // in `lastError`), true when it went on its way.
    bool route(const WorkspaceCommand& command);
    void dispatchLocalOnlyAttachmentCommand(const WorkspaceCommand& command);
    // Applies a local command through the dispatcher, which changes the snapshot in place
    // once the log holds the change; answers whether it changed (observers are not yet
    // told), false when nothing changed or it was refused (with `lastError` set).
    bool applyLocally(const WorkspaceCommand& command);
    void finishLocalChange(const WorkspaceCommand& command, std::vector<AttachmentBlobID> orphanedBlobIDs);
    // Installs the session of a project of the data folder (the one given, else one
    // opened now) with its attachment files; without a folder, an in-memory session.
    void installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened = std::nullopt);
    // The session over the project's log in the repository's folder; the sentence of why
    // the project has no folder.
    std::expected<WorkspaceProjectSession, std::string> openProjectSession(const WorkspaceProjectRepository& repository,
                                                                           const ProjectID& projectID) const;
    void resetPerProjectState();
    void enterLoadFailure(const std::string& description, const std::string& accountKey);
    // The main thread's part of a load before the account's files are read: the session,
    // the server client, the previous account forgotten. The data folder's paths when its
    // files are to be read; none when the load is over already (the same account again,
    // or a failure entered).
    std::optional<WorkspaceRuntimePaths> beginAccountLoad(const AuthSession& session, const std::string& apiBaseURLString,
                                                          SessionProvider provider);
    // Installs what was read (or enters its failure) and starts the shared refresh.
    void finishAccountLoad(const AuthSession& session, std::expected<AccountDataRead, std::string> read);
    void startSharedRefresh();
    // The data folder's clock and identifier source: the injected ones, else the system
    // clock and random UUIDs.
    std::shared_ptr<const WorkspaceClock> dataClockSource() const;
    std::shared_ptr<WorkspaceIDGenerating> dataIDSource() const;
    // Points the store at a session over a history kept in memory, starting from the
    // snapshot's, on the store's clock and the data folder's identifier source.
    void installMemoryProject();

    Runtime runtime_;
    const bool separatesAgentTasks_;
    const Clock clock_;
    std::optional<AuthSession> loadedSession_;
    SessionProvider sessionProvider_;
    std::optional<std::string> localDataUnavailableMessage_;
    TaskResponsibilityState sharedTaskResponsibilityState_;
    // Counters that drop answers to requests made for an earlier account.
    std::uint64_t availabilityRequestRevision_ = 0;
    std::optional<UUID> syncAuthorizationUserID_;
    bool hasAcceptedWorkspaceListing_ = false;
    std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient_;

    // The account's data folder, and the active project's session in it.
    std::shared_ptr<WorkspaceProjectRepository> projectRepository_;
    WorkspaceProjectCatalog projectCatalog_;
    std::optional<WorkspaceRuntimePaths> runtimePaths_;
    std::optional<std::string> loadedWorkspaceAccountEmail_;
    RuntimePathsResolver runtimePathsResolver_;
    std::shared_ptr<SharedWorkspaceCacheStore> sharedCacheStore_;
    std::shared_ptr<PendingWorkspaceImportStoring> pendingWorkspaceImportStore_;
    // The clock and identifier source of the data folder's repository and dispatchers.
    std::shared_ptr<const WorkspaceClock> dataClock_;
    std::shared_ptr<WorkspaceIDGenerating> dataIDGenerator_;
    std::function<std::shared_ptr<SharedWorkspaceAPIClienting>(const std::string& baseURL)> sharedAPIClientFactory_;
    std::shared_ptr<SharedWorkspaceSyncing> sharedSync_;

    WorkspaceProjectSession project_;

    std::shared_ptr<Subscription::Registry> observers_ = std::make_shared<Subscription::Registry>();
    std::size_t notificationBatchDepth_ = 0;
    FieldSet batchedFields_;

    WorkspaceSnapshot snapshot_;
    // Selection and presentation, then task editing; made before the stores below.
    std::unique_ptr<SelectionStore> selection_;
    std::unique_ptr<TaskEditingStore> editing_;
    std::vector<WorkspaceProject> projects_;
    ProjectID activeProjectID_;
    std::uint64_t stateRevision_ = 0;
    std::uint64_t snapshotRevision_ = 0;
    std::optional<std::string> lastError_;
    std::vector<SharedWorkspaceProjectBinding> sharedProjectBindings_;
    std::vector<SharedWorkspace> sharedWorkspaces_;
    bool isSharedWorkspaceWorking_ = false;
    std::unordered_map<WorkItemID, UUID> sharedTaskOwners_;
    Instant projectionNow_;
    TimeZone projectionTimeZone_;
    std::string projectionLocale_;
    std::optional<std::string> loadedAccountEmail_;
    std::unordered_map<WorkItemID, SharedEditDraft> sharedEdits_;

    // The narrow ports the shared collaborators are written against.
    std::unique_ptr<WorkspaceStorePorts> ports_;
    // Raised whenever the account's scope is reset: shared work started under an older
    // generation no longer applies (see SharedAccountScope).
    std::uint64_t accountScopeGeneration_ = 0;

    // Deletion and undo; made before the fields below, whose hooks it does not use.
    std::unique_ptr<DeletionStore> deletion_;
    // The Agents board's state and flows.
    std::unique_ptr<AgentsStore> agents_;

    TimerHandle projectionClockTimer_;

    std::unique_ptr<SharedProjectEventCacheWriter> sharedEventCacheWriter_;

    // The feature stores, reached by name.
    std::unique_ptr<SharedSyncStore> sync_;
    std::unique_ptr<SharingStore> sharing_;
    std::unique_ptr<IntroductionStore> introduction_;
    std::unique_ptr<ProjectsStore> projectsStore_;
    // The shared edits' session; after the fields it reads, so it goes before them.
    std::unique_ptr<SharedEditSession> sharedEditSession_;
    std::unique_ptr<ConnectionsStore> connections_;
    std::unique_ptr<AttachmentsStore> attachments_;
    std::unique_ptr<PeopleStore> people_;
    std::unique_ptr<TeamsStore> teams_;

    // The access rules, heads-up and board queries, and the assumption operations; made
    // first in the constructor, since they only read the fields above.
    std::unique_ptr<AccessStore> access_;
    std::unique_ptr<HeadsUpStore> headsUp_;
    std::unique_ptr<BoardStore> board_;
    std::unique_ptr<AssumptionsStore> assumptions_;

    // Last, so that it is destroyed first and no task outlives the fields it uses.
    TaskScope taskScope_;
};

}  // namespace dovede
