#include "core/stores/WorkspaceDispatcher.hpp"

#include "core/models/WorkspaceCommandContext.hpp"
#include "core/reducers/AgentTaskLegacyPolicy.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {
namespace {

// The one further identifier (two for attachments) the command's kind needs, minted
// after the event identifiers.
void mintKindIdentifiers(const WorkspaceCommand& command, WorkspaceIDGenerating& ids, WorkspaceCommandContext& context) {
    using C = WorkspaceCommand;
    if (command.is<C::CreateWorkItem>() || command.is<C::CreateWorkItemInLane>() ||
        command.is<C::CreateWorkItemWithBlocker>() || command.is<C::CreateWorkItemInLaneWithBlocker>()) {
        context.workItemID = ids.workItemID();
    } else if (const auto* upsert = command.getIf<C::UpsertPerson>()) {
        if (!upsert->personID) context.personID = ids.personID();
    } else if (const auto* upsert = command.getIf<C::UpsertMeeting>()) {
        if (!upsert->meetingID) context.meetingID = ids.meetingID();
    } else if (command.is<C::CreateAssumption>()) {
        context.assumptionID = ids.assumptionID();
    } else if (command.is<C::ChallengeAssumption>()) {
        context.challengeID = ids.challengeID();
    } else if (command.is<C::CommentOnAssumption>()) {
        context.threadEntryID = ids.threadEntryID();
    } else if (command.is<C::AddAttachment>()) {
        context.attachmentID = ids.attachmentID();
        context.attachmentBlobID = ids.attachmentBlobID();
    }
}

}  // namespace

std::expected<DispatchResult, WorkspaceDispatchError> WorkspaceDispatcher::dispatch(
    const WorkspaceCommand& command, const WorkspaceSnapshot& against) const {
    const Instant now = clock->now();
    const int eventCount = std::max(0, command.eventIDCount(against));
    std::vector<WorkspaceEventID> eventIDs;
    eventIDs.reserve(static_cast<std::size_t>(eventCount));
    for (int i = 0; i < eventCount; ++i) eventIDs.push_back(idGenerator->eventID());
    WorkspaceCommandContext context(now, std::move(eventIDs));
    mintKindIdentifiers(command, *idGenerator, context);

    auto events = WorkspaceReducer::validateBase(command, against, context);
    if (!events) return std::unexpected(WorkspaceDispatchError{events.error()});
    auto adapted = AgentTaskLegacyPolicy::adapt(*events, command, against);
    if (!adapted) return std::unexpected(WorkspaceDispatchError::agentFailure(adapted.error()));
    return record(std::move(*adapted), against);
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
