// Taking the last error.
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

std::optional<std::string> WorkspaceStore::takeLastError() {
    std::optional<std::string> taken = lastError_;
    if (taken) setLastError(std::nullopt);
    return taken;
}

}  // namespace dovede
