#pragma once

#include <memory>

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreApplicationOptions.hpp"

namespace dovede {

// The application's store over the data folder: the catalog and the active project's
// replayed log, with a dispatcher. When the folder, the catalog or the log cannot be
// read, the store starts empty, without a dispatcher, with the first-run catalog and
// "Local workspace data is unavailable. " and the failure's description in `lastError`.
// With `readsDataFolderInBackground` the store is returned empty at once and the same
// outcome is installed when the folder has been read on the background executor (in the
// store's own task scope; dropped when an account load began meanwhile).
std::unique_ptr<WorkspaceStore> makeApplicationWorkspaceStore(WorkspaceStore::Runtime runtime,
                                                              WorkspaceStoreApplicationOptions options);

}  // namespace dovede
