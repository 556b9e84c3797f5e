/*
 * Replays a workspace's events in time order through the reducer and keeps, for each bucket date
 * of a range, the day state of the tasks and the counts of active and stalled ones. Each task gets
 * a column shared by all buckets, and a bucket starts from the one before it, so only tasks
 * touched in between are worked out again unless an event may reach them all. A finished replay
 * can be continued with events added to the end of the log. If they do not fit after those already
 * replayed, the continuation is refused and a new replay has to be made.
 */
#include "core/projections/momentum/MomentumBucketReplay.hpp"

#include <algorithm>
#include <type_traits>

#include "core/models/availability/WorkspaceAnalysisDate.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede {

namespace {

template <typename Kind, typename... Kinds>
constexpr bool momentumKindIsOneOf = (std::is_same_v<Kind, Kinds> || ...);

// How far an event's change reaches into the analytics.
enum class MomentumEventReach {
    // The task it names, if any: that task's record, blocker or attachments.
    namedTask,
    // No task's day state, but any row's words: a person's name or a meeting.
    everyRow,
    // Any task: the set of tasks itself, or references between them.
    everyTask,
};

// The reach of an event, with the task it names handed to `onTask`. A kind not listed
// here reaches every task, so a new kind is never missed, only replayed in full.
template <typename OnTask>
MomentumEventReach momentumReachOf(const WorkspaceEvent& event, OnTask&& onTask) {
    using E = WorkspaceEvent;
    return std::visit(
        [&](const auto& payload) {
            using Kind = std::decay_t<decltype(payload)>;
            // The new task's identifier sits inside the item here, not in an `itemID` field as in
            // the kinds below, hence the separate branch.
            if constexpr (std::is_same_v<Kind, E::WorkItemCreated>) {
                onTask(payload.item.id);
                return MomentumEventReach::namedTask;
            } else if constexpr (momentumKindIsOneOf<Kind, E::AgentTaskUpdated, E::WorkItemTextUpdated,
                                                     E::WorkItemDetailsUpdated, E::ItemMoved, E::BlockerUpdated,
                                                     E::BlockerCleared, E::UnblockingTaskLinked, E::DecisionRequested,
                                                     E::AffectedPeopleAssigned, E::MeetingLinked, E::MeetingUnlinked,
                                                     E::SuggestedRecoveryUpdated, E::AttachmentAdded,
                                                     E::AttachmentRemoved, E::AttachmentStoragePromoted>) {
                onTask(payload.itemID);
                return MomentumEventReach::namedTask;
            } else if constexpr (momentumKindIsOneOf<Kind, E::WorkItemClaimed, E::WorkItemReleased,
                                                     E::AssumptionCreated, E::AssumptionChallenged,
                                                     E::AssumptionCommented, E::AssumptionEscalated,
                                                     E::AssumptionResolved, E::AssumptionExpired>) {
                // Nothing a row reads; the assumptions are counted afresh for every model.
                return MomentumEventReach::namedTask;
            } else if constexpr (momentumKindIsOneOf<Kind, E::PersonUpserted, E::MeetingUpserted>) {
                // The day states stay valid, so `note` marks nothing for these kinds; only
                // `continueWith` reports that all rows need building again.
                return MomentumEventReach::everyRow;
            } else {
                return MomentumEventReach::everyTask;
            }
        },
        event.value);
}

}  // namespace

// The reducer's fold, kept without a history of its own.
class MomentumBucketReplay::Replayer {
public:
    // Starting from the empty workspace means the state comes from the events alone.
    Replayer() : fold(WorkspaceSnapshot::empty(), false) {}
    WorkspaceReducer::Replayer fold;
};

// The identifier is only pointed to, inside the event in the history, so a key is usable only
// while that history is unchanged.
struct MomentumBucketReplay::SortKey {
    Instant at;
    const IdentifierText* id = nullptr;
    std::size_t index = 0;
};

// The log index settles equal times and identifiers, so no two keys tie and a sort that is not
// stable still gives one fixed order.
bool MomentumBucketReplay::before(const SortKey& lhs, const SortKey& rhs) {
    if (lhs.at != rhs.at) return lhs.at < rhs.at;
    if (*lhs.id != *rhs.id) return *lhs.id < *rhs.id;
    return lhs.index < rhs.index;
}

// The vectors are sized from `bucketDates_`, which must therefore be declared before them, since
// members are initialised in order of declaration.
MomentumBucketReplay::MomentumBucketReplay(const WorkspaceSnapshot& snapshot, MomentumTimeRange range,
                                           Instant analysisDate)
    : range_(range),
      analysisDate_(analysisDate),
      bucketDates_(WorkspaceAnalysisDate::bucketDates(analysisDate, range)),
      replayer_(std::make_unique<Replayer>()),
      states_(bucketDates_.size()),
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

// Empty for a task that no bucket has recorded, such as one created and removed again between two
// bucket dates.
std::optional<std::size_t> MomentumBucketReplay::column(const WorkItemID& itemID) const {
    const auto found = columns_.find(itemID);
    if (found == columns_.end()) return std::nullopt;
    return found->second;
}

