// Putting projects on the workspace server: creating a new shared project, sharing the
// open local project with its history, and the binding bookkeeping both rely on. A
// creation in flight is kept on disk beside the bindings, so that repeating it after a
// lost answer or a restart names the same creation instead of making a second one.
#include <algorithm>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "core/services/workspaceapi/records/ShareLocalProjectRequest.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/records/WorkspaceCreateRequest.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

constexpr std::string_view actionsSessionMessage = "Shared workspace actions require a signed-in online session.";
constexpr std::string_view creationStorageMessage = "Shared project creation requires local workspace storage.";
constexpr std::string_view storageUnavailableDetail = "Local workspace storage is unavailable.";
constexpr std::string_view createdForEarlierAccountMessage =
    "The project was created for the account that was signed in when you asked, and appears there.";
constexpr std::string_view demoProjectMessage = "Start Here is a demo project. Create your project before sharing.";
constexpr std::string_view missingSharedProjectMessage =
    "The shared workspace response did not include the project being shared.";

std::string unexpectedResponse() { return ProjectsStore::sharedMessage(SharedWorkspaceAPIError::invalidResponse()); }

bool sameCreation(const PendingSharedProjectCreation& pending, const std::string& name, ProjectBoardMode boardMode,
                  const std::optional<UUID>& ownerTeamID) {
    return pending.normalizedName == name && pending.boardMode == boardMode && pending.ownerTeamID == ownerTeamID;
}

// The reply must carry the requested kind of board at the event contract this client
// expects of a new project of that kind.
bool isExpectedCreation(const SharedWorkspace& workspace, ProjectBoardMode boardMode) {
    if (workspace.projects.empty()) return false;
    const auto& project = workspace.projects.front();
    return project.boardMode == boardMode && project.eventContractVersion == eventContractVersion(boardMode);
}

// The cache written whole with the bindings and the creation, without reading it first.
std::expected<void, std::string> writeSharedCache(const SharedWorkspaceCacheStore* cacheStore,
                                                  const std::vector<SharedWorkspaceProjectBinding>& bindings,
                                                  std::optional<PendingSharedProjectCreation> creation) {
    if (!cacheStore) {
        return std::unexpected(
            SharedWorkspaceCacheError::writeFailed(std::string(storageUnavailableDetail)).errorDescription());
    }
    SharedWorkspaceCacheEnvelope envelope;
    envelope.bindings = bindings;
    envelope.pendingProjectCreation = std::move(creation);
    if (auto saved = cacheStore->save(envelope); !saved) return std::unexpected(saved.error().errorDescription());
    return {};
}

bool isAttachmentEvent(const WorkspaceEvent& event) {
    return event.is<WorkspaceEvent::AttachmentAdded>() || event.is<WorkspaceEvent::AttachmentRemoved>() ||
           event.is<WorkspaceEvent::AttachmentStoragePromoted>();
}

}  // namespace

// --- The creation kept on disk

std::expected<void, std::string> SharingStore::persistPendingProjectCreation(
    const PendingSharedProjectCreation& creation) {
    return writeSharedCache(folder_.sharedCacheStore().get(), port_.sharedProjectBindings(), creation);
}

std::expected<void, std::string> SharingStore::clearPendingProjectCreation() {
    return writeSharedCache(folder_.sharedCacheStore().get(), port_.sharedProjectBindings(), std::nullopt);
}

bool SharingStore::isDefinitiveCreateFailure(const SharedWorkspaceAPIError& error) {
    using Error = SharedWorkspaceAPIError;
    if (const auto* server = std::get_if<Error::Server>(&error.value)) {
        const auto status = server->statusCode;
        // A timeout, a too-early or a rate-limited request may pass when repeated.
        return status >= 400 && status <= 499 && status != 408 && status != 425 && status != 429;
    }
    // The request may have reached the server: only a repeat with the same id is safe.
    return !error.is<Error::Transport>() && !error.is<Error::InvalidResponse>();
}

// --- Creating a shared project

