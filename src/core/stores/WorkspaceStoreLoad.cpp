// The account load: its entry points, and the installs that bind the store to what was
// read (or to its failure) and start every feature over on it. The session is the signed-in
// account's (SignedInAccount); reading and the folder's sources are the data folder's
// (AccountDataFolder).
#include "core/stores/WorkspaceServices.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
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
    SignedInAccount& account = servicesOf(store).account;
    const std::string key = SignedInAccount::accountKey(session.user.email);
    const bool activeIsShared = read.activeIsShared;

    servicesOf(store).folder.install(key, read);
    store.sharedBoard().restoreKeptSharedEdits();
    store.setSnapshot(std::move(read.snapshot));
    store.sharedBoard().resetPerProjectState();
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
    // What the person typed and had not saved when the account was last open comes back.
    store.selection().restoreKeptInspectorDrafts();
    account.startSharedRefresh();
}

void enterLoadFailure(WorkspaceStore& store, const std::string& description, const std::string& key) {
    AccountDataFolder& folder = servicesOf(store).folder;
    std::string sentence = std::string(AccountDataFolder::localDataUnavailablePrefix) + description;
    folder.enterFailure(sentence);
    folder.applyProjectCatalog(WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
    store.setSnapshot(WorkspaceSnapshot::empty());
    store.sharedBoard().resetPerProjectState();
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
    if (!read) return enterLoadFailure(store, read.error(), SignedInAccount::accountKey(session.user.email));
    installAccountData(store, session, std::move(*read));
}

// The main thread's part of a load before the account's files are read: the session, the
// server client, the previous account forgotten. The data folder's paths when its files
// are to be read; none when the load is over already (the same account again); the
// description of why the folder could not be found.
std::expected<std::optional<WorkspaceRuntimePaths>, std::string> beginAccountLoad(
    WorkspaceStore& store, const AuthSession& session, const std::string& apiBaseURLString,
    WorkspaceStore::SessionProvider provider) {
    const std::string key = SignedInAccount::accountKey(session.user.email);
    SignedInAccount& account = servicesOf(store).account;
    AccountDataFolder& folder = servicesOf(store).folder;
    account.signIn(session, apiBaseURLString, std::move(provider));

    if (folder.isBoundTo(key)) {
        // The same account signed in again: its local projects stay as they are.
        store.sharedBoard().restoreKeptSharedEdits();
        store.selection().restoreKeptInspectorDrafts();
        account.startSharedRefresh();
        return std::optional<WorkspaceRuntimePaths>();
    }

    account.forgetPreviousAccountState();
    auto paths = folder.unbindForAccount(key);
    if (!paths) return std::unexpected(std::move(paths.error()));
    return std::optional<WorkspaceRuntimePaths>(std::move(*paths));
}

}  // namespace

void WorkspaceStore::loadWorkspace(const AuthSession& session, const std::string& apiBaseURLString,
                                   SessionProvider provider) {
    AccountDataFolder& folder = *state_->dataFolder;
    Transaction transaction(*this);
    auto paths = beginAccountLoad(*this, session, apiBaseURLString, std::move(provider));
    if (!paths) return enterLoadFailure(*this, paths.error(), SignedInAccount::accountKey(session.user.email));
    if (!*paths) return;
    finishAccountLoad(*this, session, readAccountData(**paths, folder.dataClockSource(), folder.dataIDSource()));
}

Task<void> WorkspaceStore::loadWorkspaceInBackground(AuthSession session, std::string apiBaseURLString,
                                                     SessionProvider provider) {
    AccountDataFolder& folder = *state_->dataFolder;
    std::optional<WorkspaceRuntimePaths> paths;
    {
        Transaction transaction(*this);
        auto begun = beginAccountLoad(*this, session, apiBaseURLString, std::move(provider));
        if (!begun) {
            enterLoadFailure(*this, begun.error(), SignedInAccount::accountKey(session.user.email));
            co_return;
        }
        paths = std::move(*begun);
    }
    if (!paths) co_return;
    // The files are read and the history replayed on a worker; the store itself changes
    // only here on the main thread, in one transaction, once everything is read.
    auto read = [paths = *paths, clock = folder.dataClockSource(), ids = folder.dataIDSource()] {
        return readAccountData(paths, clock, ids);
    };
    auto result = co_await runInBackground(state_->runtime.backgroundExecutor, state_->runtime.mainQueue, read);
    Transaction transaction(*this);
    finishAccountLoad(*this, session, std::move(result));
}

}  // namespace dovede
