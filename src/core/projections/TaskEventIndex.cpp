#include "core/projections/TaskEventIndex.hpp"

#include <algorithm>
#include <iterator>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/models/WorkspaceEvent.hpp"

namespace dovede {

namespace {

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
    eventIDs_.reserve(history.size());
    // Each naming of a task as (slot, position), in history order; grouped by slot below.
    std::vector<std::pair<std::uint32_t, Position>> named;
    named.reserve(history.size());
    itemSlots_.reserve(snapshot.workItems.size());
    for (std::size_t index = 0; index < history.size(); ++index) {
        const auto position = static_cast<Position>(index);
        const auto add = [&](const WorkItemID& itemID) {
            const auto slot = itemSlots_.try_emplace(itemID.rawValue, static_cast<std::uint32_t>(itemSlots_.size()));
            named.emplace_back(slot.first->second, position);
        };
        std::visit(
            [&](const auto& event) {
                using Event = std::decay_t<decltype(event)>;
                eventIDs_.push_back(&event.id);
                if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkspaceLoaded>) {
                    everyTask_.push_back(position);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkItemCreated>) {
                    add(event.item.id);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::CompletedWorkItemsDeleted> ||
                                     std::is_same_v<Event, WorkspaceEvent::WorkItemsDeleted> ||
                                     std::is_same_v<Event, WorkspaceEvent::WorkItemsRestored>) {
                    for (const auto& item : event.items) add(item.id);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::UnblockingTaskLinked>) {
                    add(event.itemID);
                    add(event.blockedItemID);
                } else if constexpr (std::is_same_v<Event, WorkspaceEvent::AssumptionCreated>) {
                    for (const auto& itemID : event.assumption.linkedWorkItemIDs) add(itemID);
                } else if constexpr (NamesAnAssumption<Event>) {
                    byAssumption_[event.assumptionID].push_back(position);
                } else if constexpr (NamesOneItem<Event>) {
                    add(event.itemID);
                }
                // People and meetings concern no task.
            },
            history[index].value);
    }
    // A counting sort by slot, stable, so each task's positions stay rising.
    itemOffsets_.assign(itemSlots_.size() + 1, 0);
    for (const auto& [slot, position] : named) ++itemOffsets_[slot + 1];
    for (std::size_t slot = 0; slot < itemSlots_.size(); ++slot) itemOffsets_[slot + 1] += itemOffsets_[slot];
    itemPositions_.resize(named.size());
    std::vector<std::uint32_t> next(itemOffsets_.begin(), itemOffsets_.end() - 1);
    for (const auto& [slot, position] : named) itemPositions_[next[slot]++] = position;
    for (const auto& [id, assumption] : snapshot.assumptions) {
        for (const auto& itemID : assumption.linkedWorkItemIDs) {
            auto& linking = assumptionsByItem_[itemID];
            if (linking.empty() || linking.back() != &assumption) linking.push_back(&assumption);
        }
    }
    for (auto& [itemID, linking] : assumptionsByItem_) {
        std::sort(linking.begin(), linking.end());
        linking.erase(std::unique(linking.begin(), linking.end()), linking.end());
    }
}

std::vector<WorkspaceEventID> TaskEventIndex::relatedEventIDs(const WorkItemID& itemID) const {
    // Every list holds rising positions, so merging them keeps history order; a position
    // reached twice (an event naming the task twice) is kept once.
    std::vector<Position> positions = everyTask_;
    std::vector<Position> merged;
    const auto mergeIn = [&positions, &merged](const Position* first, const Position* last) {
        if (first == last) return;
        merged.clear();
        merged.reserve(positions.size() + static_cast<std::size_t>(last - first));
        std::merge(positions.begin(), positions.end(), first, last, std::back_inserter(merged));
        positions.swap(merged);
    };
    if (const auto found = itemSlots_.find(itemID.rawValue); found != itemSlots_.end()) {
        const Position* all = itemPositions_.data();
        mergeIn(all + itemOffsets_[found->second], all + itemOffsets_[found->second + 1]);
    }
    for (const Assumption* assumption : assumptionsLinking(itemID)) {
        if (const auto found = byAssumption_.find(assumption->id); found != byAssumption_.end()) {
            mergeIn(found->second.data(), found->second.data() + found->second.size());
        }
    }
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    std::vector<WorkspaceEventID> ids;
    ids.reserve(positions.size());
    for (const Position position : positions) ids.push_back(*eventIDs_[position]);
    return ids;
}

const std::vector<const Assumption*>& TaskEventIndex::assumptionsLinking(const WorkItemID& itemID) const {
    static const std::vector<const Assumption*> none;
    const auto found = assumptionsByItem_.find(itemID);
    return found == assumptionsByItem_.end() ? none : found->second;
}

}  // namespace dovede