// Returns false, before anything is replayed, when the history cannot be taken as a continuation.
// True with an empty reach means there was nothing new.
bool MomentumBucketReplay::continueWith(const WorkspaceSnapshot& snapshot) {
    reach_ = Reach{};
    const auto& history = snapshot.eventHistory;
    if (history.size() < replayedCount_) return false;
    // The last replayed event must still stand at its old place in the log. Only that one is
    // compared, so the caller has to hand over a history that extends the replayed one.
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
        // The keys are sorted, so checking the first covers the rest. If the last replayed event
        // was at 10:00 with identifier "b", a new one at 10:00 with "a" is refused and one with
        // "c" is accepted.
        const auto& first = keys.front();
        if (first.at < *lastAt_ || (first.at == *lastAt_ && *first.id < lastID_)) return false;
    }
    for (const auto& key : keys) {
        const auto reach = momentumReachOf(history[key.index],
                                           [&](const WorkItemID& itemID) { reach_.items.insert(itemID); });
        if (reach != MomentumEventReach::namedTask) reach_.everyRow = true;
    }
    // The buckets that end before the first new event keep what they hold.
    std::size_t firstBucket = 0;
    while (firstBucket + 1 < bucketDates_.size() && bucketDates_[firstBucket] < keys.front().at) ++firstBucket;
    // With bucket dates on days 1 to 7, a first new event after day 5's date and no later than day
    // 6's starts the replay at index 5, and the five buckets before it are left alone.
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
        // The cursor runs on across the buckets, so each event is applied once. An event exactly
        // at a bucket's date belongs to that bucket.
        while (cursor < keys.size() && (last || keys[cursor].at <= bucketDates_[bucket])) {
            const auto& event = snapshot.eventHistory[keys[cursor].index];
            replayer_->fold.apply(event);
            note(event);
            lastAt_ = keys[cursor].at;
            lastID_ = *keys[cursor].id;
            ++cursor;
        }
        // The first bucket replayed holds every event before the new ones already.
        record(bucket, bucket == firstBucket ? bucket : bucket - 1);
    }
    replayedCount_ = snapshot.eventHistory.size();
    // This is the last event in log order, which need not be the latest in time; `lastAt_` and
    // `lastID_` hold the latter. It is copied because the snapshot may be gone by the next
    // continuation.
    if (replayedCount_ > 0) lastLogEvent_ = std::make_unique<WorkspaceEvent>(snapshot.eventHistory.back());
}

// Once an event may reach every task, single identifiers no longer matter until the next bucket is
// recorded. The pointers gathered here lead into the events themselves and are dropped by `record`
// within the same replay.
void MomentumBucketReplay::note(const WorkspaceEvent& event) {
    if (pendingEveryTask_) return;
    const auto reach = momentumReachOf(event, [&](const WorkItemID& itemID) { pending_.push_back(&itemID); });
    if (reach == MomentumEventReach::everyTask) {
        pendingEveryTask_ = true;
        pending_.clear();
    }
}

void MomentumBucketReplay::record(std::size_t bucket, std::size_t base) {
    auto& states = states_[bucket];
    std::size_t active = activeCounts_[base];
    std::size_t stalled = stalledCounts_[base];
    if (base != bucket) states = states_[base];
    const auto& snapshot = current();
    // A stalled task counts as active too, and the other states count as neither. The totals are
    // unsigned, so only a state counted before may be taken off.
    const auto count = [&](TaskFlowDayState state, bool adding) {
        if (state != TaskFlowDayState::moving && state != TaskFlowDayState::stalled) return;
        if (adding) {
            ++active;
            if (state == TaskFlowDayState::stalled) ++stalled;
        } else {
            --active;
            if (state == TaskFlowDayState::stalled) --stalled;
        }
    };
    if (pendingEveryTask_) {
        // Columns are never given back: a task that is gone keeps its column and stays at not
        // started.
        states.assign(columns_.size(), TaskFlowDayState::notStarted);
        active = 0;
        stalled = 0;
        for (const auto& [id, item] : snapshot.workItems) {
            // A new task takes the next free column: with three columns in use it gets index 3,
            // and the states grow to four to match.
            const auto [found, added] = columns_.try_emplace(id, columns_.size());
            if (added) states.push_back(TaskFlowDayState::notStarted);
            const auto state = MomentumAnalyticsProjectionFactory::dayState(item, snapshot);
            states[found->second] = state;
            count(state, true);
        }
    } else {
        for (const WorkItemID* itemID : pending_) {
            const auto item = snapshot.workItems.find(*itemID);
            auto found = columns_.find(*itemID);
            if (found == columns_.end()) {
                // A task never seen and not there now stays without a column.
                if (item == snapshot.workItems.end()) continue;
                found = columns_.emplace(*itemID, columns_.size()).first;
            }
            // The bucket may have been recorded before later tasks got their columns. The added
            // places are not started, which counts as nothing, so taking the old state off below
            // is harmless.
            if (states.size() <= found->second) states.resize(found->second + 1, TaskFlowDayState::notStarted);
            const auto state = item == snapshot.workItems.end()
                                   ? TaskFlowDayState::notStarted
                                   : MomentumAnalyticsProjectionFactory::dayState(item->second, snapshot);
            // The old state is taken off before the new one is added, so a task noted twice in one
            // bucket is still counted once: the second round removes exactly what the first added.
            count(states[found->second], false);
            count(state, true);
            states[found->second] = state;
        }
    }
    pending_.clear();
    pendingEveryTask_ = false;
    activeCounts_[bucket] = active;
    stalledCounts_[bucket] = stalled;
}

}  // namespace dovede
