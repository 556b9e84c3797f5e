#include "core/reducers/AgentTaskReplay.hpp"

#include <string>
#include <type_traits>
#include <unordered_set>

#include "core/reducers/EventTaskNames.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede::AgentTaskReplay {
namespace {

bool agreesWithPayload(const SharedWorkspaceEventEnvelope& envelope) {
    return envelope.eventID == envelope.payload.id() && envelope.commandID == envelope.payload.commandID();
}

std::expected<void, AgentReplayError> checkIntegrity(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    std::unordered_set<WorkspaceEventID> seen;
    for (std::size_t i = 0; i < envelopes.size(); ++i) {
        const auto& envelope = envelopes[i];
        if (!seen.insert(envelope.eventID).second) return std::unexpected(AgentReplayError::invalidEnvelope);
        if (i > 0 && envelope.serverSequence <= envelopes[i - 1].serverSequence) {
            return std::unexpected(AgentReplayError::invalidEnvelope);
        }
        if (!agreesWithPayload(envelope)) return std::unexpected(AgentReplayError::invalidEnvelope);
    }
    return {};
}

std::expected<void, AgentReplayError> checkBatches(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    std::unordered_set<std::string> batchesSeen;
    std::size_t i = 0;
    while (i < envelopes.size()) {
        const auto& first = envelopes[i];
        if (!first.batchID) {
            if (first.batchOrdinal || first.batchCount) return std::unexpected(AgentReplayError::incompleteBatch);
            if (first.payload.is<WorkspaceEvent::AgentTaskUpdated>()) {
                return std::unexpected(AgentReplayError::incompleteBatch);
            }
            ++i;
            continue;
        }
        if (!batchesSeen.insert(*first.batchID).second) return std::unexpected(AgentReplayError::incompleteBatch);
        if (first.batchOrdinal != 0) return std::unexpected(AgentReplayError::incompleteBatch);
        const auto remaining = static_cast<std::int64_t>(envelopes.size() - i);
        if (!first.batchCount || *first.batchCount < 1 || *first.batchCount > remaining) {
            return std::unexpected(AgentReplayError::incompleteBatch);
        }
        const std::int64_t count = *first.batchCount;
        for (std::int64_t j = 0; j < count; ++j) {
            const auto& member = envelopes[i + static_cast<std::size_t>(j)];
            const bool matches = member.batchID == first.batchID && member.batchCount == count &&
                                 member.batchOrdinal == j && member.commandID == first.commandID &&
                                 member.workspaceID == first.workspaceID && member.projectID == first.projectID &&
                                 agreesWithPayload(member) &&
                                 (j == 0 || member.serverSequence >
                                                envelopes[i + static_cast<std::size_t>(j) - 1].serverSequence);
            if (!matches) return std::unexpected(AgentReplayError::invalidEnvelope);
        }
        i += static_cast<std::size_t>(count);
    }
    return {};
}

void noteTasks(const WorkspaceEvent& event, std::unordered_set<WorkItemID>& touched, bool& everything) {
    EventTaskNames::note(event, touched, everything);
}

// The agent state of one task, if it has one, keeps the model's limits and fits its task.
std::expected<void, AgentReplayFailure> validateTask(const WorkspaceSnapshot& snapshot, const WorkItemID& itemID) {
    auto agentWork = snapshot.agentWorkByItemID.find(itemID);
    if (agentWork == snapshot.agentWorkByItemID.end()) return {};
    const auto& state = agentWork->second;
    if (auto valid = state.validated(); !valid) return std::unexpected(AgentReplayFailure{valid.error()});
    auto item = snapshot.workItems.find(itemID);
    const bool present = item != snapshot.workItems.end();
    if (state.execution.isRunning() && (!present || item->second.status == WorkStatus::complete)) {
        return std::unexpected(AgentReplayFailure{AgentReplayError::invalidAggregate});
    }
    if (present && state.completedAt.has_value() != (item->second.status == WorkStatus::complete)) {
        return std::unexpected(AgentReplayFailure{AgentReplayError::invalidAggregate});
    }
    return {};
}

const WorkspaceEvent& eventOf(const WorkspaceEvent& event) { return event; }
const WorkspaceEvent& eventOf(const SharedWorkspaceEventEnvelope& envelope) { return envelope.payload; }

// The checks over `events` (or the payloads of envelopes, read where they are) folded from
// `start`, answering the state they end in (without a history).
template <typename Events>
std::expected<WorkspaceSnapshot, AgentReplayFailure> checkedFold(const Events& events, WorkspaceSnapshot start) {
    WorkspaceReducer::Replayer replayer(std::move(start), false);
    const WorkspaceSnapshot& working = replayer.snapshot();
    // The agent state is checked at the end of every command's run of events, but only for
    // the tasks the run names: an agent state changes only through its own task's agent
    // events (or a loaded workspace, which replaces everything), and a task appears,
    // disappears or changes status only through events that name it. Checking every agent
    // state of the project after every command would make a replay quadratic.
    std::unordered_set<WorkItemID> touched;
    bool everything = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const WorkspaceEvent& event = eventOf(events[i]);
        noteTasks(event, touched, everything);
        const bool endsGroup = i + 1 == events.size() || eventOf(events[i + 1]).commandID() != event.commandID();
        // An agent change is judged by the same fold in place that applies it: its records
        // are the fold's own (or the caller's, folded the same way), so valid.
        if (auto folded = replayer.apply(event); !folded) return std::unexpected(AgentReplayFailure{folded.error()});
        if (!endsGroup) continue;
        if (everything) {
            if (auto aggregate = validateAggregate(working); !aggregate) return std::unexpected(aggregate.error());
        } else {
            for (const auto& itemID : touched) {
                if (auto task = validateTask(working, itemID); !task) return std::unexpected(task.error());
            }
        }
        touched.clear();
        everything = false;
    }
    return std::move(replayer).take();
}


}  // namespace

