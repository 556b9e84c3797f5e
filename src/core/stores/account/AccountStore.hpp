#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/responsibility/TaskResponsibilityInvariantViolation.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/stores/account/AccountDataFolder.hpp"
#include "core/stores/account/AccountDataRead.hpp"
#include "core/stores/account/AccountState.hpp"
#include "core/stores/AuthSessionProvider.hpp"
#include "core/sync/SessionLookup.hpp"
#include "core/sync/SyncSessionAttachFailure.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/files/PlatformFileError.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class AttachmentBlobStoring;
class PendingWorkspaceImportStoring;
class SharedEditSession;
struct SharedEditPorts;
class SharedProjectEventCacheWriter;
class SharedWorkspaceAPIClienting;
class SharedWorkspaceCacheStore;
class SharedWorkspaceSyncing;
class WorkspaceClock;
class WorkspaceDispatcher;
class WorkspaceIDGenerating;
class WorkspaceProjectRepository;
class WorkspaceKernelPort;
class WorkspaceStore;
struct LocalDataRead;
struct WorkspaceStoreConfiguration;
struct WorkspaceSnapshot;

// The signed-in account as the workspace store holds it, in its two parts: the account
// itself (the session and its lookup, the account's scope, the workspace server and sync
// clients, the listing that authorises deciding a workspace's deletion, the claim state of
// a collective board and the shared edits: `AccountState`) and its data folder (the
// repository and catalog, the shared cache, the pending import receipt and the active
// project's session with its dispatcher: `AccountDataFolder`). Reached from the workspace
// store as `store.account()`; it lives and dies with that store. None of it notifies except
// the observed claim owners and shared edits.
class AccountStore final : public FeatureStore {
public:
    using SessionProvider = AuthSessionProvider;

    // How the attachment files of a project folder are opened; none: a local blob store
    // over the folder.
    using BlobStoreOpener = std::function<std::shared_ptr<AttachmentBlobStoring>(const std::filesystem::path& folder)>;

    // Takes the data folder's and the server's sources out of the configuration.
    AccountStore(WorkspaceStore& kernel, WorkspaceKernelPort& port, WorkspaceStoreConfiguration& configuration);
    ~AccountStore() override;
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override {
        return {WorkspaceStoreField::sharedTaskOwners, WorkspaceStoreField::sharedEdits, WorkspaceStoreField::sharedEditHandBacks};
    }
    // Forgets the previous account's shared edits, listing and answers in flight.
    void onAccountReset() override;

    // The store as it was configured, once its snapshot is in place: the active project's
    // session (the configured dispatcher, else one over the snapshot's history kept in
    // memory), the repository and catalog, the session and the shared task owners; and the
    // shared edits' session over its ports.
    void installConfiguration(WorkspaceStoreConfiguration& configuration);
    void makeSharedEditSession(const SharedEditPorts& ports);

    static constexpr std::string_view localDataUnavailablePrefix = "Local workspace data is unavailable. ";
    // The e-mail address trimmed of white space and new lines, then lower-cased.
    static std::string accountKey(std::string_view email);

    // --- The signed-in session (never notifies)

    // The session the store acts as: set by a load, refreshed by a session lookup; none
    // when signed out.
    const std::optional<AuthSession>& loadedSession() const;
    void setLoadedSession(std::optional<AuthSession> session);
    // Where a session lookup asks for a valid session; none: the loaded session is used.
    void setSessionProvider(SessionProvider provider);
    // The session afresh from the provider (else the loaded one); cancelled when the
    // account or its scope changed while it was asked.
    Task<SessionLookup> currentSessionOrThrow();
    // Set when the account's local data could not be read: every write is refused with
    // this sentence instead of being applied to a store that cannot keep it.
    const std::optional<std::string>& localDataUnavailableMessage() const;
    void setLocalDataUnavailableMessage(std::optional<std::string> sentence);
    // The store's clock, which stamps what the sync status records.
    Instant clockNow() const;

    // --- The account's scope

