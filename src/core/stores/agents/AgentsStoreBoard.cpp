// The Agents board's inputs, freshness and memoised display and expansion.
#include "core/projections/agents/AgentBoardDisplayFactory.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"

namespace dovede {

AgentBoardRequest AgentsStore::currentRequest() const {
    return AgentBoardRequest{state_.doneWindow, state_.providerFilter, state_.selectedTaskID,
                             port_.projectionLocale(), port_.projectionTimeZone()};
}

AgentBoardInputs AgentsStore::agentBoardInputs() const {
    return agentBoardInputs(currentRequest(), WholeSecond{port_.projectionNow()}, std::nullopt);
}

AgentBoardInputs AgentsStore::agentBoardInputs(const AgentBoardRequest& request, WholeSecond asOf) const {
    return agentBoardInputs(request, asOf, std::nullopt);
}

AgentBoardInputs AgentsStore::agentBoardInputs(const AgentBoardRequest& request, WholeSecond asOf,
                                               const std::optional<HeadsUpRows>& rows) const {
    AgentBoardInputs inputs = gatherInputs(request, asOf, rows);
    inputs.snapshot = port_.snapshot();
    inputs.agentWork = sharedAgentWork(inputs.snapshot.agentWorkByItemID);
    return inputs;
}

AgentBoardInputs AgentsStore::gatherInputs(const AgentBoardRequest& request, WholeSecond asOf,
                                           const std::optional<HeadsUpRows>& rows) const {
    AgentBoardInputs inputs;
    inputs.eligibleIDs = board_.taskSurface(false).boardItemIDs;
    inputs.ownership = agentOwnershipBasis();
    inputs.viewer = rows ? rows->viewer.agent : agentViewer();
    inputs.availability = agentBoardAvailability();
    inputs.freshness = agentBoardFreshness();
    inputs.asOf = asOf.date;
    inputs.apply(request);
    inputs.headsUp = rows;
    inputs.toldApartNames = access_.toldApartPersonNames();
    return inputs;
}

AgentBoardProjection AgentsStore::agentBoardProjection() const {
    // Over the kernel's snapshot in place: a selection checked against the board would
    // otherwise copy the project's whole history, every comment and note in it.
    AgentBoardInputs inputs = gatherInputs(currentRequest(), WholeSecond{port_.projectionNow()}, std::nullopt);
    const WorkspaceSnapshot& snapshot = port_.snapshot();
    inputs.agentWork = sharedAgentWork(snapshot.agentWorkByItemID);
    return AgentBoardDisplayFactory::projection(inputs, snapshot);
}

AgentBoardProjection AgentsStore::filteredAgentBoardProjection() const {
    return agentBoardProjection().filtered(state_.providerFilter);
}

std::optional<Instant> AgentsStore::agentReportsKnownAt() const {
    const auto& synced = agentReportsSyncedAt();
    if (!synced || synced->projectID != port_.activeProjectID()) return std::nullopt;
    return synced->at;
}

AgentBoardFreshness AgentsStore::agentBoardFreshness() const {
    const auto known = agentReportsKnownAt();
    const auto& status = sync_.syncStatus();
    if (status.lastError || !status.lastSuccessfulRefreshAt) return AgentBoardFreshness::stale(known);
    return AgentBoardFreshness::current(known);
}

// --- The memo

AgentsStore::MemoKey AgentsStore::currentKey() const {
    return MemoKey{port_.stateRevision(), currentRequest(), WholeSecond{port_.projectionNow()}};
}

bool AgentsStore::sameInputs(const AgentBoardInputs& lhs, std::uint64_t lhsSnapshot, const AgentBoardInputs& rhs,
                             std::uint64_t rhsSnapshot) const {
    // The snapshot's change stamp decides before anything else: an equal stamp is the same
    // snapshot (and agent work, which is the snapshot's), whatever the history's length;
    // the store never writes a snapshot equal to the one it holds, so a new stamp is a new
    // board.
    if (lhsSnapshot != rhsSnapshot) return false;
    return lhs.eligibleIDs == rhs.eligibleIDs && lhs.ownership == rhs.ownership &&
           lhs.viewer == rhs.viewer && lhs.availability == rhs.availability && lhs.freshness == rhs.freshness &&
           lhs.asOf == rhs.asOf && lhs.locale == rhs.locale && lhs.timeZone == rhs.timeZone &&
           lhs.doneWindow == rhs.doneWindow && lhs.provider == rhs.provider &&
           lhs.selectedTaskID == rhs.selectedTaskID && lhs.headsUp == rhs.headsUp &&
           lhs.toldApartNames == rhs.toldApartNames;
}

const AgentsStore::BoardMemo& AgentsStore::boardMemo() {
    const MemoKey key = currentKey();
    // Nothing the store holds changed since the memo was built, and the read asks for the
    // same instant and choices: the inputs are the same without gathering them.
    if (boardMemo_ && boardMemo_->key == key) return *boardMemo_;
    // Gathered without the snapshot: with an unchanged stamp it is the memo's own.
    AgentBoardInputs inputs = gatherInputs(key.request, key.asOf, std::nullopt);
    const std::uint64_t snapshotRevision = port_.snapshotRevision();
    if (boardMemo_ && sameInputs(boardMemo_->inputs, boardMemo_->snapshotRevision, inputs, snapshotRevision)) {
        boardMemo_->key = key;
        return *boardMemo_;
    }
    // The memo's inputs hold no snapshot: while its stamp is the kernel's, the kernel's
    // snapshot is theirs, and the board reads it in place.
    const WorkspaceSnapshot& snapshot = port_.snapshot();
    const AgentBoardChange change = boardChange(inputs, snapshot);
    if (!change.everything) {
        // Every other work state is the one the memo holds: only the changed are taken again.
        inputs.agentWork = std::move(boardMemo_->inputs.agentWork);
        retakeAgentWork(inputs.agentWork, snapshot.agentWorkByItemID, change.workStates);
    } else {
        inputs.agentWork = boardMemo_ ? sharedAgentWork(snapshot.agentWorkByItemID, boardMemo_->inputs.agentWork)
                                      : sharedAgentWork(snapshot.agentWorkByItemID);
    }
    AgentBoardDisplay display = AgentBoardDisplayFactory::make(inputs, snapshot, change, boardKept_);
    ++boardBuilds_;
    const auto& history = snapshot.eventHistory;
    boardMemo_ = BoardMemo{key,
                           snapshotRevision,
                           port_.snapshotReplacements(),
                           history.size(),
                           history.empty() ? std::nullopt : std::optional(history.back().id()),
                           std::move(inputs),
                           std::move(display)};
    return *boardMemo_;
}

// The snapshot the board reads in place changes only by events reduced into it, each
// appended to its history, or by being replaced whole. So while it was not replaced and its
// history still holds the one the memo's make saw, the events since name what changed. A
// report changes only its task's work state; any other event, a change with no event, or
// another set of eligible tasks is a change the store does not follow: everything.
AgentBoardChange AgentsStore::boardChange(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot) const {
    if (!boardMemo_ || boardMemo_->snapshotReplacements != port_.snapshotReplacements()) {
        return AgentBoardChange::unknown();
    }
    const auto& history = snapshot.eventHistory;
    const std::size_t seen = boardMemo_->historySize;
    if (history.size() < seen || (seen > 0 && history[seen - 1].id() != boardMemo_->lastEventID)) {
        return AgentBoardChange::unknown();
    }
    if (history.size() == seen && boardMemo_->snapshotRevision != port_.snapshotRevision()) {
        return AgentBoardChange::unknown();
    }
    std::unordered_set<WorkItemID> reported;
    for (std::size_t index = seen; index < history.size(); ++index) {
        const auto* report = history[index].getIf<WorkspaceEvent::AgentTaskUpdated>();
        if (report == nullptr) return AgentBoardChange::unknown();
        reported.insert(report->itemID);
    }
    if (!(inputs.eligibleIDs == boardMemo_->inputs.eligibleIDs)) return AgentBoardChange::unknown();
    // Who a blocker waits on is named from these: another naming is a change to every task.
    if (inputs.toldApartNames != boardMemo_->inputs.toldApartNames) return AgentBoardChange::unknown();
    return AgentBoardChange::ofWorkStates(std::move(reported));
}

const AgentBoardDisplay& AgentsStore::agentBoardDisplay() { return boardMemo().display; }

std::optional<AgentTaskExpansionDisplay> AgentsStore::agentTaskExpansion(const WorkItemID& taskID) {
    const BoardMemo& memo = boardMemo();
    if (const auto* ready = memo.display.ready(); ready && ready->selected && ready->selected->taskID == taskID) {
        if (auto card = ready->card(taskID)) return AgentTaskExpansionDisplay{std::move(*card), ready->selected->detail};
    }
    if (expansionMemo_ && expansionMemo_->boardBuild == boardBuilds_ && expansionMemo_->id == taskID) {
        return expansionMemo_->expansion;
    }
    auto expansion = AgentBoardDisplayFactory::expansion(taskID, memo.inputs, port_.snapshot());
    ++expansionBuilds_;
    expansionMemo_ = ExpansionMemo{boardBuilds_, taskID, expansion};
    return expansion;
}

}  // namespace dovede
