#include <utility>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/workspace/FirstBoardTask.hpp"
#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/account/LocalDataRead.hpp"
#include "core/stores/WorkspaceStoreApplication.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"
#include "core/support/concurrency/TaskScope.hpp"

namespace dovede {

namespace {

// Installs the application's own data folder, read after the store was made empty, as the
// store would hold it had it been made over the folder; nothing changes when an account
// load began meanwhile. Inside the caller's transaction.
void finishLocalDataLoad(WorkspaceStore& store, std::expected<LocalDataRead, std::string> read) {
    AccountDataFolder& folder = servicesOf(store).folder;
    if (servicesOf(store).account.loadedSession() || folder.loadedWorkspaceAccountEmail()) return;
    if (!read) {
        const std::string sentence = std::string(AccountDataFolder::localDataUnavailablePrefix) + read.error();
        store.setLastError(sentence);
        folder.setLocalDataUnavailableMessage(sentence);
        return;
    }
    folder.installLocal(*read);
    store.setSnapshot(std::move(read->snapshot));
    const WorkspaceSnapshot& snapshot = store.snapshot();
    SharedBoardStore& sharedBoard = store.sharedBoard();
    sharedBoard.setSharedTaskResponsibilityState(
        TaskResponsibilityState::seeded(snapshot.workItems, sharedBoard.sharedTaskOwners(), {}));
    // The first task in board order and the newest assumption are selected, as when the
    // store is made over the folder.
    SelectionStore& selection = store.selection();
    selection.setSelectedItemID(firstBoardOrderedWorkItemID(snapshot));
    selection.setSelectedAssumptionID(firstOrderedAssumptionID(snapshot));
    selection.sanitizeSelection();
}

// The folder read on the background executor, installed on the main thread in one
// transaction. A plain function, not a capturing coroutine lambda, so that its frame owns
// what it reads with.
Task<void> readLocalDataInBackground(WorkspaceStore& store, WorkspaceStoreApplicationOptions options) {
    auto read = [options = std::move(options)] { return readLocalData(options); };
    auto result = co_await runInBackground(store.runtime().backgroundExecutor, store.runtime().mainQueue, read);
    WorkspaceStore::Transaction transaction(store);
    finishLocalDataLoad(store, std::move(result));
}

}  // namespace

std::unique_ptr<WorkspaceStore> makeApplicationWorkspaceStore(WorkspaceStore::Runtime runtime,
                                                              WorkspaceStoreApplicationOptions options) {
    // The store, the repository and the dispatcher share one clock and one identifier
    // source, made here when none is given.
    if (!options.clock) options.clock = std::make_shared<SystemWorkspaceClock>();
    if (!options.idGenerator) options.idGenerator = std::make_shared<UUIDWorkspaceIDGenerator>();
    std::shared_ptr<const WorkspaceClock> clock = options.clock;

    WorkspaceStoreConfiguration configuration;
    configuration.selectedNavigation = NavigationSection::work;
    configuration.separatesAgentTasks = options.separatesAgentTasks;
    configuration.displayMode = WorkspaceDisplayMode::board;
    configuration.agentDoneWindowStore = options.agentDoneWindowStore;
    configuration.undoDeleteWindow = 30;
    configuration.clock = [clock] { return clock->now(); };
    configuration.systemPlace = options.systemPlace;
    configuration.sharedAPIClientFactory = options.sharedAPIClientFactory;
    configuration.worldModelIngestionClientFactory = options.worldModelIngestionClientFactory;
    configuration.idGenerator = options.idGenerator;
    configuration.dataClock = clock;
    configuration.sharedSync = options.sharedSync;

    if (options.readsDataFolderInBackground) {
        // Made empty at once; the folder is read on a worker and installed when it is in.
        configuration.snapshot = WorkspaceSnapshot::empty();
        configuration.projectCatalog = WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow);
        auto store = std::make_unique<WorkspaceStore>(runtime, std::move(configuration));
        store->tasks().start(readLocalDataInBackground(*store, std::move(options)));
        return store;
    }

    auto loaded = readLocalData(options);
    if (loaded) {
        configuration.snapshot = std::move(loaded->snapshot);
        configuration.dispatcher = std::move(loaded->dispatcher);
        configuration.projectRepository = std::move(loaded->repository);
        configuration.projectCatalog = std::move(loaded->catalog);
    } else {
        configuration.snapshot = WorkspaceSnapshot::empty();
        configuration.projectCatalog = WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow);
        configuration.lastError = std::string(AccountDataFolder::localDataUnavailablePrefix) + loaded.error();
    }
    auto store = std::make_unique<WorkspaceStore>(runtime, std::move(configuration));
    if (!loaded) servicesOf(*store).folder.setLocalDataUnavailableMessage(store->lastError());
    return store;
}

}  // namespace dovede
