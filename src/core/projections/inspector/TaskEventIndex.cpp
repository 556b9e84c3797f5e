#include "core/projections/inspector/TaskEventIndex.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace dovede {

TaskEventIndex::TaskEventIndex(const WorkspaceSnapshot& snapshot) : snapshot_(&snapshot) {
    if (snapshot.taskHistory.covers(snapshot.eventHistory)) {
        history_ = &snapshot.taskHistory;
    } else {
        ownHistory_ = std::make_unique<TaskHistoryIndex>();
        ownHistory_->rebuild(snapshot.eventHistory);
        history_ = ownHistory_.get();
    }
    eventIDs_ = history_->eventIDs(snapshot.eventHistory);

    // The assumptions linking each task, each once per task however often it lists it.
    using Slot = TextSlots::Slot;
    std::vector<std::pair<Slot, const Assumption*>> links;
    std::vector<Slot> linked;
    std::size_t linkCount = 0;
    for (const auto& [id, assumption] : snapshot.assumptions) linkCount += assumption.linkedWorkItemIDs.size();
    linkedSlots_.reserve(linkCount);
    links.reserve(linkCount);
    for (const auto& [id, assumption] : snapshot.assumptions) {
        linked.clear();
        for (const auto& itemID : assumption.linkedWorkItemIDs) linked.push_back(linkedSlots_.slotOf(itemID.rawValue));
        std::sort(linked.begin(), linked.end());
        linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
        for (const Slot slot : linked) links.emplace_back(slot, &assumption);
    }
    linking_ = GroupedBySlot<const Assumption*>::make(linkedSlots_.size(), links);
    linkingEvents_.offsets = linking_.offsets;
    linkingEvents_.values.reserve(linking_.values.size());
    for (const Assumption* assumption : linking_.values) linkingEvents_.values.push_back(history_->actingOn(assumption->id));
}

WorkspaceEventIDList TaskEventIndex::relatedEventIDs(const WorkItemID& itemID, TaskRow row) const {
    const auto everyTask = history_->concerningEveryTask();
    const auto own = history_->naming(itemID);
    const auto assumptions = linkingEvents_.of(row);

    // Every list holds rising positions, so merging them keeps history order; a position
    // reached twice (an event naming the task twice) is kept once. Each further list is
    // merged from the back into the room reserved past the positions so far, so the
    // card's list is the one allocation.
    std::size_t total = everyTask.size() + own.size();
    for (const auto theirs : assumptions) total += theirs.size();
    std::vector<Position> positions;
    positions.reserve(total);
    std::merge(everyTask.begin(), everyTask.end(), own.begin(), own.end(), std::back_inserter(positions));
    for (const auto theirs : assumptions) {
        if (theirs.empty()) continue;
        std::size_t mine = positions.size();
        std::size_t their = theirs.size();
        positions.resize(mine + their);
        // The write point stays at or past both read points, so no position is
        // overwritten before it is read.
        for (std::size_t at = positions.size(); their > 0;) {
            positions[--at] = mine > 0 && positions[mine - 1] > theirs[their - 1] ? positions[--mine] : theirs[--their];
        }
    }
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // A position is the row of its event's identifier in the history's table.
    return WorkspaceEventIDList(eventIDs_, std::move(positions));
}

}  // namespace dovede
