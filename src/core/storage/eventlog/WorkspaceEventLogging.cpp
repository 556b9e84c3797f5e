/*
 * Supplies the default behaviour of an event log on top of loadEvents and append. Loading a
 * snapshot replays the loaded events, or passes on the load error without replaying. appendChecked
 * goes through appendAfter to append by virtual calls, so a log that overrides appendAfter alone
 * changes appendChecked too.
 */
#include "core/storage/eventlog/WorkspaceEventLogging.hpp"

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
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
