/*
 * Times the heads-up list, the assumption cards, the recently decided list and the event index
 * they are set beside, all on one large snapshot held in memory. The snapshot is built by plain
 * loops with modulo arithmetic and no randomness, so the contents are the same in each run. Every
 * benchmark fetches it through `project()` before its loop starts, which keeps the building out of
 * the measured time. The list and the cards each have a rescanning twin called with the same
 * arguments, so the gap within a pair is the price of walking the history again.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpDecidedProjectionFactory.hpp"
#include "core/projections/assumptions/HeadsUpEventIndex.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"

namespace {

using namespace dovede;

const PersonID viewer("person.0");
// The fixture's times are offsets from this fixed instant, and the projections receive it too, so
// results do not drift with the wall clock.
const Instant analysisBase = Instant::fromReferenceSeconds(801144000);

// A busy project, built directly: 3,000 tasks, 2,000 blockers owned by the viewer with
// unblocking links into them, 1,000 assumptions (every one tagging the viewer; 100 of the
// viewer's own challenged hard) and a history of 50,000 events that creates, challenges,
// comments and resolves assumptions, updates and clears blockers and moves tasks.
WorkspaceSnapshot busyProject() {
    constexpr int taskCount = 3000;
    constexpr int blockerCount = 2000;
    constexpr int assumptionCount = 1000;
    constexpr int eventCount = 50000;
    WorkspaceSnapshot snapshot;
    const WorkspaceCommandID command("command.bench");
    // Owners, creators and challengers below are drawn from person.0 to person.19, so each id
    // names someone in this table. A smaller count here would leave some of them dangling.
    for (int p = 0; p < 20; ++p) {
        Person person{PersonID("person." + std::to_string(p)), "Person " + std::to_string(p), "", std::nullopt};
        snapshot.people.emplace(person.id, person);
    }
    const auto taskID = [](int i) { return WorkItemID("work." + std::to_string(i)); };
    const auto assumptionID = [](int a) { return AssumptionID("assumption." + std::to_string(a)); };
    for (int i = 0; i < taskCount; ++i) {
        WorkItem item;
        item.id = taskID(i);
        item.title = "Task " + std::to_string(i);
        item.status = i % 4 == 0 ? WorkStatus::complete : WorkStatus::inMotion;
        item.updatedAt = analysisBase.addingSeconds(-60.0 * (i % 500));
        // The tasks form one chain, each pointing at the next; the last has nothing downstream.
        if (i + 1 < taskCount) item.downstreamIDs = {taskID(i + 1)};
        snapshot.workItems.emplace(item.id, item);
    }
    for (int i = 0; i < blockerCount; ++i) {
        Blocker blocker;
        blocker.kind = static_cast<BlockerKind>(i % 4);
        blocker.reason = i % 2 == 0 ? "Waiting for the vendor" : "";
        blocker.ownerID = viewer;
        blocker.waitingSince = analysisBase.addingSeconds(-3600.0 * (i % 100));
        snapshot.blockers.emplace(taskID(i), blocker);
        // An unblocking task for every blocked one, from the tasks without blockers.
        snapshot.unblockingLinks.emplace(taskID(blockerCount + i % (taskCount - blockerCount)), taskID(i));
    }
    for (int a = 0; a < assumptionCount; ++a) {
        Assumption assumption;
        assumption.id = assumptionID(a);
        assumption.title = "Assumption " + std::to_string(a);
        assumption.createdAt = analysisBase.addingSeconds(-86400.0 * (a % 30));
        // The remainder is shifted by one so that no assumption from 100 on is created by the
        // viewer: 114 gives 114 % 19 = 0, hence person.1.
        assumption.createdBy = a < 100 ? viewer : PersonID("person." + std::to_string(1 + a % 19));
        // No two assumptions share a task: number 999 links work.2997 and work.2998, still below
        // taskCount, so the modulo does not wrap at these sizes.
        assumption.linkedWorkItemIDs = {taskID((a * 3) % taskCount), taskID((a * 3 + 1) % taskCount)};
        assumption.affectedPersonIDs = {viewer, PersonID("person." + std::to_string(a % 20))};
        // Runs from 50 hours before the base to 49 hours after it, so half of the assumptions have
        // an expiry already past.
        assumption.expiresAt = analysisBase.addingSeconds(3600.0 * (a % 100 - 50));
        assumption.state = a < 100 ? AssumptionState::challenged(ChallengeType::hard) : AssumptionState::operating();
        snapshot.assumptions.emplace(assumption.id, assumption);
    }
    snapshot.eventHistory.reserve(eventCount);
    // The creations go in first, so that every later event about an assumption follows the one
    // that made it.
    for (int a = 0; a < assumptionCount; ++a) {
        snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionCreated{
            WorkspaceEventID("event.created." + std::to_string(a)), command, snapshot.assumptions.at(assumptionID(a)).createdAt,
            snapshot.assumptions.at(assumptionID(a))});
    }
    // Counts on from the creations, so eventCount is the total: 1,000 creations and 49,000 others.
    for (int e = static_cast<int>(snapshot.eventHistory.size()); e < eventCount; ++e) {
        const WorkspaceEventID id("event." + std::to_string(e));
        // Events are 20 seconds apart and ascend: event 1,000 lies 980,000 seconds before the
        // base, event 49,999 only 20.
        const Instant at = analysisBase.addingSeconds(-static_cast<double>(eventCount - e) * 20);
        // 3,000 is a multiple of 6, so a given task meets the same case on every round: work.2
        // gets only blocker updates, work.3 only clearings. Changing taskCount can change that
        // mix.
        const int i = e % taskCount;
        const auto assumption = assumptionID(e % assumptionCount);
        switch (e % 6) {
            case 0:
                snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionChallenged{
                    id, command, at, assumption, ChallengeID("challenge." + std::to_string(e)),
                    static_cast<ChallengeType>(e % 4), PersonID("person." + std::to_string(e % 20)), "Why?"});
                break;
            case 1:
                snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionCommented{
                    id, command, at, assumption, ThreadEntryID("thread." + std::to_string(e)), viewer, "Comment"});
                break;
            case 2: {
                Blocker blocker;
                blocker.ownerID = PersonID("person." + std::to_string(e % 3));
                blocker.waitingSince = at.addingSeconds(-7200);
                snapshot.eventHistory.push_back(WorkspaceEvent::BlockerUpdated{id, command, at, taskID(i), blocker});
                break;
            }
            case 3: snapshot.eventHistory.push_back(WorkspaceEvent::BlockerCleared{id, command, at, taskID(i)}); break;
            case 4:
                // In this case e % 12 is 4 or 10. The status agrees with the task's own in the
                // snapshot: event 1,000 completes work.1000 (1000 % 4 = 0), event 1,006 leaves
                // work.1006 in motion.
                snapshot.eventHistory.push_back(WorkspaceEvent::ItemMoved{
                    id, command, at, taskID(i), e % 12 == 4 ? WorkStatus::complete : WorkStatus::inMotion});
                break;
            default:
                snapshot.eventHistory.push_back(WorkspaceEvent::AssumptionResolved{
                    id, command, at, assumption, viewer, AssumptionResolutionOutcome::kept, ""});
        }
    }
    return snapshot;
}

// Built on the first call and shared as const, so a benchmark must not change it.
const WorkspaceSnapshot& project() {
    static const WorkspaceSnapshot snapshot = busyProject();
    return snapshot;
}

// One pass over the history, every part of the index.
void BM_HeadsUpEventIndex(benchmark::State& state) {
    const auto& snapshot = project();
    for (auto _ : state) {
        // The index is also destroyed inside the loop, so its release is part of the figure.
        HeadsUpEventIndex index(snapshot);
        benchmark::DoNotOptimize(index);
    }
}

void BM_HeadsUpItems(benchmark::State& state) {
    const auto& snapshot = project();
    for (auto _ : state) benchmark::DoNotOptimize(HeadsUpProjectionFactory::items(snapshot, viewer, analysisBase, {}));
}

// The same list with the history walked again for every row that needs it.
void BM_HeadsUpItemsRescanning(benchmark::State& state) {
    const auto& snapshot = project();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HeadsUpProjectionFactory::itemsByRescanningHistory(snapshot, viewer, analysisBase, {}));
    }
}

void BM_AssumptionCards(benchmark::State& state) {
    const auto& snapshot = project();
    for (auto _ : state) benchmark::DoNotOptimize(AssumptionProjectionFactory::cards(snapshot, std::nullopt, analysisBase));
}

// The same cards with the history walked again for every card.
void BM_AssumptionCardsRescanning(benchmark::State& state) {
    const auto& snapshot = project();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AssumptionProjectionFactory::cardsByRescanningHistory(snapshot, std::nullopt, analysisBase));
    }
}

void BM_RecentlyDecided(benchmark::State& state) {
    const auto& snapshot = project();
    for (auto _ : state) {
        benchmark::DoNotOptimize(HeadsUpDecidedProjectionFactory::items(snapshot, viewer, analysisBase, 1209600, 20));
    }
}

// No sizes are passed: the scale is set by the constants in `busyProject`.
BENCHMARK(BM_HeadsUpEventIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadsUpItems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadsUpItemsRescanning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssumptionCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssumptionCardsRescanning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecentlyDecided)->Unit(benchmark::kMillisecond);

}  // namespace