    // A handle that answers the store while it lives and nothing afterwards; it owns
    // nothing, so work that keeps it (a queued shared write) never keeps the store alive.
    std::weak_ptr<WorkspaceStore> lifetimeHandle();
    // Raised by every reset of the account's scope (see SharedAccountScope).
    std::uint64_t accountScopeGeneration() const;
    // Forgets what belonged to the previous account's shared state in every feature store;
    // answers to requests made before are dropped.
    void forgetPreviousAccountState();
    // Raised by each account load, so that answers to requests made for an earlier
    // account are dropped.
    std::uint64_t availabilityRequestRevision() const;
    // Drops the time-away answers still on their way for the previous user.
    void dropAvailabilityAnswers();
    // The user whose workspace listing authorises deciding a workspace's deletion, and
    // whether a listing has been accepted since; both are forgotten with the account.
    const std::optional<UUID>& syncAuthorizationUserID() const;
    bool hasAcceptedWorkspaceListing() const;
    // From now on, deciding a workspace's deletion waits for a listing of the user's
    // workspaces.
    void requireWorkspaceListing(UUID userID);
    void acceptWorkspaceListing();
    // Forgets the server listing of the previous user; a listing must be accepted again.
    void forgetWorkspaceListing();

    // --- The data folder and the active project's session (read-only; never notifies)

    // The account's folders; none before an account is loaded.
    const std::optional<WorkspaceRuntimePaths>& runtimePaths() const;
    // The account's project folders and catalog; none before an account is loaded or
    // when its data could not be read.
    const std::shared_ptr<WorkspaceProjectRepository>& projectRepository() const;
    const WorkspaceProjectCatalog& projectCatalog() const;
    // Publishes the catalog: the catalog, its live projects most recent first, the active
    // project. Where the projects and the introduction meet.
    void applyProjectCatalog(WorkspaceProjectCatalog catalog);
    // The attachment files of the project's folder; none without a repository or a folder.
    std::shared_ptr<AttachmentBlobStoring> makeAttachmentBlobStore(const ProjectID& projectID) const;
    // Rewrites "shared-workspaces.json" with the current bindings, keeping the stored
    // pending project creation.
    std::expected<void, std::string> saveSharedCache();
    // The account whose folder the store is bound to.
    const std::optional<std::string>& loadedWorkspaceAccountEmail() const;
    // The account's shared-workspace cache and pending import receipt.
    const std::shared_ptr<SharedWorkspaceCacheStore>& sharedCacheStore() const;
    const std::shared_ptr<PendingWorkspaceImportStoring>& pendingWorkspaceImportStore() const;
    // The command pipeline of the active project: over the project's log file when one
    // is open, else over a history kept in memory. Every local write goes through it.
    const WorkspaceDispatcher& dispatcher() const;
    // Whether the dispatcher writes the active project's log file.
    bool hasProjectLog() const;
    // The active project's session, for what installs, seeds or reopens it.
    WorkspaceProjectSession& projectSession();
    // The data folder's clock and identifier source: the injected ones, else the system
    // clock and random UUIDs.
    std::shared_ptr<const WorkspaceClock> dataClockSource() const;
    std::shared_ptr<WorkspaceIDGenerating> dataIDSource() const;
    // The session over the project's log in the repository's folder; the sentence of why
    // the project has no folder.
    std::expected<WorkspaceProjectSession, std::string> openProjectSession(const WorkspaceProjectRepository& repository,
                                                                           const ProjectID& projectID) const;
    // Installs the session of a project of the data folder (the one given, else one
    // opened now) with its attachment files; without a folder, an in-memory session.
    void installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened = std::nullopt);
    // Points the store at a session over a history kept in memory, starting from the
    // snapshot's, on the store's clock and the data folder's identifier source.
    void installMemoryProject();
    // Forgets the claim state of the project that was open and lets every feature forget
    // what belonged to its board.
    void resetPerProjectState();

    // --- The account load (run by the kernel)

    // The main thread's part of a load before the account's files are read: the session,
    // the server client, the previous account forgotten. The data folder's paths when its
    // files are to be read; none when the load is over already (the same account again);
    // the description of why the folder could not be found.
    std::expected<std::optional<WorkspaceRuntimePaths>, std::string> beginAccountLoad(
        const AuthSession& session, const std::string& apiBaseURLString, SessionProvider provider);
    // The data folder read for the account becomes the store's: the repository, the
    // active project's session, the paths, the shared cache and the import receipt.
    void installDataFolder(const std::string& accountKey, AccountDataRead& read);
    // The folder could not be read: a project in memory, no repository, cache or paths.
    void enterDataFolderFailure(const std::string& sentence);
    // The application's own folder read after the store was made empty.
    void installLocalDataFolder(LocalDataRead& read);
    // Starts the shared refresh of the account in the background.
    void startSharedRefresh();
    // Agent-reported tasks are shown on their own agents surface.
    bool separatesAgentTasks() const;

    // --- The workspace server and the sync clients

    // The workspace server client; made for the base address by each account load.
    const std::shared_ptr<SharedWorkspaceAPIClienting>& sharedAPIClient() const;
    void setSharedAPIClient(std::shared_ptr<SharedWorkspaceAPIClienting> client);
    // The shared workspace sync client; none on a store without one.
    SharedWorkspaceSyncing* sharedSyncClient() const;
    const std::shared_ptr<SharedWorkspaceSyncing>& sharedSync() const;
    // The serialised writer of the shared event caches.
    SharedProjectEventCacheWriter& sharedEventCacheWriter();
    // Points the store at an account folder's shared cache and a workspace server, for a
    // driver without local projects: the bindings come from the cache, no listing is
    // accepted, no user is authorised, and there is no project repository, log file or
    // attachment store. The active project, snapshot, session and sync state stay. When the
    // address is unusable or the cache cannot be read, nothing changes.
    std::expected<void, SyncSessionAttachFailure> attachSyncSession(const WorkspaceRuntimePaths& paths,
                                                                    const std::string& apiBaseURLString);

    // --- Who holds each task of a collective board

    // Observed as `sharedTaskOwners`.
    const std::unordered_map<WorkItemID, UUID>& sharedTaskOwners() const;
    void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> value);
    // Claim and release state of the tasks of a collective board (never notifies).
    const TaskResponsibilityState& sharedTaskResponsibilityState() const;
    void setSharedTaskResponsibilityState(TaskResponsibilityState state);
    // Runs `board` on the snapshot itself, which may only reduce events into it, and
    // `responsibility` on who holds each shared task, then sets the owners from the latter:
    // for an apply that checked what it reduces beforehand, so that a long board is not
    // copied for each event that arrives. The changes are told together (inside the
    // caller's transaction, if any), so no observer sees the new board with the old owners.
    void changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                  const std::function<void(TaskResponsibilityState&)>& responsibility);
    // The claim state of the envelopes alone, folded from nothing in the given board mode
    // (else the active binding's, else personal), replaces the store's; on a fold error
    // nothing changes and the error is answered.
    std::expected<void, TaskResponsibilityInvariantViolation> rebuildSharedTaskOwnership(
        const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode);
    // The envelopes folded strictly on top of the store's claim state; on a fold error
    // nothing changes and the error is answered.
    std::expected<void, TaskResponsibilityInvariantViolation> applySharedTaskOwnership(
        const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode);

    // --- Shared edits: staging, sending, hand-backs, the kept file and leaving
    // (the work is SharedEditSession's; these are what others reach it by)

    SharedEditSession& sharedEditSession();
    const SharedEditSession& sharedEditSession() const;
    // Observed as `sharedEdits`.
    const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits() const;
    void setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> value);
    // Observed as `sharedEditHandBacks`.
    const std::vector<SharedEditHandBack>& sharedEditHandBacks() const;
    void dismissSharedEditHandBack(std::int64_t handBackID);
    // The person of the active shared workspace's member whose display name is `name`
    // (trimmed, without regard to case); none for a blank or unknown name.
    std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view name) const;
    // Queues a command as a write of the active shared project and answers how it ended;
    // a miss carries the sync failure's sentence.
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind);

