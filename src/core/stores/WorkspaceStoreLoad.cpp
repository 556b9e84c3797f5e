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
#include "core/stores/importing/ImportsStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

namespace {

// The account load's installs: what was read becomes the store's, or the load's failure
// does, and every feature starts over on it. Each runs inside the load's transaction.

// After the board and the bindings are in: what belonged to the previous board is gone.
void startOverOnBoard(WorkspaceStore& store) {
    store.selection().setSelectedNavigation(NavigationSection::work);
    store.selection().setIsCreatingTask(false);
    store.deletion().clearUndoableDelete();
    store.deletion().clearPendingCompletedDeletion(std::nullopt);
}

void installAccountData(WorkspaceStore& store, const AuthSession& session, AccountDataRead read) {
    AccountStore& account = store.account();
    const std::string key = AccountStore::accountKey(session.user.email);
    const bool activeIsShared = read.activeIsShared;

    account.installDataFolder(key, read);
    store.setSnapshot(std::move(read.snapshot));
    account.resetPerProjectState();
    store.setSharedProjectBindings(std::move(read.bindings));
    startOverOnBoard(store);
    store.setLoadedAccountEmail(key);
    store.setLastError(std::nullopt);

    if (!activeIsShared) store.introduction().seedIntroductionIfNeeded(session.user);
    if (const auto project = store.projects().activeProject(); !project || !project->introductionVersion) {
        store.people().ensureCurrentAccountPersonIfNeeded();
    }
    store.selection().sanitizeSelection();

    if (!activeIsShared) {
        store.attachments().garbageCollectLocalAttachmentBlobs(false);
    } else if (const auto& sync = account.sharedSync()) {
        sync->hydrateActiveSharedProjectFromCache();
    }
    // A receipt left by an earlier session is looked up before anything else starts.
    store.imports().restorePendingWorkspaceImportIfPresent();
    store.projects().purgeExpiredDeletedProjects();
    account.startSharedRefresh();
}

void enterLoadFailure(WorkspaceStore& store, const std::string& description, const std::string& key) {
    AccountStore& account = store.account();
    std::string sentence = std::string(AccountStore::localDataUnavailablePrefix) + description;
    account.enterDataFolderFailure(sentence);
    account.applyProjectCatalog(WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
    store.setSnapshot(WorkspaceSnapshot::empty());
    account.resetPerProjectState();
    store.setSharedProjectBindings({});
    startOverOnBoard(store);

    // The views show whose data failed; the store stays unbound, so that the next load of
    // the same account reads the local data again instead of keeping this empty state.
    store.setLoadedAccountEmail(key);
    store.selection().sanitizeSelection();
    store.setLastError(std::move(sentence));
}

void finishAccountLoad(WorkspaceStore& store, const AuthSession& session,
                       std::expected<AccountDataRead, std::string> read) {
    if (!read) return enterLoadFailure(store, read.error(), AccountStore::accountKey(session.user.email));
    installAccountData(store, session, std::move(*read));
}

}  // namespace

void WorkspaceStore::loadWorkspace(const AuthSession& session, const std::string& apiBaseURLString,
                                   SessionProvider provider) {
    AccountStore& account = *state_->account;
    Transaction transaction(*this);
    auto paths = account.beginAccountLoad(session, apiBaseURLString, std::move(provider));
    if (!paths) return enterLoadFailure(*this, paths.error(), AccountStore::accountKey(session.user.email));
    if (!*paths) return;
    finishAccountLoad(*this, session, readAccountData(**paths, account.dataClockSource(), account.dataIDSource()));
}

Task<void> WorkspaceStore::loadWorkspaceInBackground(AuthSession session, std::string apiBaseURLString,
                                                     SessionProvider provider) {
    AccountStore& account = *state_->account;
    std::optional<WorkspaceRuntimePaths> paths;
    {
        Transaction transaction(*this);
        auto begun = account.beginAccountLoad(session, apiBaseURLString, std::move(provider));
        if (!begun) {
            enterLoadFailure(*this, begun.error(), AccountStore::accountKey(session.user.email));
            co_return;
        }
        paths = std::move(*begun);
    }
    if (!paths) co_return;
    // The files are read and the history replayed on a worker; the store itself changes
    // only here on the main thread, in one transaction, once everything is read.
    auto read = [paths = *paths, clock = account.dataClockSource(), ids = account.dataIDSource()] {
        return readAccountData(paths, clock, ids);
    };
    auto result = co_await runInBackground(state_->runtime.backgroundExecutor, state_->runtime.mainQueue, read);
    Transaction transaction(*this);
    finishAccountLoad(*this, session, std::move(result));
}

}  // namespace dovede