std::expected<void, AgentReplayFailure> validate(const std::vector<WorkspaceEvent>& events,
                                                 const WorkspaceSnapshot& from) {
    if (events.empty()) return {};
    // What the checks read is the agent state, presence and status of the tasks the events
    // name, and each of those follows from the task's own records and the events alone (a
    // loaded workspace aside, which replaces everything): a task appears, disappears or
    // changes status only through events that name it, and its agent state only through
    // its own agent events. So the fold starts from those tasks' records, not from a copy
    // of the whole project, and an edit's check costs what the edit touches.
    std::unordered_set<WorkItemID> named;
    bool everything = false;
    for (const auto& event : events) noteTasks(event, named, everything);
    if (everything) {
        auto state = replayed(events, from);
        if (!state) return std::unexpected(std::move(state).error());
        return {};
    }
    WorkspaceSnapshot start;
    for (const auto& itemID : named) {
        if (const auto item = from.workItems.find(itemID); item != from.workItems.end()) {
            start.workItems.emplace(*item);
        }
        if (const auto agentWork = from.agentWorkByItemID.find(itemID); agentWork != from.agentWorkByItemID.end()) {
            start.agentWorkByItemID.emplace(*agentWork);
        }
    }
    auto state = checkedFold(events, std::move(start));
    if (!state) return std::unexpected(std::move(state).error());
    return {};
}

std::expected<WorkspaceSnapshot, AgentReplayFailure> replayed(const std::vector<WorkspaceEvent>& events,
                                                              const WorkspaceSnapshot& from) {
    // Reduction never reads the history, so the working copy leaves it behind and does not
    // collect one: copying the whole log for every command would make each edit cost as
    // much as the log.
    WorkspaceSnapshot start;
    start.people = from.people;
    start.workItems = from.workItems;
    start.blockers = from.blockers;
    start.meetings = from.meetings;
    start.assumptions = from.assumptions;
    start.unblockingLinks = from.unblockingLinks;
    start.attachmentsByWorkItem = from.attachmentsByWorkItem;
    start.agentWorkByItemID = from.agentWorkByItemID;
    return checkedFold(events, std::move(start));
}


std::expected<WorkspaceSnapshot, AgentReplayFailure> replayedPayloads(
    const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    return checkedFold(envelopes, WorkspaceSnapshot{});
}

std::expected<WorkspaceSnapshot, AgentReplayFailure> replayedHistory(std::vector<WorkspaceEvent>&& events) {
    // The fold reads the events where they are and the list itself becomes the history, so
    // that a long history is never held twice, not even as moved-from events.
    auto state = checkedFold(events, WorkspaceSnapshot{});
    if (!state) return state;
    if (!events.empty()) {
        // The index sizes its table from the history it is handed (room reserved here
        // first would be dropped unused: a 100k history's table is 2 MiB).
        WorkspaceEvent last = std::move(events.back());
        events.pop_back();
        state->commandIndex.recordAppending(events, last.commandID());
        events.push_back(std::move(last));
    }
    state->eventHistory = std::move(events);
    state->assumptionActivity.rebuild(state->eventHistory);
    state->taskHistory.rebuild(state->eventHistory);
    return state;
}

std::expected<void, AgentReplayError> validateGroups(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    if (auto integrity = checkIntegrity(envelopes); !integrity) return integrity;
    return checkBatches(envelopes);
}

std::expected<void, AgentReplayFailure> validateAggregate(const WorkspaceSnapshot& snapshot) {
    for (const auto& [itemID, state] : snapshot.agentWorkByItemID) {
        if (auto task = validateTask(snapshot, itemID); !task) return task;
    }
    return {};
}

}  // namespace dovede::AgentTaskReplay
