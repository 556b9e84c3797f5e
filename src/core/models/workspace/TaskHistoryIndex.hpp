#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/models/events/WorkspaceEventIDTable.hpp"

namespace dovede {

struct WorkspaceEvent;

// Where each task and each assumption is named in a snapshot's event history, and the
// identifiers of that history, kept beside it so that a board does not walk the whole
// history again on every build. Like the command index it is derived data: reduction
// keeps it up to date, it takes no part in the snapshot's equality or hashing, and it is
// trusted only while it covers the history exactly (same length, same last event); a
// history set by other means is indexed afresh by whoever reads it, until the next
// reduction rebuilds the index.
class TaskHistoryIndex {
public:
    using Position = std::uint32_t;

    // Whether the index describes exactly this history.
    bool covers(const std::vector<WorkspaceEvent>& history) const;

    // Rising positions of the events that name the task in their payload, each once.
    std::span<const Position> naming(const WorkItemID& itemID) const;
    // Rising positions of the events that act on the assumption.
    std::span<const Position> actingOn(const AssumptionID& assumptionID) const;
    // Rising positions of the events that concern every task.
    std::span<const Position> concerningEveryTask() const { return everyTask_; }
    // The identifiers of the history, row k holding the identifier of the event at
    // position k. Its chunks are shared, never copied.
    std::shared_ptr<const WorkspaceEventIDTable> eventIDs() const;

    // Records an event about to be appended to `history`, first rebuilding the index
    // when it does not cover `history`.
    void recordAppending(const std::vector<WorkspaceEvent>& history, const WorkspaceEvent& event);
    // Describes `history` afresh.
    void rebuild(const std::vector<WorkspaceEvent>& history);

    // Derived data: every index equals every other, so that snapshots compare by their
    // recorded fields alone.
    friend bool operator==(const TaskHistoryIndex&, const TaskHistoryIndex&) { return true; }

private:
    // 1,024 identifiers a chunk: a snapshot copied and then appended to copies at most
    // one chunk's worth of identifiers.
    static constexpr unsigned chunkShift = 10;
    static constexpr std::size_t chunkSize = std::size_t{1} << chunkShift;

    void record(const WorkspaceEvent& event, Position position);
    void appendID(const WorkspaceEventID& id);

    std::vector<Position> everyTask_;
    std::unordered_map<WorkItemID, std::vector<Position>> byTask_;
    std::unordered_map<AssumptionID, std::vector<Position>> byAssumption_;
    // Every chunk but the last is full. The last may be shared with a copy of the
    // snapshot or with lists made from it; it is then copied before it is appended to.
    std::vector<std::shared_ptr<WorkspaceEventIDTable::Chunk>> idChunks_;
    std::size_t coveredEventCount_ = 0;
};

}  // namespace dovede
