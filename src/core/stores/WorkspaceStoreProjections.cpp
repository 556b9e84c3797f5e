// Whether a status clears a task's blocker.
#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

bool WorkspaceStore::statusClearsBlocker(WorkStatus status) { return clearsBlockerLifecycle(status); }

}  // namespace dovede
