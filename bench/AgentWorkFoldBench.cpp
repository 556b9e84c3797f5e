/*
 * Measures how fast streams of agent task changes fold into work states, in two ways:
 * AgentWorkState::applying returns a next state that the caller stores, while agentWorkFold::apply
 * updates the state it is given. The streams are built before the timed loop, with times and
 * revisions that rise together. The benchmarks over whole streams start each iteration from empty
 * states, fold the events in order and report an error if a change was refused. The last three
 * prepare one task first and then time a single report on it.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentWorkState.hpp"
#include "core/reducers/AgentWorkFold.hpp"

// Named after the file, so the smoke build's joint program compiles the benchmarks in one batch.
namespace agent_work_fold_bench {
namespace {

using namespace dovede;
using Change = AgentTaskChange;

// One change with the slot of the task it belongs to; task indexes the vector of states. The time
// and revision are handed to the fold with the change, and events must be folded in the order they
// were added.
struct Event {
    std::size_t task;
    Change change;
    Instant at;
    std::string revision;
};

Instant base() { return Instant::fromReferenceSeconds(801144000); }

// Writes family as four hex digits and n as twelve: uuid(0x1111, 1) gives
// 6F1C2B3A-1111-4C2D-8E9F-000000000001. A family must stay within 0xFFFF to keep that shape. Using
// a different family for each kind of ID keeps equal numbers from colliding.
std::string uuid(int family, int n) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "6F1C2B3A-%04X-4C2D-8E9F-%012X", family, n);
    return buffer;
}

AgentExecutor executor(int n) { return AgentExecutor{"agent-" + std::to_string(n), "Build agent", "codex"}; }

// The ID depends on n alone, so recording the same n again repeats an output instead of bringing a
// new one.
AgentOutput output(int n) {
    return AgentOutput{"output-" + std::to_string(n), "Pull request " + std::to_string(n), "pull_request",
                       AgentOutputLocator::web("https://example.com/pull/" + std::to_string(n))};
}

// Checkpoints are named step-0 up to one less than the count and all start pending. Changes that
// name a step must stay within that range, which is why the streams take remainders by 50 for the
// large plan.
AgentPlan plan(int checkpoints) {
    AgentPlan p{"Ship the importer in small, reviewed steps", {}, AgentCheckpointCoverage::complete};
    for (int i = 0; i < checkpoints; ++i) {
        p.checkpoints.push_back({"step-" + std::to_string(i), "Step number " + std::to_string(i),
                                 AgentCheckpointStatus::pending});
    }
    return p;
}

// The time fills both the created and updated instants. The caller must pass the time and revision
// of the event that will carry the request.
AgentCoordinationRequest request(int n, Instant at, const std::string& revision) {
    return AgentCoordinationRequest{uuid(0x4444, n), uuid(0x1111, 1), "work.target." + std::to_string(n),
                                    uuid(0x3333, n), "Can you review the schema change?", std::nullopt,
                                    AgentRequestStatus::pending, at, at, std::nullopt, std::nullopt, revision,
                                    std::nullopt, {uuid(0x5555, n)}};
}

// A long stream over `tasks` ordinary tasks, each enrolled and worked through two
// attempts, plus one task saturated with 100 requests, 100 outputs and a plan of 50
// checkpoints that keeps receiving reports afterwards.
std::vector<Event> stream(int tasks) {
    // The saturated task takes 203 events to set up, and each ordinary task adds 16 of its own and
    // 3 more on the saturated one. So 100 tasks give 2,103 events and 0 tasks give the set-up
    // alone.
    std::vector<Event> events;
    std::int64_t second = 0;
    int revision = 0;
    // Advances the clock and the revision before stamping, so the first event gets base plus one
    // second and event-1, and the two numbers stay equal. All tasks share this one sequence.
    auto add = [&](std::size_t task, Change change) {
        ++second;
        events.push_back({task, std::move(change), base().addingSeconds(static_cast<double>(second)),
                          "event-" + std::to_string(++revision)});
    };
    // Takes the slot after the ordinary tasks, which is why the folds allocate tasks + 1 states.
    // With no ordinary tasks it is slot 0.
    const auto saturated = static_cast<std::size_t>(tasks);
    add(saturated, Change::enrolled(executor(0)));
    add(saturated, Change::attemptStarted("attempt-0", executor(0), 30));
    add(saturated, Change::planReplaced(plan(50)));
    for (int i = 0; i < 100; ++i) add(saturated, Change::outputRecorded(output(i)));
    for (int i = 0; i < 100; ++i) {
        // A request must carry the revision and time of the event that brings it.
        const Instant at = base().addingSeconds(static_cast<double>(second + 1));
        // add() advances both counters first, so the request is built with the values it is about
        // to assign. The first request follows 103 events and carries base plus 104 seconds and
        // event-104, as its event does.
        add(saturated, Change::coordinationUpdated(uuid(0x4444, i), request(i, at, "event-" + std::to_string(revision + 1))));
    }
    for (int t = 0; t < tasks; ++t) {
        const auto task = static_cast<std::size_t>(t);
        add(task, Change::enrolled(executor(t)));
        // Each attempt is finished under the ID it was started with before the next one starts,
        // and completion comes after both.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const std::string id = "attempt-" + std::to_string(attempt);
            add(task, Change::attemptStarted(id, executor(t), 60));
            // Replacing the plan brings step-1 back as pending, so the second attempt completes it
            // anew.
            add(task, Change::planReplaced(plan(5)));
            add(task, Change::activityChanged("working"));
            add(task, Change::checkpointUpdated({"step-1", "Step number 1", AgentCheckpointStatus::completed}));
            add(task, Change::progressReported("Half way there", "step-1"));
            add(task, Change::outputRecorded(output(attempt)));
            add(task, Change::attemptFinished(id, AgentAttemptOutcome::succeeded, "Done",
                                              AgentHandoffReport{.branch = "feature/" + std::to_string(t)}));
        }
        add(task, Change::completionChanged(true, "Merged"));
        // Keep reporting on the saturated task between the others.
        add(saturated, Change::checkpointUpdated({"step-" + std::to_string(t % 50), "Step",
                                                  AgentCheckpointStatus::working}));
        add(saturated, Change::progressReported("Still going", "step-" + std::to_string(t % 50)));
        // Repeats the ID of an output recorded in the set-up, so the task is reported on without
        // gaining new outputs.
        add(saturated, Change::outputRecorded(output(t % 100)));
    }
    return events;
}

void BM_FoldAgentStream(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    const std::vector<Event> events = stream(tasks);
    std::size_t refused = 0;
    for (auto _ : state) {
        // Created inside the timed loop so that each iteration folds from nothing; the slots stay
        // empty until their enrolment arrives.
        std::vector<std::optional<AgentWorkState>> states(static_cast<std::size_t>(tasks) + 1);
        for (const auto& event : events) {
            // The slot is passed as the previous state and is replaced only when the result holds
            // a next one. A refused change leaves it as it was, and the fold goes on with the next
            // event.
            auto next = AgentWorkState::applying(event.change, states[event.task], event.at, event.revision);
            if (next) {
                states[event.task] = std::move(*next);
            } else {
                ++refused;
            }
        }
        benchmark::DoNotOptimize(states);
    }
    // A refused change would mean that less work was timed than the event count claims, so the run
    // is reported as an error instead of a figure.
    if (refused != 0) state.SkipWithError("the stream should be accepted whole");
    // Counts events rather than iterations, so the items per second are changes folded per second
    // and can be compared between sizes.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
    state.counters["events"] = static_cast<double>(events.size());
}
BENCHMARK(BM_FoldAgentStream)->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);

// The same stream folded in place, as a replay keeps its records.
void BM_FoldAgentStreamInPlace(benchmark::State& state) {
    const int tasks = static_cast<int>(state.range(0));
    const std::vector<Event> events = stream(tasks);
    std::size_t refused = 0;
    for (auto _ : state) {
        std::vector<std::optional<AgentWorkState>> states(static_cast<std::size_t>(tasks) + 1);
        for (const auto& event : events) {
            // The slot itself is updated, so there is no next state to move back; the result only
            // tells whether the change was accepted.
            if (!agentWorkFold::apply(event.change, states[event.task], event.at, event.revision)) ++refused;
        }
        benchmark::DoNotOptimize(states);
    }
    if (refused != 0) state.SkipWithError("the stream should be accepted whole");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
    state.counters["events"] = static_cast<double>(events.size());
}
BENCHMARK(BM_FoldAgentStreamInPlace)->Arg(100)->Arg(1'000)->Unit(benchmark::kMillisecond);

AgentSession session(const std::string& id, Instant at) {
    return AgentSession{id, uuid(0x2222, 1), "codex", "conversation-1", std::nullopt, std::nullopt,
                        "Importer", std::nullopt, at};
}

// One long-running task: enrolled, then `changes` reports over attempts of 500 changes
// each. Its plan has 50 checkpoints; outputs and requests fill up to 100 each and are then
// recorded again; sessions, activities and progress come in between.
std::vector<Event> longRunningTask(int changes) {
    std::vector<Event> events;
    std::int64_t second = 0;
    int revision = 0;
    // Unlike the one in stream(), this only stamps the current time and revision. next() must run
    // before each add(), or two events would share both.
    auto add = [&](Change change) {
        events.push_back({0, std::move(change), base().addingSeconds(static_cast<double>(second)),
                          "event-" + std::to_string(revision)});
    };
    auto next = [&] {
        ++second;
        ++revision;
    };
    next();
    add(Change::enrolled(executor(0)));
    int attempt = 0;
    // The size is checked before a round, and a round that changes attempts adds two events, so
    // the stream can end one event over the number asked for.
    for (int n = 0; static_cast<int>(events.size()) < changes; ++n) {
        next();
        // Read after next() and before add(), so a request or session built from these carries the
        // same stamp as its event. The attempt case calls next() again, but uses neither value.
        const Instant at = base().addingSeconds(static_cast<double>(second));
        const std::string eventRevision = "event-" + std::to_string(revision);
        // Each 500th round, including the first, changes the attempt whatever n % 8 is: n = 500
        // would otherwise be case 4. The other rounds cycle through the eight kinds of report.
        switch (n % 500 == 0 ? -1 : n % 8) {
        case -1:
            // attempt counts those started, so the running one is numbered one lower. At n = 500
            // it is 1: attempt-0 is finished, then attempt-1 starts one second later.
            if (attempt > 0) {
                add(Change::attemptFinished("attempt-" + std::to_string(attempt - 1), AgentAttemptOutcome::succeeded,
                                            "Handed on", AgentHandoffReport{.branch = "feature/long"}));
                next();
            }
            add(Change::attemptStarted("attempt-" + std::to_string(attempt), executor(0), 60));
            ++attempt;
            // The plan is sent once, with the first attempt. The steps named in later rounds, n %
            // 50, all belong to it.
            if (attempt == 1) {
                next();
                add(Change::planReplaced(plan(50)));
            }
            break;
        case 0:
            add(Change::checkpointUpdated({"step-" + std::to_string(n % 50), "Step number " + std::to_string(n % 50),
                                           n % 3 == 0 ? AgentCheckpointStatus::completed : AgentCheckpointStatus::working}));
            break;
        case 1:
            add(Change::progressReported("Still going, now at " + std::to_string(n), "step-" + std::to_string(n % 50)));
            break;
        case 2:
            // The numbers repeat after 200 rounds: n = 10 and n = 210 both record output-10.
            add(Change::outputRecorded(output(n % 100)));
            break;
        case 3:
            add(Change::activityChanged(n % 3 == 0 ? "testing" : "working"));
            break;
        case 4:
            // attempt was already raised when the attempt started, so the first one reports
            // session number 1, the ID that request() gives as its source session.
            add(Change::sessionReported(session(uuid(0x1111, attempt), at)));
            break;
        case 5:
            // The key must be the ID that request() builds for the same number, so both use family
            // 0x4444 and n % 100.
            add(Change::coordinationUpdated(uuid(0x4444, n % 100), request(n % 100, at, eventRevision)));
            break;
        case 6:
            // Names the agent that executor(0) enrolled.
            add(Change::providerReported("agent-0", "codex"));
            break;
        default:
            add(Change::progressReported("Still going", std::nullopt));
            break;
        }
    }
    return events;
}

// The task above folded from its enrolment; reports changes per second.
void BM_FoldLongRunningTask(benchmark::State& state) {
    const std::vector<Event> events = longRunningTask(static_cast<int>(state.range(0)));
    std::size_t refused = 0;
    for (auto _ : state) {
        std::optional<AgentWorkState> task;
        for (const auto& event : events) {
            auto next = AgentWorkState::applying(event.change, task, event.at, event.revision);
            if (next) {
                task = std::move(*next);
            } else {
                ++refused;
            }
        }
        benchmark::DoNotOptimize(task);
    }
    if (refused != 0) state.SkipWithError("the stream should be accepted whole");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}
// At this size the stream holds exactly 10,000 events: enrolment, then 501 for each 500 rounds,
// ending within the twentieth attempt.
BENCHMARK(BM_FoldLongRunningTask)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_FoldLongRunningTaskInPlace(benchmark::State& state) {
    const std::vector<Event> events = longRunningTask(static_cast<int>(state.range(0)));
    std::size_t refused = 0;
    for (auto _ : state) {
        std::optional<AgentWorkState> task;
        for (const auto& event : events) {
            // Folds into the one optional, which starts empty and becomes a task with the
            // enrolment.
            if (!agentWorkFold::apply(event.change, task, event.at, event.revision)) ++refused;
        }
        benchmark::DoNotOptimize(task);
    }
    if (refused != 0) state.SkipWithError("the stream should be accepted whole");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(events.size()));
}
BENCHMARK(BM_FoldLongRunningTaskInPlace)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Reports on the one saturated task alone: every fold revalidates its 100 requests,
// 100 outputs and 50 checkpoints.
void BM_FoldOntoSaturatedTask(benchmark::State& state) {
    // Without ordinary tasks the stream is the saturated task's 203 set-up events, so one optional
    // can take them all and the event's slot is ignored.
    const std::vector<Event> setup = stream(0);
    std::optional<AgentWorkState> saturated;
    // Each result is dereferenced unchecked, so the set-up relies on every change being accepted.
    for (const auto& event : setup) saturated = *AgentWorkState::applying(event.change, saturated, event.at, event.revision);
    const Change change = Change::progressReported("Still going", "step-3");
    // Well after the set-up, whose last event comes 203 seconds after base.
    const Instant at = base().addingSeconds(100'000);
    for (auto _ : state) {
        // The next state is dropped, so each iteration folds the report onto the same prepared
        // task.
        auto next = AgentWorkState::applying(change, saturated, at, "event-next");
        benchmark::DoNotOptimize(next);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FoldOntoSaturatedTask);

// The same report folded in place: only the report is checked, whatever the task holds.
void BM_FoldOntoSaturatedTaskInPlace(benchmark::State& state) {
    const std::vector<Event> setup = stream(0);
    std::optional<AgentWorkState> saturated;
    for (const auto& event : setup) (void)agentWorkFold::apply(event.change, saturated, event.at, event.revision);
    const Change change = Change::progressReported("Still going", "step-3");
    const Instant at = base().addingSeconds(100'000);
    for (auto _ : state) {
        // Works on the prepared task itself, so an iteration starts from whatever the one before
        // left there.
        auto result = agentWorkFold::apply(change, saturated, at, "event-next");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FoldOntoSaturatedTaskInPlace);

// The same report on a small task: enrolled, one attempt running, a short plan.
void BM_FoldOntoSmallTask(benchmark::State& state) {
    // The three set-up changes share one instant and differ in revision. Their order matters: the
    // task is enrolled, then an attempt is started, then the plan that holds step-3 arrives.
    std::optional<AgentWorkState> small = *AgentWorkState::applying(Change::enrolled(executor(1)), std::nullopt, base(), "e1");
    small = *AgentWorkState::applying(Change::attemptStarted("attempt-0", executor(1), 30), small, base(), "e2");
    small = *AgentWorkState::applying(Change::planReplaced(plan(5)), small, base(), "e3");
    const Change change = Change::progressReported("Still going", "step-3");
    for (auto _ : state) {
        // One second after the set-up. The result is not kept, so the task stays small however
        // many iterations run.
        auto next = AgentWorkState::applying(change, small, base().addingSeconds(1), "event-next");
        benchmark::DoNotOptimize(next);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FoldOntoSmallTask);

}  // namespace
}  // namespace agent_work_fold_bench
