#include "core/stores/WorkspaceEventLogging.hpp"

#include "core/models/WorkspaceEvent.hpp"
#include "core/models/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {

std::expected<WorkspaceSnapshot, WorkspaceEventLogError> WorkspaceEventLogging::loadSnapshot() const {
    auto events = loadEvents();
    if (!events) return std::unexpected(events.error());
    return WorkspaceReducer::replay(std::move(*events));
}

std::expected<void, WorkspaceEventLogError> WorkspaceEventLogging::appendAfter(const std::vector<WorkspaceEvent>& events,
                                                                             const WorkspaceSnapshot& against) {
    return append(events, against.eventHistory);
}

std::expected<void, WorkspaceEventLogError> WorkspaceEventLogging::appendChecked(const std::vector<WorkspaceEvent>& events,
                                                                               const WorkspaceSnapshot& against) {
    return appendAfter(events, against);
}

}  // namespace dovede
