// The Vizaduze analytics of one project: the whole model for 7 days and for 1 month over
// histories of 1k, 10k and 100k events (a task per ten events), cold and after one
// appended event through the store's cache; and the local blocker rows of 1,000 blocked
// tasks beside 1,000 meetings.
#include <benchmark/benchmark.h>

#include <string>

#include "MomentumBenchProject.hpp"
#include "ProcessMemory.hpp"
#include "SmokeRun.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/momentum/MomentumAnalyticsCache.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede::bench {
namespace {

namespace F = MomentumAnalyticsProjectionFactory;

const TimeZone utc = TimeZone::utc();
// The one clock of these benchmarks: waits, meeting starts and appended events are offsets from
// it, so the input is the same on each run.
const Instant now = Instant::fromUnixSeconds(std::int64_t{1'780'000'000});

// Only 7 selects the week; any other first argument, such as the 30 registered below, means one
// month.
MomentumTimeRange rangeOf(const benchmark::State& state) {
    return state.range(0) == 7 ? MomentumTimeRange::sevenDays : MomentumTimeRange::oneMonth;
}

void BM_Analytics(benchmark::State& state) {
    const auto snapshot = momentumProject(state.range(1));
    const auto range = rangeOf(state);
    // Read once the history is built, so the snapshot's own memory is in the baseline. The peak is
    // reset before the loop, or the high mark of building the history could pass for the cost of
    // the analytics.
    const double before = statusMiB("VmRSS");
    resetPeak();
    for (auto _ : state) {
        auto model = F::analytics(snapshot, range, now, utc, PersonID("person-0"));
        benchmark::DoNotOptimize(model);
    }
    state.counters["peak_above_MiB"] = statusMiB("VmHWM") - before;
    state.counters["tasks"] = static_cast<double>(snapshot.workItems.size());
}

void BM_AnalyticsAppendedEvent(benchmark::State& state) {
    auto snapshot = momentumProject(state.range(1));
    const auto range = rangeOf(state);
    MomentumAnalyticsCache cache;
    std::uint64_t revision = 1;
    // Fills the cache at revision 1 outside the timed loop, so the first timed call already meets
    // a cache that has seen the history.
    cache.analytics(snapshot, revision, range, now, utc, PersonID("person-0"));
    std::int64_t appended = 0;
    for (auto _ : state) {
        // Appending is kept off the clock. The braces below evaluate left to right, so the
        // increment in the first ID holds for the fields after it: the first pass moves task-1 to
        // waiting at now plus one second, the second moves task-2 to inMotion.
        state.PauseTiming();
        // One more event, a second after the last: the store's snapshot grows by it.
        WorkspaceReducer::reduce(snapshot, WorkspaceEvent::ItemMoved{
                                               WorkspaceEventID("appended-" + std::to_string(++appended)),
                                               WorkspaceCommandID("appended-" + std::to_string(appended)),
                                               now.addingSeconds(static_cast<double>(appended)),
                                               WorkItemID("task-" + std::to_string(appended % 100)),
                                               appended % 2 ? WorkStatus::waiting : WorkStatus::inMotion});
        // Must rise with each change of the snapshot, since the cache is handed the number beside
        // it; the first timed call passes 2.
        ++revision;
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.analytics(snapshot, revision, range, now, utc, PersonID("person-0")));
    }
    // Read from the same cache after the loop, so the untimed filling call is part of its history
    // too.
    state.counters["full_replays"] = static_cast<double>(cache.fullReplayCount());
}

void BM_LocalBlockerRows(benchmark::State& state) {
    const auto tasks = state.range(0);
    WorkspaceSnapshot snapshot;
    for (std::int64_t index = 0; index < tasks; ++index) {
        WorkItem item;
        item.id = WorkItemID("task-" + std::to_string(index));
        item.title = "Task " + std::to_string(index);
        item.status = WorkStatus::inMotion;
        item.updatedAt = now;
        // The tasks form a ring: with 1,000 of them, task-0 leads to task-1 and task-999 back to
        // task-0.
        item.downstreamIDs = {WorkItemID("task-" + std::to_string((index + 1) % tasks))};
        snapshot.workItems.emplace(item.id, item);
        // Filed under the task's own ID. Kinds take turns by fours, owners by twenties, so
        // person-0, for whom the rows are asked, owns 50 of 1,000 blockers; waits run from 0 to 11
        // days.
        Blocker blocker;
        blocker.kind = static_cast<BlockerKind>(index % 4);
        blocker.ownerID = PersonID("person-" + std::to_string(index % 20));
        blocker.waitingSince = now.addingSeconds(-86'400.0 * static_cast<double>(index % 12));
        snapshot.blockers.emplace(item.id, blocker);
        Meeting meeting;
        meeting.id = MeetingID("meeting-" + std::to_string(index));
        meeting.title = "Meeting " + std::to_string(index);
        meeting.effect = MeetingMomentumEffect::resolvingBlocker;
        meeting.startsAt = now.addingSeconds(3600.0 * static_cast<double>(index % 48));
        // As 7 and 1,000 share no factor, 1,000 meetings reach each task exactly once, in
        // scattered order: meeting-143 goes with task-1.
        meeting.relatedItemIDs = {WorkItemID("task-" + std::to_string((index * 7) % tasks))};
        snapshot.meetings.emplace(meeting.id, meeting);
    }
    for (auto _ : state) {
        auto local = F::localMomentum(snapshot, now, utc, PersonID("person-0"));
        benchmark::DoNotOptimize(local);
    }
}

// The order of the pair matters: the benchmarks read the time range as argument 0 and the event
// count as argument 1.
void analyticsSizes(benchmark::internal::Benchmark* bench) {
    for (const std::int64_t range : {7, 30}) {
        for (const std::int64_t events : {1'000, 10'000, 100'000}) bench->Args({range, sized(events, 200)});
    }
}

// Each repetition is reported beside the aggregates, so a single slow run stays visible.
BENCHMARK(BM_Analytics)->Apply(analyticsSizes)->Unit(benchmark::kMillisecond)->Repetitions(counted(5))
    ->ReportAggregatesOnly(false);
BENCHMARK(BM_AnalyticsAppendedEvent)->Apply(analyticsSizes)->Unit(benchmark::kMillisecond)
    ->Repetitions(counted(5));
BENCHMARK(BM_LocalBlockerRows)->Arg(sized(1'000, 50))->Unit(benchmark::kMillisecond)->Repetitions(counted(5));

}  // namespace
}  // namespace dovede::bench
