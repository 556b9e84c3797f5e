/*
 * Times how long it takes to turn a workspace snapshot into what a board shows, as tasks and
 * history grow. `project` fills the snapshot directly from remainders of the task or event number,
 * so equal arguments give equal content in every run. Each benchmark builds its snapshot before
 * the timed loop and only reads it there, so one pass cannot affect the next. Where a projection
 * needs the current time, it gets the same fixed instant that `project` uses as its base, so ages
 * do not depend on the real clock.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/board/ProjectionFactory.hpp"

namespace {

using namespace dovede;

// A project of `taskCount` tasks over a history of `eventCount` events, built directly:
// tasks spread over every status, a blocker on every fifth, people, meetings, assumptions
// and unblocking links, and a history that touches every task in turn.
WorkspaceSnapshot project(int taskCount, int eventCount) {
    WorkspaceSnapshot snapshot;
    const Instant base = Instant::fromReferenceSeconds(801144000);
    const WorkspaceCommandID command("command.bench");
    for (int p = 0; p < 20; ++p) {
        Person person{PersonID("person." + std::to_string(p)), "Person " + std::to_string(p), "", std::nullopt};
        snapshot.people.emplace(person.id, person);
    }
    for (int m = 0; m < 10; ++m) {
        Meeting meeting;
        meeting.id = MeetingID("meeting." + std::to_string(m));
        meeting.title = "Meeting " + std::to_string(m);
        meeting.startsAt = base;
        snapshot.meetings.emplace(meeting.id, meeting);
    }
    const auto taskID = [](int i) { return WorkItemID("work." + std::to_string(i)); };
    for (int i = 0; i < taskCount; ++i) {
        WorkItem item;
        item.id = taskID(i);
        item.title = "Task " + std::to_string(i);
        item.summary = "Summary";
        // The cast is unchecked and relies on 0 to 7 all being statuses; task 13 gets status 5.
        item.status = static_cast<WorkStatus>(i % 8);
        // Ages run from 0 to 499 minutes and then repeat: tasks 3 and 503 share one update time,
        // so the data holds ties.
        item.updatedAt = base.addingSeconds(-60.0 * (i % 500));
        item.affectedPersonIDs = {PersonID("person." + std::to_string(i % 20))};
        if (i % 3 == 0) item.meetingID = MeetingID("meeting." + std::to_string(i % 10));
        // The tasks form one chain: work.5 depends on work.4 and leads to work.6. The two
        // conditions keep the ends from naming a task that does not exist.
        if (i > 0) item.dependencyIDs = {taskID(i - 1)};
        if (i + 1 < taskCount) item.downstreamIDs = {taskID(i + 1)};
        snapshot.workItems.emplace(item.id, item);
        if (i % 5 == 0) {
            Blocker blocker;
            // 5 and 4 share no factor, so blocked tasks 0, 5, 10 and 15 get kinds 0, 1, 2 and 3.
            blocker.kind = static_cast<BlockerKind>(i % 4);
            blocker.reason = i % 10 == 0 ? "Waiting for the vendor" : "";
            blocker.ownerID = PersonID("person." + std::to_string(i % 20));
            blocker.waitingSince = base.addingSeconds(-3600.0 * (i % 100));
            snapshot.blockers.emplace(item.id, blocker);
        }
        // The target exists only if three more tasks follow. With 200 tasks the last link runs
        // from work.151 to work.154; a count of 52 would name a missing work.54.
        if (i % 50 == 1) snapshot.unblockingLinks.emplace(item.id, taskID(i + 3));
    }
    for (int a = 0; a < taskCount / 10; ++a) {
        Assumption assumption;
        assumption.id = AssumptionID("assumption." + std::to_string(a));
        assumption.createdAt = base;
        assumption.linkedWorkItemIDs = {taskID(a * 10), taskID(a * 10 + 1)};
        assumption.state = a % 3 == 0 ? AssumptionState::challenged(ChallengeType::soft) : AssumptionState::operating();
        snapshot.assumptions.emplace(assumption.id, assumption);
    }
    snapshot.eventHistory.reserve(static_cast<std::size_t>(eventCount));
    snapshot.eventHistory.push_back(WorkspaceEvent::WorkspaceLoaded{WorkspaceEventID("event.0"), command, base, {}, {}, {}});
    for (int e = 1; e < eventCount; ++e) {
        const WorkspaceEventID id("event." + std::to_string(e));
        // From event 1 on, times rise by one second towards the base: with 5,000 events, from
        // 4,999 seconds before it to 1 second before it.
        const Instant at = base.addingSeconds(-static_cast<double>(eventCount - e));
        // When the task count is a multiple of 5, as in all the runs below, a task meets one kind
        // of event only. With 2,000 tasks, work.5 is named by events 5, 2005, 4005 and so on, all
        // of them moves.
        const int i = e % taskCount;
        switch (e % 5) {
            case 0: snapshot.eventHistory.push_back(WorkspaceEvent::ItemMoved{id, command, at, taskID(i), WorkStatus::inMotion}); break;
            case 1: snapshot.eventHistory.push_back(WorkspaceEvent::WorkItemTextUpdated{id, command, at, taskID(i), "Title", "Summary"}); break;
            case 2: snapshot.eventHistory.push_back(WorkspaceEvent::BlockerCleared{id, command, at, taskID(i)}); break;
            case 3:
                // The remainder keeps the identifier among the assumptions made above: with 2,000
                // tasks there are 200, so event 203 comments on assumption.3. The lower bound of 1
                // avoids dividing by zero below 10 tasks.
                snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionCommented{
                    id, command, at, AssumptionID("assumption." + std::to_string(i % std::max(1, taskCount / 10))),
                    ThreadEntryID("thread." + std::to_string(e)), std::nullopt, "Comment"});
                break;
            default:
                snapshot.eventHistory.push_back(WorkspaceEvent::PersonUpserted{
                    id, command, at, Person{PersonID("person.1"), "Person 1", "", std::nullopt}});
        }
    }
    return snapshot;
}

void BM_BoardColumns(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = project(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Instant now = Instant::fromReferenceSeconds(801144000);
    for (auto _ : state) benchmark::DoNotOptimize(ProjectionFactory::boardColumns(snapshot, now));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Tasks and events each grow tenfold on their own, which shows which of the two drives the time.
BENCHMARK(BM_BoardColumns)
    ->ArgNames({"tasks", "events"})
    ->Args({200, 5'000})
    ->Args({200, 50'000})
    ->Args({2'000, 5'000})
    ->Args({2'000, 50'000})
    ->Unit(benchmark::kMillisecond);

void BM_FocusGroups(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = project(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Instant now = Instant::fromReferenceSeconds(801144000);
    for (auto _ : state) benchmark::DoNotOptimize(ProjectionFactory::focusGroups(snapshot, now));
}
BENCHMARK(BM_FocusGroups)->ArgNames({"tasks", "events"})->Args({2'000, 50'000})->Unit(benchmark::kMillisecond);

// The index alone, which a caller may keep for as long as its snapshot stays the same.
void BM_TaskEventIndex(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = project(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // The index is a temporary, so each pass times its destruction as well as its building.
    for (auto _ : state) benchmark::DoNotOptimize(TaskEventIndex(snapshot));
}
BENCHMARK(BM_TaskEventIndex)->ArgNames({"tasks", "events"})->Args({2'000, 50'000})->Unit(benchmark::kMillisecond);

// One card the plain way, walking the whole history, for comparison.
void BM_SingleCardScanningHistory(benchmark::State& state) {
    const WorkspaceSnapshot snapshot = project(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const Instant now = Instant::fromReferenceSeconds(801144000);
    // Task 5 is a multiple of 5, so this card has a blocker, one without a reason. `at` throws if
    // the snapshot has fewer than six tasks.
    const WorkItem& item = snapshot.workItems.at(WorkItemID("work.5"));
    for (auto _ : state) benchmark::DoNotOptimize(ProjectionFactory::cardProjection(item, snapshot, now));
}
// This is the time of one card in microseconds; multiply by the 2,000 tasks before setting it
// against the board's milliseconds.
BENCHMARK(BM_SingleCardScanningHistory)->ArgNames({"tasks", "events"})->Args({2'000, 50'000})->Unit(benchmark::kMicrosecond);

}  // namespace