std::expected<void, std::string> SharingStore::finishCreatedWorkspace(const SharedWorkspace& workspace,
                                                                        const PendingSharedProjectCreation& intent) {
    const auto project = std::find_if(workspace.projects.begin(), workspace.projects.end(),
                                      [&](const SharedWorkspaceProject& listed) {
                                          return intent.serverProjectID && listed.id == *intent.serverProjectID;
                                      });
    if (project == workspace.projects.end() || project->boardMode != intent.boardMode) {
        return std::unexpected(unexpectedResponse());
    }
    const ProjectID localID = projects_.sharedLocalProjectID(*project);
    if (auto bound = projects_.upsertSharedWorkspace(workspace, localID, false); !bound) return bound;
    port_.setSharedWorkspaces(SharedProjectBindingPolicy::replacing(workspace, port_.sharedWorkspaces()));
    projects_.switchProject(localID);
    if (port_.activeProjectID() != localID) return std::unexpected(unexpectedResponse());
    return clearPendingProjectCreation();
}

Task<std::optional<std::string>> SharingStore::createAndShareProject(std::string name, ProjectBoardMode boardMode,
                                                                       std::optional<UUID> ownerTeamID) {
    auto created = co_await createSharedProject(std::move(name), boardMode, ownerTeamID);
    if (created) co_return std::nullopt;
    co_return std::move(created.error());
}

Task<SharingStore::SharedProjectCreation> SharingStore::createSharedProject(std::string name, ProjectBoardMode boardMode,
                                                                            std::optional<UUID> ownerTeamID) {
    const auto refuse = [this](std::string sentence) {
        port_.setLastError(sentence);
        return SharedProjectCreation(std::unexpect, std::move(sentence));
    };
    std::string trimmed = text::trimmed(name);
    if (trimmed.empty()) co_return refuse(WorkspaceProjectPersistenceError::emptyProjectName().errorDescription());
    if (!folder_.sharedCacheStore()) co_return refuse(std::string(creationStorageMessage));
    if (!account_.sharedAPIClient()) co_return refuse(std::string(actionsSessionMessage));
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    const std::shared_ptr<SharedWorkspaceCacheStore> cacheStore = folder_.sharedCacheStore();
    const std::optional<AuthSession> session = co_await account_.currentSession(std::string(actionsSessionMessage));
    if (!session) co_return refuse(std::string(actionsSessionMessage));
    const std::string accessToken = session->tokens.accessToken;

    port_.setSharedWorkspaceWorking(true);
    const auto fail = [&](std::string sentence) {
        port_.setSharedWorkspaceWorking(false);
        return refuse(std::move(sentence));
    };
    auto envelope = cacheStore->load();
    if (!envelope) co_return fail(envelope.error().errorDescription());
    PendingSharedProjectCreation pending;
    if (envelope->pendingProjectCreation &&
        sameCreation(*envelope->pendingProjectCreation, trimmed, boardMode, ownerTeamID)) {
        pending = *envelope->pendingProjectCreation;
    } else {
        pending = PendingSharedProjectCreation{trimmed, boardMode, UUID::random(), std::nullopt, std::nullopt,
                                               ownerTeamID};
        if (auto written = persistPendingProjectCreation(pending); !written) co_return fail(std::move(written.error()));
    }

    // Tasks taking records are made before the co_await statement (see Task.hpp on GCC 12).
    WorkspaceCreateRequest request{pending.normalizedName, pending.boardMode, pending.clientCreationID,
                                   pending.ownerTeamID};
    SharedAccountScope scope = SharedAccountScope::capture(account_);
    auto created = co_await client->createWorkspace(std::move(request), accessToken);
    if (!scope.holds(account_) || folder_.sharedCacheStore() != cacheStore) {
        // The store now shows another account or server: the creation stays pending in
        // the folder it was written to, and that account's refresh binds the project. The
        // sentence is only returned: the last error belongs to the account shown now.
        port_.setSharedWorkspaceWorking(false);
        co_return SharedProjectCreation(std::unexpect, created ? std::string(createdForEarlierAccountMessage)
                                                                : ProjectsStore::sharedMessage(created.error()));
    }
    if (!created) {
        if (isDefinitiveCreateFailure(created.error())) (void)clearPendingProjectCreation();
        co_return fail(ProjectsStore::sharedMessage(created.error()));
    }
    if (!isExpectedCreation(*created, boardMode)) co_return fail(unexpectedResponse());

    PendingSharedProjectCreation answered = pending;
    answered.serverWorkspaceID = created->id;
    answered.serverProjectID = created->projects.front().id;
    (void)persistPendingProjectCreation(answered);

    const auto finished = [&] {
        port_.setLastError(std::nullopt);
        port_.setSharedWorkspaceWorking(false);
        return SharedProjectCreation(AgentProjectRef{created->id, *answered.serverProjectID});
    };
    auto finishing = finishCreatedWorkspace(*created, answered);
    if (finishing) co_return finished();

    // The workspace exists on the server: the listing may hold a form of it that binds.
    scope = SharedAccountScope::capture(account_);
    auto listed = co_await client->listWorkspaces(accessToken);
    if (!scope.holds(account_) || folder_.sharedCacheStore() != cacheStore) {
        port_.setSharedWorkspaceWorking(false);
        co_return SharedProjectCreation(std::unexpect, std::string(createdForEarlierAccountMessage));
    }
    if (!listed) co_return fail(ProjectsStore::sharedMessage(listed.error()));
    const auto again = std::find_if(listed->begin(), listed->end(), [&](const SharedWorkspace& workspace) {
        return workspace.id == created->id &&
               std::any_of(workspace.projects.begin(), workspace.projects.end(),
                           [&](const SharedWorkspaceProject& project) { return project.id == *answered.serverProjectID; });
    });
    if (again == listed->end()) co_return fail(std::move(finishing.error()));
    if (auto second = finishCreatedWorkspace(*again, answered); !second) co_return fail(std::move(second.error()));
    co_return finished();
}

