// The signed-in account as the store holds it: the session and its lookup, the account's
// scope, the data folder, the server and sync clients, and the writer of the shared caches.
#include "core/stores/account/AccountStore.hpp"

#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/support/text/EmailAddress.hpp"

namespace dovede {

std::string AccountStore::accountKey(std::string_view email) { return EmailAddress::normalized(email); }

// --- The signed-in session

const std::optional<AuthSession>& AccountStore::loadedSession() const { return kernel_.state().loadedSession; }
void AccountStore::setLoadedSession(std::optional<AuthSession> session) {
    kernel_.state().loadedSession = std::move(session);
    ++kernel_.state().stateRevision;
}
void AccountStore::setSessionProvider(SessionProvider provider) { kernel_.state().sessionProvider = std::move(provider); }

Task<SessionLookup> AccountStore::currentSessionOrThrow() {
    WorkspaceStore::State& state = kernel_.state();
    if (!state.sessionProvider) co_return SessionLookup(state.loadedSession);

    const std::uint64_t generation = state.accountScopeGeneration;
    const std::optional<UUID> userID = state.loadedSession ? std::optional<UUID>(state.loadedSession->user.id) : std::nullopt;

    std::expected<AuthSession, AuthError> provided = co_await state.sessionProvider();

    // The store may have been re-pointed at another project or account while it waited:
    // a late answer must not overwrite the new scope's session.
    const std::optional<UUID> currentUserID =
        state.loadedSession ? std::optional<UUID>(state.loadedSession->user.id) : std::nullopt;
    if (state.accountScopeGeneration != generation || currentUserID != userID) {
        co_return std::unexpected(SessionLookupFailure(SessionLookupCancelled{}));
    }
    if (!provided) co_return std::unexpected(SessionLookupFailure(provided.error()));

    state.loadedSession = *provided;
    ++state.stateRevision;
    kernel_.setLoadedAccountEmail(EmailAddress::normalized(provided->user.email));
    co_return SessionLookup(std::optional<AuthSession>(*provided));
}

const std::optional<std::string>& AccountStore::localDataUnavailableMessage() const {
    return kernel_.state().localDataUnavailableMessage;
}
void AccountStore::setLocalDataUnavailableMessage(std::optional<std::string> sentence) {
    kernel_.state().localDataUnavailableMessage = std::move(sentence);
}
Instant AccountStore::clockNow() const { return kernel_.state().clock(); }

// --- The account's scope

std::weak_ptr<WorkspaceStore> AccountStore::lifetimeHandle() {
    // Shares nothing: the empty deleter leaves the store to its owner, and the handle
    // expires when the store's members are destroyed.
    std::shared_ptr<WorkspaceStore>& lifetime = kernel_.state().lifetime;
    if (!lifetime) lifetime = std::shared_ptr<WorkspaceStore>(&kernel_, [](WorkspaceStore*) {});
    return lifetime;
}
std::uint64_t AccountStore::accountScopeGeneration() const { return kernel_.state().accountScopeGeneration; }
std::uint64_t AccountStore::availabilityRequestRevision() const { return kernel_.state().availabilityRequestRevision; }
void AccountStore::dropAvailabilityAnswers() { ++kernel_.state().availabilityRequestRevision; }
const std::optional<UUID>& AccountStore::syncAuthorizationUserID() const {
    return kernel_.state().syncAuthorizationUserID;
}
bool AccountStore::hasAcceptedWorkspaceListing() const { return kernel_.state().hasAcceptedWorkspaceListing; }
void AccountStore::requireWorkspaceListing(UUID userID) { kernel_.state().syncAuthorizationUserID = userID; }
void AccountStore::acceptWorkspaceListing() {
    kernel_.state().hasAcceptedWorkspaceListing = true;
    ++kernel_.state().stateRevision;
}

// --- The data folder and the active project's session

const std::optional<WorkspaceRuntimePaths>& AccountStore::runtimePaths() const { return kernel_.state().runtimePaths; }
const std::shared_ptr<WorkspaceProjectRepository>& AccountStore::projectRepository() const {
    return kernel_.state().projectRepository;
}
const WorkspaceProjectCatalog& AccountStore::projectCatalog() const { return kernel_.state().projectCatalog; }

void AccountStore::applyProjectCatalog(WorkspaceProjectCatalog catalog) {
    kernel_.state().projectCatalog = std::move(catalog);
    kernel_.setProjects(kernel_.state().projectCatalog.recentsFirstProjects());
    kernel_.setActiveProjectID(kernel_.state().projectCatalog.activeProjectID);
}

std::shared_ptr<AttachmentBlobStoring> AccountStore::makeAttachmentBlobStore(const ProjectID& projectID) const {
    const auto& repository = kernel_.state().projectRepository;
    if (!repository) return nullptr;
    if (!blobStoreOpener_) return WorkspaceProjectSession::openAttachmentBlobStore(*repository, projectID);
    auto folder = repository->paths().attachmentsDirectory(projectID);
    if (!folder) return nullptr;
    return blobStoreOpener_(*folder);
}

std::expected<void, std::string> AccountStore::saveSharedCache() {
    if (!kernel_.state().sharedCacheStore) return {};
    // A file that cannot be read may still hold a creation in flight (or bindings of a
    // newer schema): it is left as it is rather than written over with what is known here.
    auto envelope = kernel_.state().sharedCacheStore->load();
    if (!envelope) return std::unexpected(envelope.error().errorDescription());
    SharedWorkspaceCacheEnvelope next = std::move(*envelope);
    next.bindings = kernel_.state().sharedProjectBindings;
    if (auto saved = kernel_.state().sharedCacheStore->save(next); !saved) return std::unexpected(saved.error().errorDescription());
    return {};
}
const std::optional<std::string>& AccountStore::loadedWorkspaceAccountEmail() const {
    return kernel_.state().loadedWorkspaceAccountEmail;
}
const std::shared_ptr<SharedWorkspaceCacheStore>& AccountStore::sharedCacheStore() const {
    return kernel_.state().sharedCacheStore;
}
const std::shared_ptr<PendingWorkspaceImportStoring>& AccountStore::pendingWorkspaceImportStore() const {
    return kernel_.state().pendingWorkspaceImportStore;
}
const WorkspaceDispatcher& AccountStore::dispatcher() const { return kernel_.state().project.dispatcher(); }
bool AccountStore::hasProjectLog() const { return kernel_.state().project.hasProjectLog(); }
bool AccountStore::separatesAgentTasks() const { return kernel_.state().separatesAgentTasks; }

// --- The workspace server and the sync clients

const std::shared_ptr<SharedWorkspaceAPIClienting>& AccountStore::sharedAPIClient() const {
    return kernel_.state().sharedAPIClient;
}
void AccountStore::setSharedAPIClient(std::shared_ptr<SharedWorkspaceAPIClienting> client) {
    kernel_.state().sharedAPIClient = std::move(client);
}
SharedWorkspaceSyncing* AccountStore::sharedSyncClient() const { return kernel_.state().sharedSync.get(); }

SharedProjectEventCacheWriter& AccountStore::sharedEventCacheWriter() {
    WorkspaceStore::State& state = kernel_.state();
    if (!state.sharedEventCacheWriter) {
        state.sharedEventCacheWriter = std::make_unique<SharedProjectEventCacheWriter>(state.runtime.backgroundExecutor);
    }
    return *state.sharedEventCacheWriter;
}

// --- Who holds each task of a collective board

const std::unordered_map<WorkItemID, UUID>& AccountStore::sharedTaskOwners() const {
    return kernel_.state().sharedTaskOwners;
}
void AccountStore::setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> value) {
    kernel_.write(WorkspaceStoreField::sharedTaskOwners, kernel_.state().sharedTaskOwners, std::move(value));
}
const TaskResponsibilityState& AccountStore::sharedTaskResponsibilityState() const {
    return kernel_.state().sharedTaskResponsibilityState;
}
void AccountStore::setSharedTaskResponsibilityState(TaskResponsibilityState state) {
    kernel_.state().sharedTaskResponsibilityState = std::move(state);
    ++kernel_.state().stateRevision;
}

// --- Shared edits

SharedEditSession& AccountStore::sharedEditSession() { return *kernel_.state().sharedEditSession; }
const SharedEditSession& AccountStore::sharedEditSession() const { return *kernel_.state().sharedEditSession; }
const std::unordered_map<WorkItemID, SharedEditDraft>& AccountStore::sharedEdits() const {
    return kernel_.state().sharedEdits;
}
void AccountStore::setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> value) {
    kernel_.write(WorkspaceStoreField::sharedEdits, kernel_.state().sharedEdits, std::move(value));
}

}  // namespace dovede
