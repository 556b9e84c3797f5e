#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/agents/AgentReportsSync.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/sync/SyncRefreshErrorKind.hpp"
#include "core/models/sync/SyncRefreshSkipReason.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/sync/SessionLookup.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class SharedProjectEventCacheWriter;
class SharedRefreshStoring;
class SharedWorkspaceAPIClienting;
class TaskScope;
class WorkspaceStore;

// What the shared workspace sync client reads from and changes in the workspace store (and
// the feature stores beside it), so that the client is written against this alone. Main
// thread only.
class SharedSyncStoring {
public:
    // The answer of one shared edit's send: given once, awaited by anyone.
    using EditWrite = std::shared_ptr<OneShotValue<SharedWriteResult>>;

    // While one is held, the store's changes are told once, when it is let go. Never held
    // across a suspension.
    class Transaction {
    public:
        virtual ~Transaction() = default;
    };

    virtual ~SharedSyncStoring() = default;

    // --- Lifetime and what runs beside the client
    // A handle that answers this port while the store lives and nothing afterwards; it
    // owns nothing, so work that keeps it never keeps the store alive.
    virtual std::weak_ptr<SharedSyncStoring> lifetimeHandle() = 0;
    // The store's own tasks, cancelled at its teardown.
    virtual TaskScope& tasks() = 0;
    // The port the account's shared refresh is written against.
    virtual SharedRefreshStoring& refreshPort() = 0;
    virtual Task<bool> refreshTeams() = 0;
    [[nodiscard]] virtual std::unique_ptr<Transaction> transaction() = 0;

    // --- Who the work runs for
    virtual SharedAccountScope accountScope() const = 0;
    virtual std::uint64_t accountScopeGeneration() const = 0;
    virtual std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const = 0;
    virtual const std::optional<AuthSession>& loadedSession() const = 0;
    virtual std::optional<UUID> activeAuthUserID() const = 0;
    virtual Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage) = 0;
    virtual Task<SessionLookup> currentSessionOrThrow() = 0;
    virtual Instant clockNow() const = 0;

    // --- The open project and its board
    virtual ProjectID activeProjectID() const = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const = 0;
    virtual const WorkspaceSnapshot& snapshot() const = 0;
    virtual void setSnapshot(WorkspaceSnapshot snapshot) = 0;
    virtual const TaskResponsibilityState& sharedTaskResponsibilityState() const = 0;
    virtual void setSharedTaskResponsibilityState(TaskResponsibilityState state) = 0;
    virtual void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> owners) = 0;
    // Reduces into the board where it stands and folds who holds each task, told together.
    virtual void changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                          const std::function<void(TaskResponsibilityState&)>& responsibility) = 0;
    virtual WorkspaceCommandID nextCommandID() const = 0;

    // --- The local files: the account's folders, the project log, the caches
    // The account's folders; none before an account is loaded.
    virtual const std::optional<WorkspaceRuntimePaths>& runtimePaths() const = 0;
    virtual bool hasProjectLog() const = 0;
    // The events of the active project's log.
    virtual std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> projectLogEvents() const = 0;
    virtual bool hasSharedCacheStore() const = 0;
    virtual SharedProjectEventCacheWriter& sharedEventCacheWriter() = 0;
    virtual std::expected<std::vector<WorkspaceEvent>, std::string> localAttachmentEvents() const = 0;
    virtual void garbageCollectLocalAttachmentBlobs(bool reportFailures) = 0;

    // --- Bindings and the projects they bind
    virtual const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const = 0;
    virtual void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> bindings) = 0;
    virtual std::expected<void, std::string> saveSharedCache() = 0;
    virtual bool canDecideWorkspaceDeletion() const = 0;
    virtual void handleWorkspaceDeleted(ProjectID projectID) = 0;

    // --- What follows a new board
    // Every feature's chores after a change of the board, once (the same list a local
    // change runs).
    virtual void afterSnapshotChange() = 0;
    virtual void registerUnblockingCompletionIfNeeded(const WorkItemID& itemID) = 0;
    virtual void setAgentBoardAcquiredProjectID(std::optional<ProjectID> projectID) = 0;
    virtual void setAgentReportsSyncedAt(std::optional<AgentReportsSync> synced) = 0;

    // --- The sync status and the user-facing sentence
    virtual const std::optional<std::string>& lastError() const = 0;
    virtual void setLastError(std::optional<std::string> message) = 0;
    virtual void setSharedWorkspaceWorking(bool working) = 0;
    virtual void recordSyncSuccess() = 0;
    virtual void recordSyncSkip(SyncRefreshSkipReason reason) = 0;
    virtual void recordSharedFailure(std::string message, SyncRefreshErrorKind kind) = 0;
    virtual void noteSharedCachedEventCount(std::optional<std::int64_t> count, const ProjectID& projectID) = 0;
    virtual void noteSharedServerRefusal(WorkspaceCommandID commandID, std::optional<RuleRefusalCode> code) = 0;

    // --- Checks before a write
    virtual std::unordered_set<WorkItemID> contextOnlyWorkItemIDs() const = 0;
    // True, with the read-only sentence in `lastError`, for a context-only task.
    virtual bool refuseContextWorkItemMutation(const WorkItemID& itemID) = 0;
    // Why the viewer may not take the task by the access rules; none when it may.
    virtual std::optional<std::string> claimRefusal(const WorkItemID& itemID) const = 0;

    // --- The user's shared edits, which go before a gesture
    // Sends the owed edits now; none when nothing was sent.
    virtual std::optional<EditWrite> sendSharedEditDraft() = 0;
    virtual std::optional<EditWrite> sharedEditInFlight() const = 0;
};

// The store's own port; it lives as long as the store.
SharedSyncStoring& sharedSyncPort(WorkspaceStore& store);

}  // namespace dovede
