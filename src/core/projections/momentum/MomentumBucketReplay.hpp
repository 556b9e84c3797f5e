#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/TaskFlowDayState.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

struct WorkspaceEvent;

// A project's event history replayed into the day buckets of a range: for each bucket,
// the day state of every task, and the state after every event (the current snapshot).
// Nothing here copies the history: the buckets hold one state byte per task, the replayed
// snapshot keeps no history of its own, so time is O(n log n + buckets × tasks) and extra
// memory O(buckets × tasks).
//
// A bucket holds what the one before it held, with only the tasks its events reached
// looked at again, so a bucket costs its events and one copy of a byte per task.
//
// A replay continues with events appended to the history when each of them sorts at or
// after the last one replayed; any other change needs a new replay.
class MomentumBucketReplay {
public:
    // What the events of the last continuation can have changed in a model made before
    // it: the rows of these tasks, or with `everyRow` any row (a name, a meeting, the set
    // of tasks).
    struct Reach {
        bool everyRow = false;
        std::unordered_set<WorkItemID> items;
    };

    // Replays the snapshot's whole history (its reduced fields play no part).
    MomentumBucketReplay(const WorkspaceSnapshot& snapshot, MomentumTimeRange range, Instant analysisDate);
    ~MomentumBucketReplay();
    MomentumBucketReplay(const MomentumBucketReplay&) = delete;
    MomentumBucketReplay& operator=(const MomentumBucketReplay&) = delete;

    // Replays the events the snapshot's history holds beyond those replayed so far; false
    // (nothing changed) when the history is not this replay's grown by events that sort
    // after the last one replayed, when the caller must replay afresh.
    bool continueWith(const WorkspaceSnapshot& snapshot);
    // What the last continuation's events reached; nothing before any continuation.
    const Reach& lastReach() const { return reach_; }

    MomentumTimeRange range() const { return range_; }
    Instant analysisDate() const { return analysisDate_; }
    const std::vector<Instant>& bucketDates() const { return bucketDates_; }
    // The state after every event: the last bucket's.
    const WorkspaceSnapshot& current() const;
    // The day state of a task in a bucket; not started for a task the replay never saw.
    TaskFlowDayState state(const WorkItemID& itemID, std::size_t bucket) const { return state(column(itemID), bucket); }
    // The same by the task's column, looked up once for all its buckets.
    std::optional<std::size_t> column(const WorkItemID& itemID) const;
    TaskFlowDayState state(std::optional<std::size_t> column, std::size_t bucket) const {
        if (!column) return TaskFlowDayState::notStarted;
        const auto& states = states_[bucket];
        return *column < states.size() ? states[*column] : TaskFlowDayState::notStarted;
    }
    // How many tasks of a bucket are active (not complete) and of those held back.
    std::size_t activeCount(std::size_t bucket) const { return activeCounts_[bucket]; }
    std::size_t stalledCount(std::size_t bucket) const { return stalledCounts_[bucket]; }
    std::size_t replayedEventCount() const { return replayedCount_; }

private:
    struct SortKey;
    static bool before(const SortKey& lhs, const SortKey& rhs);
    void replayFrom(std::size_t firstBucket, const WorkspaceSnapshot& snapshot, std::vector<SortKey> keys);
    // Records the bucket from `base` (itself, or the bucket before it) and the tasks the
    // events applied since the last record reached.
    void record(std::size_t bucket, std::size_t base);
    void note(const WorkspaceEvent& event);

    class Replayer;
    MomentumTimeRange range_;
    Instant analysisDate_;
    std::vector<Instant> bucketDates_;
    std::unique_ptr<Replayer> replayer_;
    std::unordered_map<WorkItemID, std::size_t> columns_;
    // Bucket-major: the states of a bucket by column; a column past the end of a bucket's
    // states is a task made after it.
    std::vector<std::vector<TaskFlowDayState>> states_;
    // The tasks the events applied since the last record reached (identifiers inside the
    // history being replayed), or every task.
    std::vector<const WorkItemID*> pending_;
    bool pendingEveryTask_ = false;
    Reach reach_;
    std::vector<std::size_t> activeCounts_;
    std::vector<std::size_t> stalledCounts_;
    std::size_t replayedCount_ = 0;
    // The last event replayed, in replay order, and the last of the history in log order.
    std::optional<Instant> lastAt_;
    std::string lastID_;
    // The history's last event when it was replayed: a history whose event at that place
    // differs is another history, not this one grown.
    std::unique_ptr<WorkspaceEvent> lastLogEvent_;
};

}  // namespace dovede
