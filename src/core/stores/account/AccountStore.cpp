// The signed-in account as the store holds it: the session and its lookup, the account's
// scope, the data folder, the server and sync clients, and the writer of the shared caches.
#include "core/stores/account/AccountStore.hpp"

#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/support/text/EmailAddress.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// Moves its sources out of the configuration, so those fields must not be read from it afterwards.
// The shared edit session is not made here: makeSharedEditSession has to run before anything that
// dereferences it, onAccountReset included.
AccountStore::AccountStore(WorkspaceStore& kernel, WorkspaceKernelPort& port, WorkspaceStoreConfiguration& configuration)
    : kernel_(kernel),
      port_(port),
      runtimePathsResolver_(std::move(configuration.runtimePathsResolver)),
      dataClock_(std::move(configuration.dataClock)),
      dataIDGenerator_(std::move(configuration.idGenerator)),
      blobStoreOpener_(std::move(configuration.attachmentBlobStoreOpener)),
      sharedAPIClientFactory_(std::move(configuration.sharedAPIClientFactory)),
      sharedSync_(std::move(configuration.sharedSync)),
      separatesAgentTasks_(configuration.separatesAgentTasks) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and
// destroying them needs their full definitions.
AccountStore::~AccountStore() = default;

std::string AccountStore::accountKey(std::string_view email) { return EmailAddress::normalized(email); }

// The sync client is optional and is checked, while the shared edit session must already exist.
// The loaded session and the claim state are not touched here. Raising the revision makes a
// request that noted the old number recognise its answer as out of date.
void AccountStore::onAccountReset() {
    if (sharedSync_) sharedSync_->forgetSharedEdits();
    sharedEditSession_->forgetSharedEdits();
    ++state_.availabilityRequestRevision;
    forgetWorkspaceListing();
    state_.syncAuthorizationUserID.reset();
}

void AccountStore::forgetPreviousAccountState() { port_.runAccountReset(); }

// --- The signed-in session

const std::optional<AuthSession>& AccountStore::loadedSession() const { return state_.loadedSession; }
void AccountStore::setLoadedSession(std::optional<AuthSession> session) {
    // Assigned directly rather than through port_.write, which the observed fields use, so the
    // change is counted separately.
    state_.loadedSession = std::move(session);
    port_.countStateChange();
}
void AccountStore::setSessionProvider(SessionProvider provider) { sessionProvider_ = std::move(provider); }

// Without a provider the loaded session is answered as it is, and a signed-out store gives a
// successful lookup holding no session. With one, the scope is noted before the wait and compared
// after it, and only an answer for an unchanged scope is stored. Failures are returned as the
// unexpected side of the result.
Task<SessionLookup> AccountStore::currentSessionOrThrow() {
    if (!sessionProvider_) co_return SessionLookup(state_.loadedSession);

    // Both values are copied before the wait because the state may change during it. The
    // generation catches a reset that ends with the same user; the user catches a changed session
    // under the same generation.
    const std::uint64_t generation = port_.accountScopeGeneration();
    const std::optional<UUID> userID = state_.loadedSession ? std::optional<UUID>(state_.loadedSession->user.id) : std::nullopt;

    std::expected<AuthSession, AuthError> provided = co_await sessionProvider_();

    // The store may have been re-pointed at another project or account while it waited:
    // a late answer must not overwrite the new scope's session.
    const std::optional<UUID> currentUserID =
        state_.loadedSession ? std::optional<UUID>(state_.loadedSession->user.id) : std::nullopt;
    // Tested before the provider's own result, so even an error that arrives late is reported as
    // cancelled. If the generation was 4 at the start and is 5 now, the answer is dropped although
    // the user is the same. Two absent users compare equal, so a lookup begun while signed out can
    // still succeed.
    if (port_.accountScopeGeneration() != generation || currentUserID != userID) {
        co_return std::unexpected(SessionLookupFailure(SessionLookupCancelled{}));
    }
    if (!provided) co_return std::unexpected(SessionLookupFailure(provided.error()));

    state_.loadedSession = *provided;
    port_.countStateChange();
    // The kernel gets the address in the same normalised form that accountKey gives, so the two
    // can be compared directly.
    kernel_.setLoadedAccountEmail(EmailAddress::normalized(provided->user.email));
    co_return SessionLookup(std::optional<AuthSession>(*provided));
}

