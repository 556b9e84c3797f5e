#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/MomentumAnalyticsProjection.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/momentum/MomentumBucketReplay.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/time/TimeZone.hpp"

namespace dovede {

// The analytics of the open project, kept by (snapshot revision, range, minute of now,
// viewer, time zone): a read with nothing changed recomputes nothing. Within one minute
// the first reading of now is the analysis date, so a later read in that minute answers
// the same buckets. A history grown by events that sort after the last one replayed
// continues the kept replay, and the kept model gets new rows only for the tasks those
// events reached; anything else replays afresh.
class MomentumAnalyticsCache {
public:
    const MomentumAnalyticsProjection& analytics(const WorkspaceSnapshot& snapshot, std::uint64_t snapshotRevision,
                                                 MomentumTimeRange range, Instant now, const TimeZone& zone,
                                                 const std::optional<PersonID>& viewer);
    // Forgets everything (another project, another account).
    void clear();
    // How many replays started from the empty snapshot, for tests and benchmarks.
    std::uint64_t fullReplayCount() const { return fullReplays_; }

private:
    struct Entry {
        std::unique_ptr<MomentumBucketReplay> replay;
        std::uint64_t revision = 0;
        std::int64_t minute = 0;
        std::optional<PersonID> viewer;
        std::optional<TimeZone> zone;
        std::optional<MomentumAnalyticsProjection> model;
    };
    std::array<Entry, 2> entries_;
    std::uint64_t fullReplays_ = 0;
};

}  // namespace dovede
