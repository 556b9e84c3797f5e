// Taking the last error.
#include "core/stores/WorkspaceStoreState.hpp"

namespace dovede {

std::optional<std::string> WorkspaceStore::takeLastError() {
    std::optional<std::string> taken = state_->lastError;
    if (taken) setLastError(std::nullopt);
    return taken;
}

}  // namespace dovede