const std::optional<std::string>& AccountStore::localDataUnavailableMessage() const {
    return folder_.localDataUnavailableMessage;
}
void AccountStore::setLocalDataUnavailableMessage(std::optional<std::string> sentence) {
    folder_.localDataUnavailableMessage = std::move(sentence);
}
Instant AccountStore::clockNow() const { return port_.now(); }

// --- The account's scope

std::weak_ptr<WorkspaceStore> AccountStore::lifetimeHandle() { return port_.lifetimeHandle(); }
std::uint64_t AccountStore::accountScopeGeneration() const { return port_.accountScopeGeneration(); }
std::uint64_t AccountStore::availabilityRequestRevision() const { return state_.availabilityRequestRevision; }
// Shares its counter with onAccountReset. A request that noted 7 finds 8 when its answer arrives,
// and so knows that it is late.
void AccountStore::dropAvailabilityAnswers() { ++state_.availabilityRequestRevision; }
const std::optional<UUID>& AccountStore::syncAuthorizationUserID() const { return state_.syncAuthorizationUserID; }
bool AccountStore::hasAcceptedWorkspaceListing() const { return state_.hasAcceptedWorkspaceListing; }
// Sets only the user; whether a listing has been accepted is left as it was.
void AccountStore::requireWorkspaceListing(UUID userID) { state_.syncAuthorizationUserID = userID; }
void AccountStore::acceptWorkspaceListing() {
    state_.hasAcceptedWorkspaceListing = true;
    port_.countStateChange();
}

// --- The data folder and the active project's session

const std::optional<WorkspaceRuntimePaths>& AccountStore::runtimePaths() const { return folder_.runtimePaths; }
const std::shared_ptr<WorkspaceProjectRepository>& AccountStore::projectRepository() const {
    return folder_.projectRepository;
}
const WorkspaceProjectCatalog& AccountStore::projectCatalog() const { return folder_.projectCatalog; }

void AccountStore::applyProjectCatalog(WorkspaceProjectCatalog catalog) {
    // Stored first, because the parameter is empty of its contents after the move and both calls
    // below read the stored catalog.
    folder_.projectCatalog = std::move(catalog);
    kernel_.setProjects(folder_.projectCatalog.recentsFirstProjects());
    kernel_.setActiveProjectID(folder_.projectCatalog.activeProjectID);
}

// A configured opener takes precedence over the local blob store. Null means there is no
// repository or, when an opener is set, that the project's attachments folder could not be
// determined; callers have to check for it.
std::shared_ptr<AttachmentBlobStoring> AccountStore::makeAttachmentBlobStore(const ProjectID& projectID) const {
    const auto& repository = folder_.projectRepository;
    if (!repository) return nullptr;
    if (!blobStoreOpener_) return WorkspaceProjectSession::openAttachmentBlobStore(*repository, projectID);
    auto folder = repository->paths().attachmentsDirectory(projectID);
    if (!folder) return nullptr;
    return blobStoreOpener_(*folder);
}

