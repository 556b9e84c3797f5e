/*
 * Carries a change through validation, the log and the snapshot. dispatch and apply share
 * validated and differ in what they change: dispatch a copy, apply the caller's own snapshot.
 * seedIntroduction has its own validation, and all of them meet in record, which alone appends
 * events and reduces them, so the order of disk and memory is kept in one place.
 */
#include "core/storage/projects/WorkspaceDispatcher.hpp"

#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {

std::expected<std::vector<WorkspaceEvent>, WorkspaceDispatchError> WorkspaceDispatcher::validated(
    const WorkspaceCommand& command, const WorkspaceSnapshot& against) const {
    // The context is minted before validation because validate takes it as input.
    const auto context = WorkspaceReducer::mintedContext(command, against, clock->now(), *idGenerator);
    auto events = WorkspaceReducer::validate(command, against, context);
    if (!events) return std::unexpected(WorkspaceDispatchError::validation(events.error()));
    return std::move(*events);
}

std::expected<DispatchResult, WorkspaceDispatchError> WorkspaceDispatcher::dispatch(
    const WorkspaceCommand& command, const WorkspaceSnapshot& against) const {
    auto events = validated(command, against);
    if (!events) return std::unexpected(std::move(events).error());
    // A valid command may yield no events; returning here spares the copy of the snapshot and
    // leaves the log alone.
    if (events->empty()) return DispatchResult::noChange(against);
    // The copy gets room for the new events first, so that reducing them does not move the
    // whole history again.
    WorkspaceSnapshot next;
    next.eventHistory.reserve(against.eventHistory.size() + events->size());
    // Assigned rather than copy-constructed because a vector keeps a larger buffer when assigned
    // to: with 1,000 past events and 3 new ones, the room for 1,003 survives.
    next = against;
    if (auto recorded = record(*events, next, AgentRules::checked); !recorded) return std::unexpected(std::move(recorded).error());
    return DispatchResult::changed(std::move(next), std::move(*events));
}

std::expected<std::vector<WorkspaceEvent>, WorkspaceDispatchError> WorkspaceDispatcher::apply(
    const WorkspaceCommand& command, WorkspaceSnapshot& snapshot) const {
    auto events = validated(command, snapshot);
    if (!events) return std::unexpected(std::move(events).error());
    // With no events record succeeds at once, so the caller gets an empty list and an untouched
    // snapshot.
    if (auto recorded = record(*events, snapshot, AgentRules::checked); !recorded) return std::unexpected(std::move(recorded).error());
    return std::move(*events);
}

std::expected<DispatchResult, WorkspaceDispatchError> WorkspaceDispatcher::seedIntroduction(
    const IntroductionSeedCommand& seed, const WorkspaceSnapshot& against) const {
    auto events = WorkspaceReducer::validateIntroductionSeed(seed, against, clock->now());
    if (!events) return std::unexpected(WorkspaceDispatchError{events.error()});
    if (events->empty()) return DispatchResult::noChange(against);
    WorkspaceSnapshot next = against;
    // Unchecked sends the seed through appendAfter, since its events did not come from validate.
    if (auto recorded = record(*events, next, AgentRules::unchecked); !recorded) return std::unexpected(std::move(recorded).error());
    return DispatchResult::changed(std::move(next), std::move(*events));
}

std::expected<void, WorkspaceDispatchError> WorkspaceDispatcher::record(const std::vector<WorkspaceEvent>& events,
                                                                        WorkspaceSnapshot& snapshot,
                                                                        AgentRules rules) const {
    if (events.empty()) return {};
    // The log checks unchecked events against the snapshot as it stands, before anything in
    // memory changes; reduction never fails, so once the log holds the events the snapshot
    // takes them all.
    auto appended = rules == AgentRules::checked ? eventLog->appendChecked(events, snapshot)
                                                 : eventLog->appendAfter(events, snapshot);
    // Returning before the loop keeps the snapshot at the state it had before the append.
    if (!appended) {
        return std::unexpected(WorkspaceDispatchError{appended.error()});
    }
    // Events are reduced in the order they were appended, so the snapshot matches a replay of the
    // log.
    for (const auto& event : events) WorkspaceReducer::reduce(snapshot, event);
    return {};
}

std::expected<WorkspaceSnapshot, WorkspaceEventLogError> WorkspaceDispatcher::loadSnapshot() const {
    return eventLog->loadSnapshot();
}

}  // namespace dovede
