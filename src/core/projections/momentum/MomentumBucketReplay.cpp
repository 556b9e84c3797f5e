#include "core/projections/momentum/MomentumBucketReplay.hpp"

#include <algorithm>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {

// The reducer's fold, kept without a history of its own.
class MomentumBucketReplay::Replayer {
public:
    Replayer() : fold(WorkspaceSnapshot::empty(), false) {}
    WorkspaceReducer::Replayer fold;
};

struct MomentumBucketReplay::SortKey {
    Instant at;
    const std::string* id = nullptr;
    std::size_t index = 0;
};

bool MomentumBucketReplay::before(const SortKey& lhs, const SortKey& rhs) {
    if (lhs.at != rhs.at) return lhs.at < rhs.at;
    if (*lhs.id != *rhs.id) return *lhs.id < *rhs.id;
    return lhs.index < rhs.index;
}

MomentumBucketReplay::MomentumBucketReplay(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                           Instant analysisDate)
    : range_(range),
      analysisDate_(analysisDate),
      bucketDates_(WorkspaceAnalysisDate::bucketDates(analysisDate, range)),
      replayer_(std::make_unique<Replayer>()),
      activeCounts_(bucketDates_.size(), 0),
      stalledCounts_(bucketDates_.size(), 0) {
    std::vector<SortKey> keys;
    keys.reserve(snapshot.eventHistory.size());
    for (std::size_t index = 0; index < snapshot.eventHistory.size(); ++index) {
        const auto& event = snapshot.eventHistory[index];
        keys.push_back(SortKey{event.occurredAt(), &event.id().rawValue, index});
    }
    std::ranges::sort(keys, before);
    replayFrom(0, snapshot, std::move(keys));
}

MomentumBucketReplay::~MomentumBucketReplay() = default;

const WorkspaceSnapshot& MomentumBucketReplay::current() const { return replayer_->fold.snapshot(); }

std::optional<std::size_t> MomentumBucketReplay::column(const WorkItemID& itemID) const {
    const auto found = columns_.find(itemID);
    if (found == columns_.end()) return std::nullopt;
    return found->second;
}

bool MomentumBucketReplay::continueWith(const WorkspaceSnapshot& snapshot) {
    const auto& history = snapshot.eventHistory;
    if (history.size() < replayedCount_) return false;
    if (replayedCount_ > 0 && !(lastLogEvent_ && history[replayedCount_ - 1] == *lastLogEvent_)) return false;
    if (history.size() == replayedCount_) return true;
    std::vector<SortKey> keys;
    keys.reserve(history.size() - replayedCount_);
    for (std::size_t index = replayedCount_; index < history.size(); ++index) {
        keys.push_back(SortKey{history[index].occurredAt(), &history[index].id().rawValue, index});
    }
    std::ranges::sort(keys, before);
    // Equal time and identifier keep their log order, so an equal key still comes after.
    if (lastAt_) {
        const auto& first = keys.front();
        if (first.at < *lastAt_ || (first.at == *lastAt_ && *first.id < lastID_)) return false;
    }
    // The buckets that end before the first new event keep what they hold.
    std::size_t firstBucket = 0;
    while (firstBucket + 1 < bucketDates_.size() && bucketDates_[firstBucket] < keys.front().at) ++firstBucket;
    replayFrom(firstBucket, snapshot, std::move(keys));
    return true;
}

void MomentumBucketReplay::replayFrom(std::size_t firstBucket, const WorkspaceSnapshot& snapshot,
                                      std::vector<SortKey> keys) {
    std::size_t cursor = 0;
    for (std::size_t bucket = firstBucket; bucket < bucketDates_.size(); ++bucket) {
        // Every bucket but the last ends at its own date; the last takes in every event,
        // those after the analysis date included.
        const bool last = bucket + 1 == bucketDates_.size();
        while (cursor < keys.size() && (last || keys[cursor].at <= bucketDates_[bucket])) {
            replayer_->fold.apply(snapshot.eventHistory[keys[cursor].index]);
            lastAt_ = keys[cursor].at;
            lastID_ = *keys[cursor].id;
            ++cursor;
        }
        record(bucket);
    }
    replayedCount_ = snapshot.eventHistory.size();
    if (replayedCount_ > 0) lastLogEvent_ = std::make_unique<WorkspaceEvent>(snapshot.eventHistory.back());
}

void MomentumBucketReplay::record(std::size_t bucket) {
    const std::size_t buckets = bucketDates_.size();
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        states_[column * buckets + bucket] = TaskFlowDayState::notStarted;
    }
    std::size_t active = 0;
    std::size_t stalled = 0;
    const auto& snapshot = current();
    for (const auto& [id, item] : snapshot.workItems) {
        auto [found, added] = columns_.try_emplace(id, columns_.size());
        if (added) states_.resize(states_.size() + buckets, TaskFlowDayState::notStarted);
        const auto state = MomentumAnalyticsProjectionFactory::dayState(item, snapshot);
        states_[found->second * buckets + bucket] = state;
        if (state == TaskFlowDayState::moving || state == TaskFlowDayState::stalled) ++active;
        if (state == TaskFlowDayState::stalled) ++stalled;
    }
    activeCounts_[bucket] = active;
    stalledCounts_[bucket] = stalled;
}

}  // namespace dovede
