#include "core/stores/WorkspaceEventLogging.hpp"

#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {

std::expected<WorkspaceSnapshot, WorkspaceEventLogError> WorkspaceEventLogging::loadSnapshot() const {
    auto events = loadEvents();
    if (!events) return std::unexpected(events.error());
    return WorkspaceReducer::replay(std::move(*events));
}

}  // namespace dovede