// --- Sharing the open local project

std::vector<WorkspaceEvent> SharingStore::initialShareEvents(bool excludingAttachments) const {
    std::vector<WorkspaceEvent> events;
    events.reserve(port_.snapshot().eventHistory.size());
    for (const auto& event : port_.snapshot().eventHistory) {
        if (excludingAttachments && isAttachmentEvent(event)) continue;
        events.push_back(event);
    }
    return events;
}

Task<void> SharingStore::shareActiveProject() {
    if (port_.sharedProjectBinding(port_.activeProjectID())) co_return;
    const auto project = projects_.activeProject();
    if (!project) {
        port_.setLastError(WorkspaceProjectPersistenceError::projectNotFound(port_.activeProjectID()).errorDescription());
        co_return;
    }
    if (project->introductionVersion) {
        port_.setLastError(std::string(demoProjectMessage));
        co_return;
    }
    // The project's local files go to the server after it, each by its own upload and
    // append; the shared history is sent without their events.
    std::vector<TaskAttachment> promoting = attachments_.localAttachmentsForRemotePromotion();
    if (!promoting.empty()) {
        attachments_.ensureLocalAttachmentInfrastructure();
        if (!attachments_.attachmentBlobStore()) {
            port_.setLastError(std::string(AttachmentsStore::missingLocalStoreMessage));
            co_return;
        }
    }
    if (!account_.sharedAPIClient()) {
        port_.setLastError(std::string(actionsSessionMessage));
        co_return;
    }
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    const std::optional<AuthSession> session = co_await account_.currentSession(std::string(actionsSessionMessage));
    if (!session) {
        port_.setLastError(std::string(actionsSessionMessage));
        co_return;
    }

    port_.setSharedWorkspaceWorking(true);
    const ProjectID localID = project->id;
    ShareLocalProjectRequest request;
    request.workspaceName = project->name;
    request.project = SharedProjectUpload{localID, project->name, project->createdAt, project->updatedAt};
    for (const auto& event : initialShareEvents(!promoting.empty())) {
        request.events.push_back(SharedEventUpload::of(event));
    }
    request.boardMode = ProjectBoardMode::personal;

    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    auto shared = co_await client->shareLocalProject(std::move(request), session->tokens.accessToken);
    if (!scope.holds(account_) || port_.activeProjectID() != localID) {
        // The user moved on while the upload ran: the next refresh finds the server copy
        // and binds it.
        port_.setSharedWorkspaceWorking(false);
        co_return;
    }
    const auto fail = [this](std::string sentence) {
        port_.setLastError(std::move(sentence));
        port_.setSharedWorkspaceWorking(false);
    };
    if (!shared) co_return fail(ProjectsStore::sharedMessage(shared.error()));
    const bool included = std::any_of(shared->projects.begin(), shared->projects.end(),
                                      [&](const SharedWorkspaceProject& listed) { return listed.clientProjectID == localID; });
    if (!included) co_return fail(std::string(missingSharedProjectMessage));
    if (auto bound = projects_.upsertSharedWorkspace(*shared, localID, true); !bound) co_return fail(std::move(bound.error()));
    port_.setSharedWorkspaces(SharedProjectBindingPolicy::replacing(*shared, port_.sharedWorkspaces()));

    // Cleared before the reload rather than after it: a reload that fails leaves its
    // sentence for the user to see.
    port_.setLastError(std::nullopt);
    std::optional<std::string> promotionFailure;
    if (!promoting.empty()) {
        // After the history just sent: the server's latest, not the cursor not yet caught up.
        const auto sharedProject = std::find_if(shared->projects.begin(), shared->projects.end(),
                                                [&](const SharedWorkspaceProject& listed) {
                                                    return listed.clientProjectID == localID;
                                                });
        const std::int64_t initialSequence = sharedProject->latestSequence;
        auto promoted = co_await promoteSharedAttachments(std::move(promoting), localID, initialSequence, client,
                                                          session->tokens.accessToken);
        if (!scope.holds(account_) || port_.activeProjectID() != localID) {
            port_.setSharedWorkspaceWorking(false);
            co_return;
        }
        promotionFailure = std::move(promoted);
    }
    // Through the sync store's one load at a time, as every load of the open project.
    if (account_.sharedSync()) (void)co_await sync_.loadActiveSharedProject(true);
    // A promotion that stopped part-way keeps the rest of the files local (their rows offer
    // to sync them) and says why.
    if (promotionFailure && scope.holds(account_)) port_.setLastError(std::move(promotionFailure));
    port_.setSharedWorkspaceWorking(false);
}

