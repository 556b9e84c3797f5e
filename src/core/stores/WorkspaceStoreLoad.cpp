// The account load: its entry points, and the installs that bind the store to what was
// read (or to its failure) and start every feature over on it. Reading, the session and the
// data folder's sources are the account store's.
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/account/LocalDataRead.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

void WorkspaceStore::loadWorkspace(const AuthSession& session, const std::string& apiBaseURLString,
                                   SessionProvider provider) {
    AccountStore& account = *state_->account;
    Transaction transaction(*this);
    auto paths = account.beginAccountLoad(session, apiBaseURLString, std::move(provider));
    if (!paths) return;
    account.finishAccountLoad(session, readAccountData(*paths, account.dataClockSource(), account.dataIDSource()));
}

Task<void> WorkspaceStore::loadWorkspaceInBackground(AuthSession session, std::string apiBaseURLString,
                                                     SessionProvider provider) {
    AccountStore& account = *state_->account;
    std::optional<WorkspaceRuntimePaths> paths;
    {
        Transaction transaction(*this);
        paths = account.beginAccountLoad(session, apiBaseURLString, std::move(provider));
    }
    if (!paths) co_return;
    // The files are read and the history replayed on a worker; the store itself changes
    // only here on the main thread, in one transaction, once everything is read.
    auto read = [paths = *paths, clock = account.dataClockSource(), ids = account.dataIDSource()] {
        return readAccountData(paths, clock, ids);
    };
    auto result = co_await runInBackground(state_->runtime.backgroundExecutor, state_->runtime.mainQueue, read);
    Transaction transaction(*this);
    account.finishAccountLoad(session, std::move(result));
}

// --- The account load's installs: what was read becomes the store's, and every feature
// starts over on it

void WorkspaceStore::installAccountData(const AuthSession& session, AccountDataRead read) {
    State& state = *state_;
    AccountStore& account = *state.account;
    const std::string key = AccountStore::accountKey(session.user.email);
    const bool activeIsShared = read.activeIsShared;
    const auto paths = read.repository->paths();

    state.projectRepository = read.repository;
    account.installProject(read.catalog.activeProjectID, std::move(read.activeSession));
    state.runtimePaths = paths;
    state.sharedCacheStore = read.cacheStore;
    state.pendingWorkspaceImportStore =
        std::make_shared<PendingWorkspaceImportStore>(paths.pendingWorkspaceImportURL());

    account.applyProjectCatalog(std::move(read.catalog));
    if (state.sharedSync) state.sharedSync->restoreKeptSharedEdits();
    state.sharedEditSession->restoreKeptSharedEdits();

    setSnapshot(std::move(read.snapshot));
    account.resetPerProjectState();
    setSharedProjectBindings(std::move(read.bindings));
    state.selection->setSelectedNavigation(NavigationSection::work);
    state.selection->setIsCreatingTask(false);
    state.deletion->clearUndoableDelete();
    state.deletion->clearPendingCompletedDeletion(std::nullopt);
    setLoadedAccountEmail(key);
    state.loadedWorkspaceAccountEmail = key;
    state.localDataUnavailableMessage.reset();
    setLastError(std::nullopt);

    if (!activeIsShared) state.introduction->seedIntroductionIfNeeded(session.user);
    if (const auto project = ProjectCatalogProjection::activeProject(state.projects, state.activeProjectID);
        !project || !project->introductionVersion) {
        state.people->ensureCurrentAccountPersonIfNeeded();
    }
    state.selection->sanitizeSelection();

    if (!activeIsShared) {
        state.attachments->garbageCollectLocalAttachmentBlobs(false);
    } else if (state.sharedSync) {
        state.sharedSync->hydrateActiveSharedProjectFromCache();
    }
    state.projectsStore->purgeExpiredDeletedProjects();
    account.startSharedRefresh();
}

void WorkspaceStore::enterLoadFailure(const std::string& description, const std::string& key) {
    State& state = *state_;
    AccountStore& account = *state.account;
    state.projectRepository.reset();
    account.installMemoryProject();
    state.sharedCacheStore.reset();
    state.runtimePaths.reset();
    state.pendingWorkspaceImportStore.reset();

    account.applyProjectCatalog(WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
    setSnapshot(WorkspaceSnapshot::empty());
    account.resetPerProjectState();
    setSharedProjectBindings({});
    state.selection->setSelectedNavigation(NavigationSection::work);
    state.selection->setIsCreatingTask(false);
    state.deletion->clearUndoableDelete();
    state.deletion->clearPendingCompletedDeletion(std::nullopt);

    // The views show whose data failed; the store stays unbound, so that the next load of
    // the same account reads the local data again instead of keeping this empty state.
    setLoadedAccountEmail(key);
    state.loadedWorkspaceAccountEmail.reset();
    state.selection->sanitizeSelection();

    std::string sentence = std::string(AccountStore::localDataUnavailablePrefix) + description;
    state.localDataUnavailableMessage = sentence;
    setLastError(std::move(sentence));
}

void WorkspaceStore::installLocalData(LocalDataRead read) {
    State& state = *state_;
    // The attachment files the memory project was given stay with the project's session.
    auto attachmentBlobStore = state.project.attachmentBlobStore();
    state.project = WorkspaceProjectSession::over(std::move(read.dispatcher), std::move(attachmentBlobStore));
    state.projectRepository = std::move(read.repository);
    state.account->applyProjectCatalog(std::move(read.catalog));
    setSnapshot(std::move(read.snapshot));
    state.sharedTaskResponsibilityState =
        TaskResponsibilityState::seeded(state.snapshot.workItems, state.sharedTaskOwners, {});
    // The first task in board order and the newest assumption are selected, as when the
    // store is made over the folder.
    const auto assumptionBlocked = assumptionBlockedItemIDs(state.snapshot);
    const auto ordered = sortedWorkItemIDs(state.snapshot, &assumptionBlocked);
    state.selection->setSelectedItemID(ordered.empty() ? std::nullopt : std::optional<WorkItemID>(ordered.front()));
    state.selection->setSelectedAssumptionID(firstOrderedAssumptionID(state.snapshot));
    state.selection->sanitizeSelection();
}

void WorkspaceStore::forgetPreviousAccount() {
    State& state = *state_;
    // Each feature forgets its part: the Agents board's presentation, the connections, the
    // invitations and notifications, the teams.
    runFeatureStores(&FeatureStore::onAccountReset);
    if (state.sharedSync) state.sharedSync->forgetSharedEdits();
    state.sharedEditSession->forgetSharedEdits();
    ++state.availabilityRequestRevision;
    setSharedWorkspaces({});
    state.hasAcceptedWorkspaceListing = false;
    ++state.stateRevision;
    state.syncAuthorizationUserID.reset();
}

}  // namespace dovede
