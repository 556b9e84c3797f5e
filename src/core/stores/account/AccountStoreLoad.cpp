// Binding the one store of the process to the signed-in account's own data folder, and
// installing the project sessions of that folder.
#include <algorithm>
#include <regex>

#include "core/stores/account/AccountStore.hpp"
#include "core//models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/account/AccountDataRead.hpp"
#include "core/stores/account/LocalDataRead.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"

namespace dovede {

namespace {

// A base address the server client can use: a scheme, "://" and a host.
bool isUsableBaseURL(const std::string& text) {
    static const std::regex pattern(R"(^[A-Za-z][A-Za-z0-9+.\-]*://[^\s/?#]+[^\s]*$)");
    return std::regex_match(text, pattern);
}

// The store's clock as the dispatcher reads time.
class StoreClock final : public WorkspaceClock {
public:
    explicit StoreClock(std::function<Instant()> clock) : clock_(std::move(clock)) {}
    // Asks the wrapped function anew on each call, so a clock that moves under the store is seen
    // here too. An empty function would throw here, not at construction.
    Instant now() const override { return clock_(); }

private:
    std::function<Instant()> clock_;
};

}  // namespace

// Takes the configuration apart by moving, so the caller must not read the moved fields
// afterwards.
void AccountStore::installConfiguration(WorkspaceStoreConfiguration& configuration) {
    if (configuration.dispatcher) {
        folder_.project = WorkspaceProjectSession::over(std::move(*configuration.dispatcher));
    } else {
        installMemoryProject();
    }
    // Has to follow the branch above, because either arm replaces the whole project session and
    // would drop a blob store set earlier.
    folder_.project.setAttachmentBlobStore(std::move(configuration.attachmentBlobStore));
    folder_.projectRepository = std::move(configuration.projectRepository);
    folder_.projectCatalog = std::move(configuration.projectCatalog);
    state_.loadedSession = std::move(configuration.loadedSession);
    state_.sharedTaskOwners = std::move(configuration.sharedTaskOwners);
    // Seeded from the owners installed one line above, together with the kernel's work items, so
    // the two fields describe the same board from the start.
    state_.sharedTaskResponsibilityState =
        TaskResponsibilityState::seeded(kernel_.snapshot().workItems, state_.sharedTaskOwners, {});
}

// Has three outcomes: paths mean the account's folder still has to be read, an empty optional
// means this account is already loaded, and an error carries the sentence of a folder that could
// not be resolved.
std::expected<std::optional<WorkspaceRuntimePaths>, std::string> AccountStore::beginAccountLoad(
    const AuthSession& session, const std::string& apiBaseURLString, SessionProvider provider) {
    const std::string key = accountKey(session.user.email);
    state_.loadedSession = session;
    port_.countStateChange();
    sessionProvider_ = std::move(provider);
    // An unusable address leaves the present client with the address it had. A client that exists
    // is redirected, not replaced, so whoever shares it follows along.
    if (isUsableBaseURL(apiBaseURLString)) {
        if (sharedAPIClient_) {
            sharedAPIClient_->setBaseURL(apiBaseURLString);
        } else if (sharedAPIClientFactory_) {
            sharedAPIClient_ = sharedAPIClientFactory_(apiBaseURLString);
        }
    }

    if (folder_.loadedWorkspaceAccountEmail == key) {
        // The same account signed in again: its local projects stay as they are.
        if (sharedSync_) sharedSync_->restoreKeptSharedEdits();
        sharedEditSession_->restoreKeptSharedEdits();
        startSharedRefresh();
        return std::optional<WorkspaceRuntimePaths>();
    }

    // Reached only when the key differs from the loaded one, so signing in again to the same
    // account does not throw its state away.
    forgetPreviousAccountState();
    // Until the new account's data is in place the store is bound to no account, so a
    // load that never finishes is started again in full by the next one.
    folder_.loadedWorkspaceAccountEmail.reset();

    // When this fails the binding is already cleared, so another attempt with the same key comes
    // through here again and does not take the short way above.
    auto paths = runtimePathsResolver_(key);
    if (!paths) return std::unexpected(paths.error().description);
    return std::optional<WorkspaceRuntimePaths>(std::move(*paths));
}

// Completes a load with what was read from the folder. The catalog and the active session are
// moved out of the read, while its repository and cache store stay shared with it.
void AccountStore::installDataFolder(const std::string& key, AccountDataRead& read) {
    const auto paths = read.repository->paths();
    // Set before the project is installed, because installProject opens the project through this
    // repository when the read brought no session.
    folder_.projectRepository = read.repository;
    installProject(read.catalog.activeProjectID, std::move(read.activeSession));
    folder_.runtimePaths = paths;
    folder_.sharedCacheStore = read.cacheStore;
    folder_.pendingWorkspaceImportStore = std::make_shared<PendingWorkspaceImportStore>(paths.pendingWorkspaceImportURL());
    // Moves the catalog, so it must come after the active project's ID was read from it above.
    applyProjectCatalog(std::move(read.catalog));
    if (sharedSync_) sharedSync_->restoreKeptSharedEdits();
    sharedEditSession_->restoreKeptSharedEdits();
    // From here on beginAccountLoad treats this account as loaded, so the key is written only once
    // the project, stores and catalog are in place.
    folder_.loadedWorkspaceAccountEmail = key;
    folder_.localDataUnavailableMessage.reset();
}

// Leaves the store working on a project in memory, with nothing bound to disk, and keeps the
// sentence that explains why.
void AccountStore::enterDataFolderFailure(const std::string& sentence) {
    folder_.projectRepository.reset();
    installMemoryProject();
    folder_.sharedCacheStore.reset();
    folder_.runtimePaths.reset();
    folder_.pendingWorkspaceImportStore.reset();
    // Without this, a retry for the same account would be taken for one already loaded and skip
    // the folder.
    folder_.loadedWorkspaceAccountEmail.reset();
    folder_.localDataUnavailableMessage = sentence;
}

void AccountStore::installLocalDataFolder(LocalDataRead& read) {
    // The attachment files the memory project was given stay with the project's session.
    auto attachmentBlobStore = folder_.project.attachmentBlobStore();
    // The blob store was taken out of the old session first, since this assignment replaces that
    // session.
    folder_.project = WorkspaceProjectSession::over(std::move(read.dispatcher), std::move(attachmentBlobStore));
    folder_.projectRepository = std::move(read.repository);
    applyProjectCatalog(std::move(read.catalog));
}

void AccountStore::resetPerProjectState() {
    setSharedTaskOwners({});
    state_.sharedTaskResponsibilityState = TaskResponsibilityState::empty();
    port_.countStateChange();
    port_.runBoardInstalled();
}

void AccountStore::startSharedRefresh() {
    if (!sharedSync_) return;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    // Handed to the kernel's task scope, so the caller goes on without waiting for the refresh.
    kernel_.tasks().start(sync->refreshSharedWorkspaceState());
}

// --- Installing a project: the one road by which a project's session becomes the store's

void AccountStore::installMemoryProject() {
    // Starts from the kernel's current event history, not from an empty board. It reads time from
    // the port's clock, whereas sessions opened from a folder use dataClockSource.
    folder_.project = WorkspaceProjectSession::inMemory(kernel_.snapshot().eventHistory,
                                                        std::make_shared<StoreClock>(port_.clock()), dataIDSource());
}

std::shared_ptr<const WorkspaceClock> AccountStore::dataClockSource() const {
    // With no injected clock each call makes a new system clock.
    return dataClock_ ? dataClock_ : std::make_shared<SystemWorkspaceClock>();
}

std::shared_ptr<WorkspaceIDGenerating> AccountStore::dataIDSource() const {
    return dataIDGenerator_ ? dataIDGenerator_ : std::make_shared<UUIDWorkspaceIDGenerator>();
}

std::expected<WorkspaceProjectSession, std::string> AccountStore::openProjectSession(
    const WorkspaceProjectRepository& repository, const ProjectID& projectID) const {
    return WorkspaceProjectSession::open(repository, projectID, dataClockSource(), dataIDSource());
}

// Tries the session it was given, then opening the project from the repository, then a project in
// memory, so some session is installed in every case.
void AccountStore::installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened) {
    if (!opened && folder_.projectRepository) {
        // An open error is dropped here, and the memory project below takes over.
        if (auto made = openProjectSession(*folder_.projectRepository, projectID)) opened = std::move(*made);
    }
    if (opened) {
        folder_.project = std::move(*opened);
    } else {
        installMemoryProject();
    }
    // Applied last and on both branches, so even the memory project gets the blob store that
    // belongs to this project ID.
    folder_.project.setAttachmentBlobStore(makeAttachmentBlobStore(projectID));
}

}  // namespace dovede
