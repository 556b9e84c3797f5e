/*
 * Answers a momentum reading from one kept entry per range, doing no more work than the change
 * since the last reading asks for. A full match returns the kept model; otherwise the replay is
 * settled first (reused, continued or started afresh) and the model is then patched or rebuilt
 * from it. The returned reference points into the cache, so a later call for the same range, or
 * clear, may change what it shows.
 */
#include "core/projections/momentum/MomentumAnalyticsCache.hpp"

#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"

namespace dovede {

namespace {

// Rounds down on both sides of the epoch, so the minute around zero is no longer than the others:
// -1 microsecond gives -((1 + 59999999) / 60000000) = -1, where plain division would give 0.
std::int64_t momentumMinuteOf(Instant now) {
    const std::int64_t perMinute = 60 * Instant::microsecondsPerSecond;
    const std::int64_t micros = now.microsecondsSinceEpoch;
    return micros >= 0 ? micros / perMinute : -((-micros + perMinute - 1) / perMinute);
}

}  // namespace

const MomentumAnalyticsProjection& MomentumAnalyticsCache::analytics(const WorkspaceSnapshot& snapshot,
                                                                     std::uint64_t snapshotRevision,
                                                                     MomentumTimeRange range, Instant now,
                                                                     const TimeZone& zone,
                                                                     const std::optional<PersonID>& viewer) {
    Entry& entry = entries_[range == MomentumTimeRange::sevenDays ? 0 : 1];
    const std::int64_t minute = momentumMinuteOf(now);
    const bool sameMinute = entry.replay && entry.minute == minute;
    if (sameMinute && entry.model && entry.revision == snapshotRevision && entry.viewer == viewer &&
        entry.zone == zone) {
        return *entry.model;
    }
    // With the same revision but another viewer or zone, the replay is kept and only the model is
    // built again.
    const bool unchanged = sameMinute && entry.revision == snapshotRevision;
    const bool continued = sameMinute && !unchanged && entry.replay->continueWith(snapshot);
    if (!unchanged && !continued) {
        entry.replay = std::make_unique<MomentumBucketReplay>(snapshot, range, now);
        entry.minute = minute;
        ++fullReplays_;
    }
    // A continued replay changes only the rows its new events reach, for the same viewer
    // and zone; anything else builds the model again from the replay.
    if (continued && entry.model && entry.viewer == viewer && entry.zone == zone) {
        MomentumAnalyticsProjectionFactory::continueAnalytics(*entry.model, *entry.replay, zone, viewer);
    } else {
        entry.model = MomentumAnalyticsProjectionFactory::analytics(*entry.replay, zone, viewer);
    }
    entry.revision = snapshotRevision;
    entry.viewer = viewer;
    entry.zone = zone;
    return *entry.model;
}

void MomentumAnalyticsCache::clear() {
    for (auto& entry : entries_) entry = Entry{};
}

}  // namespace dovede
