/*
 * Indexes the history by task in one pass, so that the events of a task can later be put together
 * by merging a few short lists. The constructor gives tasks and assumptions slots, notes the
 * history positions that name them, and then groups these by slot. Events on an assumption are
 * kept under the assumption and reach a task through the links the snapshot holds now.
 * relatedEventIDs merges the lists and fills the shared table of identifiers as it goes, which is
 * why a const call changes the mutable fields.
 */
#include "core/projections/TaskEventIndex.hpp"

#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/models/WorkspaceEvent.hpp"

namespace dovede {

namespace {

// Matches an event type by its having an itemID field, so a new event type with such a field is
// indexed without a branch of its own.
template <typename Event>
concept NamesOneItem = requires(const Event& event) {
    { event.itemID } -> std::convertible_to<const WorkItemID&>;
};

template <typename Event>
concept NamesAnAssumption = requires(const Event& event) {
    { event.assumptionID } -> std::convertible_to<const AssumptionID&>;
};

}  // namespace

TaskEventIndex::TaskEventIndex(const WorkspaceSnapshot& snapshot) : snapshot_(&snapshot) {
    const auto& history = snapshot.eventHistory;
    // Each naming of a task or an assumption as (slot, position), in history order.
    std::vector<std::pair<Slot, Position>> namedItems;
    // Kept apart from namedItems because the two kinds of slot are numbered independently.
    std::vector<std::pair<Slot, Position>> namedAssumptions;
    namedItems.reserve(history.size());
    itemSlots_.reserve(snapshot.workItems.size());
    assumptionSlots_.reserve(snapshot.assumptions.size());
    for (std::size_t index = 0; index < history.size(); ++index) {
        const auto position = static_cast<Position>(index);
        const auto add = [&](const WorkItemID& itemID) {
            namedItems.emplace_back(itemSlots_.slotOf(itemID.rawValue), position);
        };
        std::visit(
            [&](const auto& event) {
                using Event = std::decay_t<decltype(event)>;
                if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkspaceLoaded>) {
                    everyTask_.push_back(position);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkItemCreated>) {
                    add(event.item.id);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::CompletedWorkItemsDeleted> ||
                                     std::is_same_v<Event, WorkspaceEvent::WorkItemsDeleted> ||
                                     std::is_same_v<Event, WorkspaceEvent::WorkItemsRestored>) {
                    for (const auto& item : event.items) add(item.id);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::UnblockingTaskLinked>) {
                    // This type needs its own branch ahead of the general ones: the itemID test
                    // would match it but would miss the blocked task.
                    add(event.itemID);
                    add(event.blockedItemID);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::AssumptionCreated>) {
                    // The creation event is filed under the tasks it listed at that time, not
                    // under the assumption, so later changes to the links do not move it.
                    for (const auto& itemID : event.assumption.linkedWorkItemIDs) add(itemID);
                } else if constexpr (NamesAnAssumption<Event>) {
                    // This is tested before the itemID branch, so an event with both fields is
                    // filed under its assumption only.
                    namedAssumptions.emplace_back(assumptionSlots_.slotOf(event.assumptionID.rawValue), position);
                } else if constexpr (NamesOneItem<Event>) {
                    add(event.itemID);
                }
                // People and meetings concern no task.
            },
            history[index].value);
    }

    // The assumptions linking each task, each once per task however often it lists it.
    std::vector<std::pair<Slot, const Assumption*>> links;
    std::vector<Slot> linked;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        linked.clear();
        for (const auto& itemID : assumption.linkedWorkItemIDs) linked.push_back(itemSlots_.slotOf(itemID.rawValue));
        std::sort(linked.begin(), linked.end());
        // std::unique drops only neighbouring duplicates, hence the sort before it.
        linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
        for (const Slot slot : linked) links.emplace_back(slot, &assumption);
    }

    // Grouping waits until here because both loops above can hand out new task slots, and the
    // groups need the final count.
    itemPositions_ = Grouped<Position>::make(itemSlots_.size(), namedItems);
    assumptionPositions_ = Grouped<Position>::make(assumptionSlots_.size(), namedAssumptions);
    linking_ = Grouped<const Assumption*>::make(itemSlots_.size(), links);
    // Using the same offsets makes entry n of linkingSlots_ belong to entry n of linking_, so the
    // two must be filled in the same order.
    linkingSlots_.offsets = linking_.offsets;
    linkingSlots_.values.reserve(linking_.values.size());
    for (const Assumption* assumption : linking_.values) {
        linkingSlots_.values.push_back(assumptionSlots_.find(assumption->id.rawValue));
    }
}

WorkspaceEventIDList TaskEventIndex::relatedEventIDs(const WorkItemID& itemID) const {
    const Slot slot = itemSlots_.find(itemID.rawValue);
    // The slot may be the value for a task never met, and an assumption's slot below may be absent
    // too, so of() has to accept that value.
    const auto own = itemPositions_.of(slot);
    const auto assumptionSlots = linkingSlots_.of(slot);

    // Every list holds rising positions, so merging them keeps history order; a position
    // reached twice (an event naming the task twice) is kept once.
    std::size_t total = everyTask_.size() + own.size();
    for (const Slot assumption : assumptionSlots) total += assumptionPositions_.of(assumption).size();
    std::vector<Position> positions;
    positions.reserve(total);
    // For example, everyTask_ {0} and own {2, 5, 5} merge to {0, 2, 5, 5}; an assumption's {3}
    // makes it {0, 2, 3, 5, 5}, and the final unique leaves {0, 2, 3, 5}.
    std::merge(everyTask_.begin(), everyTask_.end(), own.begin(), own.end(), std::back_inserter(positions));
    std::vector<Position> merged;
    for (const Slot assumption : assumptionSlots) {
        const auto theirs = assumptionPositions_.of(assumption);
        if (theirs.empty()) continue;
        merged.clear();
        merged.reserve(total);
        std::merge(positions.begin(), positions.end(), theirs.begin(), theirs.end(), std::back_inserter(merged));
        // Swapping lets the next round reuse both buffers.
        positions.swap(merged);
    }
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    const auto& history = snapshot_->eventHistory;
    if (!sharedIDs_) {
        sharedIDs_ = std::make_shared<WorkspaceEventIDList::Table>();
        sharedIDs_->reserve(history.size());
        rowOfPosition_.assign(history.size(), noRow);
    }
    std::vector<WorkspaceEventIDList::Row> rows;
    rows.reserve(positions.size());
    for (const Position position : positions) {
        auto& row = rowOfPosition_[position];
        // Rows follow the order of first request, not history order. If positions 0 and 4 were
        // asked for first, they hold rows 0 and 1; a later list of 0, 2 and 4 then gets rows 0, 2
        // and 1.
        if (row == noRow) {
            row = static_cast<WorkspaceEventIDList::Row>(sharedIDs_->size());
            sharedIDs_->push_back(history[position].id());
        }
        rows.push_back(row);
    }
    return WorkspaceEventIDList(sharedIDs_, std::move(rows));
}

std::span<const Assumption* const> TaskEventIndex::assumptionsLinking(const WorkItemID& itemID) const {
    return linking_.of(itemSlots_.find(itemID.rawValue));
}

}  // namespace dovede