// Reads the file, replaces its bindings and saves it again. Without a cache store there is nothing
// to keep and the call succeeds, so success does not prove that a file was written.
std::expected<void, std::string> AccountStore::saveSharedCache() {
    if (!folder_.sharedCacheStore) return {};
    // A file that cannot be read may still hold a creation in flight (or bindings of a
    // newer schema): it is left as it is rather than written over with what is known here.
    auto envelope = folder_.sharedCacheStore->load();
    if (!envelope) return std::unexpected(envelope.error().errorDescription());
    SharedWorkspaceCacheEnvelope next = std::move(*envelope);
    // Only the bindings come from the kernel; everything else in the envelope goes back as it was
    // just read, which is how a stored pending creation survives.
    next.bindings = kernel_.sharedProjectBindings();
    if (auto saved = folder_.sharedCacheStore->save(next); !saved) return std::unexpected(saved.error().errorDescription());
    return {};
}
const std::optional<std::string>& AccountStore::loadedWorkspaceAccountEmail() const {
    return folder_.loadedWorkspaceAccountEmail;
}
const std::shared_ptr<SharedWorkspaceCacheStore>& AccountStore::sharedCacheStore() const {
    return folder_.sharedCacheStore;
}
const std::shared_ptr<PendingWorkspaceImportStoring>& AccountStore::pendingWorkspaceImportStore() const {
    return folder_.pendingWorkspaceImportStore;
}
const WorkspaceDispatcher& AccountStore::dispatcher() const { return folder_.project.dispatcher(); }
bool AccountStore::hasProjectLog() const { return folder_.project.hasProjectLog(); }
// Hands out the member itself, so a change made through it also changes what dispatcher and
// hasProjectLog answer.
WorkspaceProjectSession& AccountStore::projectSession() { return folder_.project; }
bool AccountStore::separatesAgentTasks() const { return separatesAgentTasks_; }

// --- The workspace server and the sync clients

const std::shared_ptr<SharedWorkspaceAPIClienting>& AccountStore::sharedAPIClient() const { return sharedAPIClient_; }
void AccountStore::setSharedAPIClient(std::shared_ptr<SharedWorkspaceAPIClienting> client) {
    sharedAPIClient_ = std::move(client);
}
// A borrowed pointer, null when the store has no sync client. Work that may outlive the store
// should hold the shared pointer from sharedSync instead.
SharedWorkspaceSyncing* AccountStore::sharedSyncClient() const { return sharedSync_.get(); }
const std::shared_ptr<SharedWorkspaceSyncing>& AccountStore::sharedSync() const { return sharedSync_; }

// Made on first use with the kernel's background executor, then handed out again on later calls,
// so that the cache writes of all callers go through one writer.
SharedProjectEventCacheWriter& AccountStore::sharedEventCacheWriter() {
    if (!sharedEventCacheWriter_) {
        sharedEventCacheWriter_ = std::make_unique<SharedProjectEventCacheWriter>(kernel_.runtime().backgroundExecutor);
    }
    return *sharedEventCacheWriter_;
}

// --- Who holds each task of a collective board

const std::unordered_map<WorkItemID, UUID>& AccountStore::sharedTaskOwners() const { return state_.sharedTaskOwners; }
void AccountStore::setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> value) {
    // Written through the port under its field name because the owners are observed; the claim
    // state below is not, and is only counted.
    port_.write(WorkspaceStoreField::sharedTaskOwners, state_.sharedTaskOwners, std::move(value));
}
const TaskResponsibilityState& AccountStore::sharedTaskResponsibilityState() const {
    return state_.sharedTaskResponsibilityState;
}
void AccountStore::setSharedTaskResponsibilityState(TaskResponsibilityState state) {
    state_.sharedTaskResponsibilityState = std::move(state);
    port_.countStateChange();
}

// --- Shared edits

void AccountStore::makeSharedEditSession(const SharedEditPorts& ports) {
    // The callback holds a plain this, which is sound because the store owns the session and, with
    // the member declared last, destroys it before the port reference and the state. A second call
    // replaces the session, and references obtained earlier from sharedEditSession are then no
    // longer valid.
    sharedEditSession_ = std::make_unique<SharedEditSession>(
        ports, [this] { port_.notify(WorkspaceStoreField::sharedEditHandBacks); });
}
// Dereferenced without a check, so makeSharedEditSession must have been called first.
SharedEditSession& AccountStore::sharedEditSession() { return *sharedEditSession_; }
const SharedEditSession& AccountStore::sharedEditSession() const { return *sharedEditSession_; }
const std::unordered_map<WorkItemID, SharedEditDraft>& AccountStore::sharedEdits() const { return state_.sharedEdits; }
void AccountStore::setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> value) {
    port_.write(WorkspaceStoreField::sharedEdits, state_.sharedEdits, std::move(value));
}

}  // namespace dovede
