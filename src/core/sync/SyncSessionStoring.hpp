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

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/responsibility/CountedResponsibility.hpp"
#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/sync/SyncRefreshErrorKind.hpp"
#include "core/models/sync/SyncRefreshSkipReason.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/sync/SyncSessionAttachFailure.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class SharedWorkspaceAPIClienting;
class SharedWorkspaceSyncing;
class WorkspaceStore;

// What the headless sync session reads from and asks of the workspace store (and the
// feature stores beside it), so that the session is written against this alone. Main
// thread only.
class SyncSessionStoring {
public:
    // The source of valid sessions of the signed-in account.
    using SessionProvider = std::function<Task<std::expected<AuthSession, AuthError>>()>;

    virtual ~SyncSessionStoring() = default;

    // --- Attaching and the authorisation window
    // Points the store at an account folder's shared cache and a workspace server; nothing
    // changes when the address is unusable or the cache cannot be read.
    virtual std::expected<void, SyncSessionAttachFailure> attachSyncSession(const WorkspaceRuntimePaths& paths,
                                                                            const std::string& apiBaseURLString) = 0;
    virtual const std::optional<UUID>& syncAuthorizationUserID() const = 0;
    virtual void requireWorkspaceListing(UUID userID) = 0;
    virtual void forgetWorkspaceListing() = 0;
    virtual void dropAvailabilityAnswers() = 0;
    virtual const std::optional<AuthSession>& loadedSession() const = 0;
    virtual void setLoadedSession(std::optional<AuthSession> session) = 0;
    // None: the loaded session is used.
    virtual void setSessionProvider(SessionProvider provider) = 0;
    virtual Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage) = 0;
    virtual std::uint64_t accountScopeGeneration() const = 0;
    virtual std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const = 0;
    virtual Instant clockNow() const = 0;

    // --- The focused project and its board
    virtual ProjectID activeProjectID() const = 0;
    virtual void setActiveProjectID(ProjectID projectID) = 0;
    virtual const WorkspaceSnapshot& snapshot() const = 0;
    virtual void setSnapshot(WorkspaceSnapshot snapshot) = 0;
    virtual void setSharedTaskResponsibilityState(TaskResponsibilityState state) = 0;
    virtual void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> owners) = 0;
    // The log file of the project in the account's folder; none without one.
    virtual std::optional<std::string> projectEventLogPath(const ProjectID& projectID) const = 0;

    // --- The listing and the bindings
    virtual const std::vector<SharedWorkspace>& sharedWorkspaces() const = 0;
    virtual void setSharedWorkspaces(std::vector<SharedWorkspace> listing) = 0;
    virtual bool hasAcceptedWorkspaceListing() const = 0;
    virtual void acceptWorkspaceListing() = 0;
    virtual const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const = 0;
    virtual void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> bindings) = 0;
    virtual std::expected<void, std::string> saveSharedCache() = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const = 0;

    // --- The viewer's position on the board
    virtual std::unordered_map<WorkItemID, CountedResponsibility> countedSharedResponsibilities() const = 0;
    virtual std::optional<CountedResponsibility> countedResponsibility(const WorkItemID& itemID) const = 0;
    virtual std::unordered_map<WorkItemID, UUID> collectiveCreators() const = 0;
    virtual std::unordered_set<WorkItemID> contextOnlyWorkItemIDs() const = 0;
    virtual std::unordered_map<WorkItemID, std::string> blockerOwnerNames() const = 0;
    virtual std::unordered_map<WorkItemID, bool> collectiveEditPermissions() const = 0;
    virtual std::optional<SharedWorkspaceMember> activeSharedMemberForCurrentAccount() const = 0;
    virtual std::int64_t availableCollectiveTaskCount() const = 0;
    virtual std::vector<WorkItem> clearableCompletedItems() const = 0;

    // --- The sync status and the user-facing sentence
    virtual const WorkspaceSyncStatus& syncStatus() const = 0;
    virtual void resetSyncStatus() = 0;
    virtual void recordSyncSuccess() = 0;
    virtual void recordSyncSkip(SyncRefreshSkipReason reason) = 0;
    virtual void recordSharedFailure(std::string message, SyncRefreshErrorKind kind) = 0;
    virtual std::optional<std::int64_t> sharedCachedEventCount(const ProjectID& projectID) const = 0;
    virtual std::optional<std::optional<RuleRefusalCode>> takeSharedServerRefusal(const WorkspaceCommandID& commandID) = 0;
    virtual const std::optional<std::string>& lastError() const = 0;
    virtual void setLastError(std::optional<std::string> message) = 0;

    // --- Writing and reading back
    // The refusal sentences this side gives a command before it is sent; none when it may go.
    virtual std::optional<std::string> sharedResponsibilityRefusal(const WorkspaceCommand& command) const = 0;
    virtual std::optional<std::string> ownerOnlyRefusal(const WorkspaceCommand& command) const = 0;
    virtual Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind) = 0;
    // The store's sync client, when one is attached.
    virtual SharedWorkspaceSyncing* sharedSyncClient() const = 0;
    virtual Task<SharedRefreshOutcome> pollActiveSharedProjectDelta() = 0;
};

// The store's own port; it lives as long as the store.
SyncSessionStoring& syncSessionPort(WorkspaceStore& store);

}  // namespace dovede