Task<std::optional<std::string>> SharingStore::promoteSharedAttachments(std::vector<TaskAttachment> attachments,
                                                                        ProjectID localID,
                                                                        std::int64_t initialSequence,
                                                                        std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                                        std::string accessToken) {
    const auto binding = port_.sharedProjectBinding(localID);
    if (!binding) co_return std::optional<std::string>(std::string(missingSharedProjectMessage));
    const SharedWorkspaceProjectBinding bound = *binding;
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    AttachmentPromotionOutcome outcome = co_await attachments_.promoteLocalAttachmentsToRemote(
        std::move(attachments), bound, initialSequence, std::move(client), std::move(accessToken));
    if (!scope.holds(account_) || port_.activeProjectID() != localID) co_return outcome.failure;
    if (!outcome.events.empty() && account_.sharedSync()) {
        const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
        Closure nothingMore;
        auto applied = co_await sync->applySharedEvents(std::move(outcome.events), outcome.latestSequence, bound,
                                                        std::move(nothingMore));
        if (!scope.holds(account_) || port_.activeProjectID() != localID) co_return outcome.failure;
        if (!applied && !outcome.failure) outcome.failure = unexpectedResponse();
    }
    // Recorded here too, so the files the server now holds are team files on this machine.
    for (const auto& promoted : outcome.attachments) {
        if (auto recorded = attachments_.appendLocalAttachmentPromotion(promoted); !recorded) {
            co_return std::optional<std::string>(std::move(recorded.error()));
        }
    }
    co_return outcome.failure;
}

}  // namespace dovede