private:
    ProjectBoardMode resolvedOwnershipMode(std::optional<ProjectBoardMode> mode) const;
    void adoptSharedTaskOwnership(TaskResponsibilityState state);

    WorkspaceStore& kernel_;
    WorkspaceKernelPort& port_;

    // Where the data folder lies and how its files, clock and identifiers are made.
    std::function<std::expected<WorkspaceRuntimePaths, PlatformFileError>(const std::string& email)> runtimePathsResolver_;
    std::shared_ptr<const WorkspaceClock> dataClock_;
    std::shared_ptr<WorkspaceIDGenerating> dataIDGenerator_;
    BlobStoreOpener blobStoreOpener_;
    // The session's source and the workspace server's and sync clients.
    SessionProvider sessionProvider_;
    std::function<std::shared_ptr<SharedWorkspaceAPIClienting>(const std::string& baseURL)> sharedAPIClientFactory_;
    std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient_;
    std::shared_ptr<SharedWorkspaceSyncing> sharedSync_;
    const bool separatesAgentTasks_;

    AccountState state_;
    AccountDataFolder folder_;

    std::unique_ptr<SharedProjectEventCacheWriter> sharedEventCacheWriter_;
    // After the fields it reads, so it goes before them.
    std::unique_ptr<SharedEditSession> sharedEditSession_;
};

}  // namespace dovede
