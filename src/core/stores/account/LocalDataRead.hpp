#pragma once

#include <expected>
#include <memory>
#include <string>

#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "core/storage/projects/WorkspaceProjectRepository.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"

namespace dovede {

// What the application's store reads from its own data folder when it starts: the
// catalog, the active project's log replayed and the dispatcher over that log, which then
// appends the first edit without encoding the history again. Gathered by `readLocalData`
// without touching any store, so that a large project can be read away from the main
// thread and handed over whole.
struct LocalDataRead {
    WorkspaceSnapshot snapshot;
    WorkspaceDispatcher dispatcher;
    std::shared_ptr<WorkspaceProjectRepository> repository;
    WorkspaceProjectCatalog catalog;
};

// Reads the data folder of `options` (the application's when it names none) on the
// options' clock and identifier source; the sentence of the first step that fails. Safe on
// any thread: it touches only the folder's files and what it is given.
std::expected<LocalDataRead, std::string> readLocalData(const WorkspaceStoreApplicationOptions& options);

}  // namespace dovede
