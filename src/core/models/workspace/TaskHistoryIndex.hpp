#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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
    // The identifiers of `history`, which the index must cover, row k holding the
    // identifier of the event at position k. They are copied out of the history only when
    // first asked (a load that shows no board never holds them twice) and then kept, so a
    // board made again copies only the events appended since; the chunks handed out are
    // shared, never copied again.
    std::shared_ptr<const WorkspaceEventIDTable> eventIDs(const std::vector<WorkspaceEvent>& history) const;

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

    // The identifiers copied so far, filled on demand by readers of a const index (a
    // snapshot may be read by several threads at once), hence its own lock. Copies share
    // the chunks.
    struct CopiedIDs {
        // Every chunk but the last is full. The last may be shared with a copy of the
        // snapshot or with lists made from it; it is then copied before it is appended to.
        std::vector<std::shared_ptr<WorkspaceEventIDTable::Chunk>> chunks;
        std::size_t count = 0;
        mutable std::mutex access;

        CopiedIDs() = default;
        CopiedIDs(const CopiedIDs& other);
        CopiedIDs& operator=(const CopiedIDs& other);
        void append(const WorkspaceEventID& id);
        void clear();
    };

    std::vector<Position> everyTask_;
    std::unordered_map<WorkItemID, std::vector<Position>> byTask_;
    std::unordered_map<AssumptionID, std::vector<Position>> byAssumption_;
    // The identifier of the last event covered, to tell a history replaced by hand.
    WorkspaceEventID lastID_;
    std::size_t coveredEventCount_ = 0;
    mutable CopiedIDs ids_;
};

}  // namespace dovede
