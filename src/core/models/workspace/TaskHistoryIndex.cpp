/*
 * Builds and extends the index of where a history names its tasks and assumptions, and hands out
 * the history's identifiers in shared chunks. Each event passes through record, which files its
 * position under whatever visitNames reports; rebuild does so for a whole history and
 * recordAppending for one more event. Lookups then return views of the stored positions. The
 * identifiers follow a separate path: eventIDs copies them on demand, under their own lock, up to
 * the number of events covered.
 */
#include "core/models/workspace/TaskHistoryIndex.hpp"

#include <type_traits>
#include <variant>

#include "core/models/events/WorkspaceEvent.hpp"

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

// Calls `task(id)` for each task the event names in its payload (a task named twice is
// named twice), `assumption(id)` for the assumption it acts on, and `everyTask()` when it
// concerns every task at once. People and meetings concern no task.
template <typename OnTask, typename OnAssumption, typename OnEveryTask>
void visitNames(const WorkspaceEvent& event, OnTask&& task, OnAssumption&& assumption, OnEveryTask&& everyTask) {
    std::visit(
        [&](const auto& payload) {
            using Event = std::decay_t<decltype(payload)>;
            // The first matching branch wins, so the specific events stand before the two general
            // tests. A payload that matches none of them leaves no position in the index.
            if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkspaceLoaded>) {
                everyTask();
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::WorkItemCreated>) {
                task(payload.item.id);
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::CompletedWorkItemsDeleted> ||
                                 std::is_same_v<Event, WorkspaceEvent::WorkItemsDeleted> ||
                                 std::is_same_v<Event, WorkspaceEvent::WorkItemsRestored>) {
                for (const auto& item : payload.items) task(item.id);
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::UnblockingTaskLinked>) {
                // Needs its own branch: the general one for itemID would miss the blocked task.
                task(payload.itemID);
                task(payload.blockedItemID);
            } else if constexpr (std::is_same_v<Event, WorkspaceEvent::AssumptionCreated>) {
                // Files the creation under the linked tasks and not under the assumption, so
                // actingOn does not return its position.
                for (const auto& itemID : payload.assumption.linkedWorkItemIDs) task(itemID);
            } else if constexpr (NamesAnAssumption<Event>) {
                // Tested before itemID: a payload with both fields is filed under its assumption
                // alone.
                assumption(payload.assumptionID);
            } else if constexpr (NamesOneItem<Event>) {
                task(payload.itemID);
            }
        },
        event.value);
}

template <typename ID>
std::span<const TaskHistoryIndex::Position> positionsOf(
    const std::unordered_map<ID, std::vector<TaskHistoryIndex::Position>>& map, const ID& id) {
    // An unknown identifier gives an empty span and adds no entry. A found span views the vector
    // inside the map, so it must not be kept across a later record or rebuild.
    const auto found = map.find(id);
    if (found == map.end()) return {};
    return found->second;
}

// Appends the position once, however often the event names the same thing.
void appendOnce(std::vector<TaskHistoryIndex::Position>& positions, TaskHistoryIndex::Position position) {
    // Looking at the last position is enough because positions arrive in rising order. An event at
    // position 7 that names a task twice finds 7 already at the back the second time.
    if (positions.empty() || positions.back() != position) positions.push_back(position);
}

}  // namespace

bool TaskHistoryIndex::covers(const std::vector<WorkspaceEvent>& history) const {
    if (coveredEventCount_ != history.size()) return false;
    // Must come before the last line, since back() may not be called on an empty vector.
    if (history.empty()) return true;
    return lastID_ == history.back().id();
}

std::span<const TaskHistoryIndex::Position> TaskHistoryIndex::naming(const WorkItemID& itemID) const {
    return positionsOf(byTask_, itemID);
}

std::span<const TaskHistoryIndex::Position> TaskHistoryIndex::actingOn(const AssumptionID& assumptionID) const {
    return positionsOf(byAssumption_, assumptionID);
}

