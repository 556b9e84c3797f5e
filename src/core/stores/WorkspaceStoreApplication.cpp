#include <utility>

#include "core/models/UUIDWorkspaceIDGenerator.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/stores/JSONWorkspaceEventLog.hpp"
#include "core/stores/WorkspaceStoreApplication.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/account/AccountStore.hpp"
#include "core/support/SystemWorkspaceClock.hpp"
#include "core/support/WorkspaceAccountPaths.hpp"

namespace dovede {

namespace {

struct LoadedWorkspace {
    WorkspaceSnapshot snapshot;
    WorkspaceDispatcher dispatcher;
    std::shared_ptr<WorkspaceProjectRepository> repository;
    WorkspaceProjectCatalog catalog;
};

// Reads the data folder: the catalog, then the active project's log. The failure's
// sentence on the first step that fails.
std::expected<LoadedWorkspace, std::string> loadDataFolder(const WorkspaceStoreApplicationOptions& options,
                                                           const std::shared_ptr<const WorkspaceClock>& clock,
                                                           const std::shared_ptr<WorkspaceIDGenerating>& idGenerator) {
    auto paths = options.liveRuntimePaths ? options.liveRuntimePaths() : WorkspaceAccountPaths::live();
    if (!paths) return std::unexpected(paths.error().description);

    auto repository = std::make_shared<WorkspaceProjectRepository>(*paths, nullptr, clock, idGenerator);
    auto catalog = repository->loadCatalog();
    if (!catalog) return std::unexpected(catalog.error().errorDescription());

    // The active identifier comes from a file: it names a folder only once it is checked.
    auto logURL = repository->eventLogURL(catalog->activeProjectID);
    if (!logURL) return std::unexpected(logURL.error().errorDescription());
    WorkspaceDispatcher dispatcher{std::make_shared<JSONWorkspaceEventLog>(*logURL), clock, idGenerator};

    // Read through the dispatcher's own log, which then appends the first edit without
    // encoding the history again.
    auto replayed = WorkspaceProjectSession::over(dispatcher).loadSnapshot();
    if (!replayed) return std::unexpected(std::move(replayed.error()));

    return LoadedWorkspace{std::move(*replayed), std::move(dispatcher), std::move(repository), std::move(*catalog)};
}

}  // namespace

std::unique_ptr<WorkspaceStore> makeApplicationWorkspaceStore(WorkspaceStore::Runtime runtime,
                                                              WorkspaceStoreApplicationOptions options) {
    std::shared_ptr<const WorkspaceClock> clock =
        options.clock ? options.clock : std::make_shared<SystemWorkspaceClock>();
    std::shared_ptr<WorkspaceIDGenerating> idGenerator =
        options.idGenerator ? options.idGenerator : std::make_shared<UUIDWorkspaceIDGenerator>();

    WorkspaceStoreConfiguration configuration;
    configuration.selectedNavigation = NavigationSection::work;
    configuration.separatesAgentTasks = options.separatesAgentTasks;
    configuration.displayMode = WorkspaceDisplayMode::board;
    configuration.agentDoneWindowStore = options.agentDoneWindowStore;
    configuration.undoDeleteWindow = 30;
    configuration.clock = [clock] { return clock->now(); };
    configuration.systemPlace = options.systemPlace;
    configuration.sharedAPIClientFactory = options.sharedAPIClientFactory;
    configuration.idGenerator = idGenerator;
    configuration.dataClock = clock;
    configuration.sharedSync = options.sharedSync;

    auto loaded = loadDataFolder(options, clock, idGenerator);
    if (loaded) {
        configuration.snapshot = std::move(loaded->snapshot);
        configuration.dispatcher = std::move(loaded->dispatcher);
        configuration.projectRepository = std::move(loaded->repository);
        configuration.projectCatalog = std::move(loaded->catalog);
    } else {
        configuration.snapshot = WorkspaceSnapshot::empty();
        configuration.projectCatalog = WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow);
        configuration.lastError = std::string(AccountStore::localDataUnavailablePrefix) + loaded.error();
    }
    auto store = std::make_unique<WorkspaceStore>(runtime, std::move(configuration));
    if (!loaded) store->account().setLocalDataUnavailableMessage(store->lastError());
    return store;
}

}  // namespace dovede
