// The analytics kept between reads: an unchanged read recomputes nothing, an appended
// event continues the replay and equals a fresh one, an earlier event replays afresh.
#include <gtest/gtest.h>

#include <functional>

#include "core/projections/momentum/MomentumAnalyticsCache.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "support/MomentumHistoryBuilder.hpp"

namespace dovede {
namespace momentum_analytics_cache_tests {

namespace F = MomentumAnalyticsProjectionFactory;
using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;

const TimeZone utc = TimeZone::utc();
const Instant now = day(10);

MomentumHistoryBuilder project() {
    MomentumHistoryBuilder history;
    history.person("ana", "Ana", day(0));
    history.create("a", day(3)).create("b", day(4)).create("c", day(6));
    history.block("a", day(5), BlockerKind::review, "ana", day(5));
    history.move("b", day(7), WorkStatus::complete);
    return history;
}

TEST(MomentumAnalyticsCacheTest, AppendedEventsContinueTheReplayAndMatchAFreshOne) {
    auto history = project();
    MomentumAnalyticsCache cache;
    std::uint64_t revision = 1;
    for (const auto range : {MomentumTimeRange::sevenDays, MomentumTimeRange::oneMonth}) {
        cache.analytics(history.snapshot(), revision, range, now, utc, std::nullopt);
    }
    EXPECT_EQ(cache.fullReplayCount(), 2u);
    // Unchanged: the same model, nothing replayed.
    cache.analytics(history.snapshot(), revision, MomentumTimeRange::sevenDays, now.addingSeconds(20), utc, std::nullopt);
    EXPECT_EQ(cache.fullReplayCount(), 2u);

    // Events after the last one replayed, into the middle bucket and after now.
    const std::vector<std::function<void(MomentumHistoryBuilder&)>> appends{
        [](MomentumHistoryBuilder& h) { h.clear("a", day(8)); },
        [](MomentumHistoryBuilder& h) { h.create("d", day(9)).block("d", day(9, 13), BlockerKind::decision); },
        [](MomentumHistoryBuilder& h) { h.move("c", day(11), WorkStatus::waiting); },
    };
    for (const auto& append : appends) {
        append(history);
        const auto snapshot = history.snapshot();
        ++revision;
        for (const auto range : {MomentumTimeRange::sevenDays, MomentumTimeRange::oneMonth}) {
            const auto& cached = cache.analytics(snapshot, revision, range, now, utc, PersonID("ana"));
            EXPECT_EQ(cached, F::analytics(snapshot, range, now, utc, PersonID("ana")));
        }
    }
    EXPECT_EQ(cache.fullReplayCount(), 2u);

    // An event dated before the last one replayed cannot be continued.
    history.move("c", day(2), WorkStatus::blocked);
    const auto snapshot = history.snapshot();
    const auto& replayed = cache.analytics(snapshot, ++revision, MomentumTimeRange::sevenDays, now, utc, std::nullopt);
    EXPECT_EQ(cache.fullReplayCount(), 3u);
    EXPECT_EQ(replayed, F::analytics(snapshot, MomentumTimeRange::sevenDays, now, utc, std::nullopt));

    // Another minute moves the buckets: a fresh replay.
    cache.analytics(snapshot, revision, MomentumTimeRange::sevenDays, now.addingSeconds(60), utc, std::nullopt);
    EXPECT_EQ(cache.fullReplayCount(), 4u);
}

TEST(MomentumAnalyticsCacheTest, AnotherHistoryOfTheSameLengthIsNotContinued) {
    auto first = project();
    MomentumAnalyticsCache cache;
    cache.analytics(first.snapshot(), 1, MomentumTimeRange::sevenDays, now, utc, std::nullopt);
    // As many events, the first five the same, the last another.
    auto other = project();
    auto events = other.events();
    MomentumHistoryBuilder same;
    for (std::size_t index = 0; index + 1 < events.size(); ++index) same.push(events[index]);
    same.push(WorkspaceEvent::ItemMoved{events.back().id(), events.back().commandID(), day(7), WorkItemID("c"),
                                        WorkStatus::waiting});
    other = same;
    const auto snapshot = other.snapshot();
    EXPECT_EQ(cache.analytics(snapshot, 2, MomentumTimeRange::sevenDays, now, utc, std::nullopt),
              F::analytics(snapshot, MomentumTimeRange::sevenDays, now, utc, std::nullopt));
}

}  // namespace momentum_analytics_cache_tests
}  // namespace dovede
