#include "core/stores/account/LocalDataRead.hpp"

#include <utility>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/stores/WorkspaceProjectSession.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"
#include "core/support/files/WorkspaceAccountPaths.hpp"

namespace dovede {

std::expected<LocalDataRead, std::string> readLocalData(const WorkspaceStoreApplicationOptions& options) {
    std::shared_ptr<const WorkspaceClock> clock =
        options.clock ? options.clock : std::make_shared<SystemWorkspaceClock>();
    std::shared_ptr<WorkspaceIDGenerating> idGenerator =
        options.idGenerator ? options.idGenerator : std::make_shared<UUIDWorkspaceIDGenerator>();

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

    return LocalDataRead{std::move(*replayed), std::move(dispatcher), std::move(repository), std::move(*catalog)};
}

}  // namespace dovede
