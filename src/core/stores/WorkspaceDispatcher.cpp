#include "core/stores/WorkspaceDispatcher.hpp"

#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {

std::expected<DispatchResult, WorkspaceDispatchError> WorkspaceDispatcher::dispatch(
    const WorkspaceCommand& command, const WorkspaceSnapshot& against) const {
    const auto context = WorkspaceReducer::mintedContext(command, against, clock->now(), *idGenerator);
    auto events = WorkspaceReducer::validate(command, against, context);
    if (!events) return std::unexpected(WorkspaceDispatchError::validation(events.error()));
    return record(std::move(*events), against);
}

std::expected<DispatchResult, WorkspaceDispatchError> WorkspaceDispatcher::seedIntroduction(
    const IntroductionSeedCommand& seed, const WorkspaceSnapshot& against) const {
    auto events = WorkspaceReducer::validateIntroductionSeed(seed, against, clock->now());
    if (!events) return std::unexpected(WorkspaceDispatchError{events.error()});
    return record(std::move(*events), against);
}

std::expected<DispatchResult, WorkspaceDispatchError> WorkspaceDispatcher::record(
    std::vector<WorkspaceEvent> events, const WorkspaceSnapshot& against) const {
    if (events.empty()) return DispatchResult::noChange(against);
    // The copy gets room for the new events first, so that reducing them does not move the
    // whole history again.
    WorkspaceSnapshot next;
    next.eventHistory.reserve(against.eventHistory.size() + events.size());
    next = against;
    for (const auto& event : events) WorkspaceReducer::reduce(next, event);
    if (auto appended = eventLog->append(events, against.eventHistory); !appended) {
        return std::unexpected(WorkspaceDispatchError{appended.error()});
    }
    return DispatchResult::changed(std::move(next), std::move(events));
}

std::expected<WorkspaceSnapshot, WorkspaceEventLogError> WorkspaceDispatcher::loadSnapshot() const {
    auto events = eventLog->loadEvents();
    if (!events) return std::unexpected(events.error());
    return WorkspaceReducer::replay(std::move(*events));
}

}  // namespace dovede