std::shared_ptr<const WorkspaceEventIDTable> TaskHistoryIndex::eventIDs(
    const std::vector<WorkspaceEvent>& history) const {
    const std::scoped_lock lock(ids_.access);
    // Rows past the covered count describe no covered event, so the copying starts over.
    if (ids_.count > coveredEventCount_) ids_.clear();
    // Rounds up: 1,025 events need (1,025 + 1,023) / 1,024 = 2 chunks.
    ids_.chunks.reserve((coveredEventCount_ + chunkSize - 1) / chunkSize);
    while (ids_.count < coveredEventCount_ && ids_.count < history.size()) ids_.append(history[ids_.count].id());
    // The table holds the same chunks as ids_, which raises their use counts. While it lives,
    // append copies a partly filled last chunk instead of growing it under the table's readers.
    return std::make_shared<const WorkspaceEventIDTable>(
        std::vector<std::shared_ptr<const WorkspaceEventIDTable::Chunk>>(ids_.chunks.begin(), ids_.chunks.end()),
        chunkShift);
}

void TaskHistoryIndex::record(const WorkspaceEvent& event, Position position) {
    visitNames(
        event, [&](const WorkItemID& itemID) { appendOnce(byTask_[itemID], position); },
        [&](const AssumptionID& assumptionID) { appendOnce(byAssumption_[assumptionID], position); },
        [&] { everyTask_.push_back(position); });
}

// A mutex cannot be copied, so the new object gets its own and locks only the source while reading
// it.
TaskHistoryIndex::CopiedIDs::CopiedIDs(const CopiedIDs& other) {
    const std::scoped_lock lock(other.access);
    chunks = other.chunks;
    count = other.count;
}

TaskHistoryIndex::CopiedIDs& TaskHistoryIndex::CopiedIDs::operator=(const CopiedIDs& other) {
    // Assigning to itself must return here, or the lock below would take the same mutex twice.
    if (this == &other) return *this;
    // Takes both locks together without deadlock, even when another thread assigns the opposite
    // way.
    const std::scoped_lock lock(access, other.access);
    chunks = other.chunks;
    count = other.count;
    return *this;
}

void TaskHistoryIndex::CopiedIDs::append(const WorkspaceEventID& id) {
    // A full last chunk is tested first, so it stays shared and a new one is begun; only a partly
    // filled chunk is ever copied.
    if (chunks.empty() || chunks.back()->size() == chunkSize) {
        chunks.push_back(std::make_shared<WorkspaceEventIDTable::Chunk>());
        chunks.back()->reserve(chunkSize);
    } else if (chunks.back().use_count() > 1) {
        // Someone else reads this chunk (a copy of the snapshot, or lists of identifiers
        // made from it): it stays as they saw it.
        auto copy = std::make_shared<WorkspaceEventIDTable::Chunk>();
        // Reserved at full size first, because assign alone might leave no room and the next push
        // would move the identifiers again.
        copy->reserve(chunkSize);
        copy->assign(chunks.back()->begin(), chunks.back()->end());
        chunks.back() = std::move(copy);
    }
    chunks.back()->push_back(id);
    ++count;
}

void TaskHistoryIndex::CopiedIDs::clear() {
    chunks.clear();
    count = 0;
}

void TaskHistoryIndex::rebuild(const std::vector<WorkspaceEvent>& history) {
    everyTask_.clear();
    byTask_.clear();
    byAssumption_.clear();
    {
        // The copied identifiers may come from another history, so they go too; eventIDs fills
        // them again when asked.
        const std::scoped_lock lock(ids_.access);
        ids_.clear();
    }
    // A task is named several times over a history: room for one task per eight events
    // spares most of the table's rehashing.
    byTask_.reserve(history.size() / 8);
    for (std::size_t index = 0; index < history.size(); ++index) {
        record(history[index], static_cast<Position>(index));
    }
    coveredEventCount_ = history.size();
    lastID_ = history.empty() ? WorkspaceEventID() : history.back().id();
}

void TaskHistoryIndex::recordAppending(const std::vector<WorkspaceEvent>& history, const WorkspaceEvent& event) {
    // The event is not yet in history, so its position is the present length: after 5 events it is
    // filed at 5 and the count becomes 6. The index covers the history again once the caller has
    // appended this very event.
    if (!covers(history)) rebuild(history);
    record(event, static_cast<Position>(history.size()));
    coveredEventCount_ = history.size() + 1;
    lastID_ = event.id();
}

}  // namespace dovede
