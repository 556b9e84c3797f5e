// Replay of a long, realistic event log, and one command validated and reduced against
// the replayed project: replay must grow linearly with the log, and one command must not
// cost more as the history grows (the replay guard is a look-up, not a scan).

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "SmokeRun.hpp"

namespace {

using namespace dovede;
using Event = WorkspaceEvent;

// Index n lies n seconds after the fixed base, so index 3 gives 801144003 reference seconds. The
// log and the benchmark commands share this clock, which keeps a later index at a later time.
Instant timeAt(std::size_t index) {
    return Instant::fromReferenceSeconds(801144000).addingMicroseconds(static_cast<std::int64_t>(index) * 1'000'000);
}

// A project's history: people first, then a mix of creations, moves, blockers and their
// clears, text edits, dependency edits, attachments, assumptions and their challenges and
// resolutions, deletions and agent reports, each command one event as a log holds them.
std::vector<Event> realisticLog(std::size_t count) {
    // The fixed seed makes every call with the same count build the same log on a given standard
    // library, so figures from separate runs can be compared.
    std::mt19937 random(7);
    std::vector<Event> events;
    // The log can end one event longer than `count`, because enrolling an agent task appends two
    // events before the loop tests the size again.
    events.reserve(count);
    // Ids of the board tasks that later events may name; a deletion takes its id out, so no event
    // after it refers to that task.
    std::vector<WorkItemID> alive;
    std::vector<WorkItemID> enrolled;
    std::map<std::string, int> attempts;
    std::vector<AssumptionID> assumptions;
    std::vector<PersonID> people;
    for (int i = 0; i < 20; ++i) people.emplace_back("person." + std::to_string(i));
    std::vector<Person> records;
    for (const auto& id : people) records.push_back(Person{.id = id, .name = "P", .role = "", .email = std::nullopt});
    // People are loaded before anything else, so the blocker owners and challenge actors drawn
    // from `people` already exist in the project when their events are replayed.
    events.push_back(Event::WorkspaceLoaded{.id = WorkspaceEventID{"event.0"}, .commandID = WorkspaceCommandID{"command.0"},
                                            .at = timeAt(0), .people = records, .workItems = {}, .meetings = {}});

    // The list must not be empty: `size() - 1` would wrap around to a huge bound. The result is a
    // reference into the list, valid only until that list changes.
    const auto pick = [&](const auto& list) -> const auto& {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    };
    // `n` counts commands while the loop ends on the number of events. It starts at 1 because the
    // load event took the number 0, and every id built from it is therefore new.
    for (std::size_t n = 1; events.size() < count; ++n) {
        const WorkspaceEventID id{"event." + std::to_string(n)};
        const WorkspaceCommandID commandID{"command." + std::to_string(n)};
        const Instant at = timeAt(n);
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        // Below 50 tasks a creation is forced whatever the roll, so the first 50 commands all
        // create. A deletion needs at least 50 tasks to be reached and leaves at least 49, which
        // is why the later branches can call `pick(alive)` without a check.
        if (alive.size() < 50 || roll < 25) {
            WorkItem item;
            item.id = WorkItemID{"work." + std::to_string(n)};
            item.title = "Task " + std::to_string(n);
            item.summary = "Summary of the task";
            item.status = WorkStatus::backlog;
            item.suggestedRecovery = "Add the next step";
            item.updatedAt = at;
            alive.push_back(item.id);
            events.push_back(Event::WorkItemCreated{.id = id, .commandID = commandID, .at = at, .item = item});
        } else if (roll < 45) {
            // The draw takes both ends, 0 to 7, and is cast without a check, so it has to stay in
            // step with the enumerators of `WorkStatus`.
            const auto status = static_cast<WorkStatus>(std::uniform_int_distribution<int>(0, 7)(random));
            events.push_back(Event::ItemMoved{.id = id, .commandID = commandID, .at = at, .itemID = pick(alive), .status = status});
        } else if (roll < 55) {
            Blocker blocker;
            blocker.kind = BlockerKind::review;
            blocker.reason = "Review needed from legal";
            blocker.ownerID = pick(people);
            blocker.waitingSince = at;
            // The episode takes its name from the event, so two updates of the same task open two
            // different episodes: event 60 gives "blocker-episode.event.60".
            blocker.episodeID = BlockerEpisodeID{"blocker-episode." + id.rawValue};
            blocker.episodeOpenedAt = at;
            blocker.lifecycleSchemaVersion = 2;
            events.push_back(Event::BlockerUpdated{.id = id, .commandID = commandID, .at = at, .itemID = pick(alive), .blocker = blocker});
        } else if (roll < 60) {
            // Nothing here tracks which tasks are blocked, so a clear may name a task that has no
            // blocker at that moment.
            events.push_back(Event::BlockerCleared{.id = id, .commandID = commandID, .at = at, .itemID = pick(alive)});
        } else if (roll < 65) {
            events.push_back(Event::WorkItemTextUpdated{.id = id, .commandID = commandID, .at = at, .itemID = pick(alive),
                                                        .title = "Renamed", .summary = "Edited"});
        } else if (roll < 69) {
            // Both references point into `alive`, which this branch leaves unchanged, so they stay
            // valid until the event is built.
            const auto& source = pick(alive);
            const auto& target = pick(alive);
            events.push_back(Event::WorkItemDetailsUpdated{
                .id = id, .commandID = commandID, .at = at, .itemID = source, .title = "T", .summary = "S",
                .status = WorkStatus::inMotion, .suggestedRecovery = "N",
                .dependencyDeltaV2 = WorkItemDependencyDeltaV2(
                    source, {DependencyRelationshipV2(RelianceEpisodeID{"reliance." + id.rawValue}, target)}, {})});
        } else if (roll < 73) {
            TaskAttachment attachment;
            attachment.id = AttachmentID{"attachment." + std::to_string(n)};
            // The task is drawn once and the event reuses it below; a second `pick` could name a
            // different task in the event than in the attachment.
            attachment.workItemID = pick(alive);
            attachment.blobID = AttachmentBlobID{"attachment-blob." + std::to_string(n)};
            attachment.filename = "notes.pdf";
            attachment.contentType = "application/pdf";
            attachment.byteSize = 1000;
            attachment.createdAt = at;
            events.push_back(Event::AttachmentAdded{.id = id, .commandID = commandID, .at = at,
                                                    .itemID = attachment.workItemID, .attachment = attachment});
        } else if (roll < 78) {
            Assumption assumption;
            assumption.id = AssumptionID{"assumption." + std::to_string(n)};
            assumption.title = "We assume";
            assumption.createdAt = at;
            assumption.linkedWorkItemIDs = {pick(alive)};
            assumption.state = AssumptionState::operating();
            // The id stays in the list after a resolution, so one assumption can be challenged or
            // resolved several times in the log.
            assumptions.push_back(assumption.id);
            events.push_back(Event::AssumptionCreated{.id = id, .commandID = commandID, .at = at, .assumption = assumption});
        } else if (roll < 82 && !assumptions.empty()) {
            // While no assumption exists, a roll of 78 to 84 fails this test and the next one and
            // ends in the deletion branch: 80 is not below 78, but it is below 90.
            events.push_back(Event::AssumptionChallenged{.id = id, .commandID = commandID, .at = at,
                                                         .assumptionID = pick(assumptions),
                                                         .challengeID = ChallengeID{"challenge." + std::to_string(n)},
                                                         .type = ChallengeType::soft, .actorID = pick(people),
                                                         .reason = "Not sure"});
        } else if (roll < 85 && !assumptions.empty()) {
            events.push_back(Event::AssumptionResolved{.id = id, .commandID = commandID, .at = at,
                                                       .assumptionID = pick(assumptions), .actorID = std::nullopt,
                                                       .outcome = AssumptionResolutionOutcome::kept, .note = ""});
        } else if (roll < 90) {
            const auto victim = alive.begin() + static_cast<std::ptrdiff_t>(
                                                    std::uniform_int_distribution<std::size_t>(0, alive.size() - 1)(random));
            WorkItem record;
            record.id = *victim;
            // The id is copied into the record first, because erasing invalidates the iterator.
            // The record carries nothing but that id.
            alive.erase(victim);
            events.push_back(Event::WorkItemsDeleted{.id = id, .commandID = commandID, .at = at, .items = {record}});
        } else {
            // Agent reports, on tasks kept apart from the board edits above so that their
            // agent state always fits them: enrol a new task, or start and finish attempts.
            const AgentExecutor executor{"agent.1", "Agent", std::nullopt};
            // Rolls of 90 to 99 arrive here. Once 20 tasks are enrolled, 90 to 92 still enrol
            // another and 93 to 99 report on an attempt, so `enrolled` is never empty when it is
            // drawn from.
            if (enrolled.size() < 20 || roll < 93) {
                WorkItem item;
                item.id = WorkItemID{"work.agent." + std::to_string(n)};
                item.title = "Agent task";
                item.status = WorkStatus::inMotion;
                item.updatedAt = at;
                enrolled.push_back(item.id);
                // The creation has to precede the agent update that names the task. Both events
                // carry one command id, and the suffix ".agent" keeps their event ids apart.
                events.push_back(Event::WorkItemCreated{.id = id, .commandID = commandID, .at = at, .item = item});
                events.push_back(Event::AgentTaskUpdated{.id = WorkspaceEventID{id.rawValue + ".agent"},
                                                         .commandID = commandID, .at = at, .itemID = item.id,
                                                         .change = AgentTaskChange::enrolled(executor)});
            } else {
                const auto& itemID = pick(enrolled);
                // A task without reports starts at 0, since the map creates the missing entry.
                int& attempt = attempts[itemID.rawValue];
                // Two reports share one attempt: counter 0 starts "attempt.0", 1 finishes it, and
                // 2 starts "attempt.1". The numbering is per task, so different tasks reuse the
                // same attempt ids.
                const std::string attemptID = "attempt." + std::to_string(attempt / 2);
                auto change = attempt % 2 == 0 ? AgentTaskChange::attemptStarted(attemptID, executor)
                                               : AgentTaskChange::attemptFinished(attemptID, AgentAttemptOutcome::succeeded);
                ++attempt;
                events.push_back(Event::AgentTaskUpdated{.id = id, .commandID = commandID, .at = at, .itemID = itemID,
                                                         .change = std::move(change)});
            }
        }
    }
    return events;
}

// Each size is built once and shared by the benchmarks that ask for it. A map does not move its
// entries, so a reference handed out earlier survives the adding of another size.
const std::vector<Event>& logOf(std::size_t count) {
    static std::map<std::size_t, std::vector<Event>> logs;
    auto found = logs.find(count);
    if (found == logs.end()) found = logs.emplace(count, realisticLog(count)).first;
    return found->second;
}

// The log is fetched before the loop, so building it stays out of the timing. Each iteration
// replays from the start and also pays for destroying the resulting snapshot.
void BM_Replay(benchmark::State& state) {
    const auto& events = logOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(WorkspaceReducer::replay(events));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Replay)->Arg(10'000)->Arg(30'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->MinTime(dovede::bench::minimumSeconds(2.0))->Complexity(benchmark::oN);

// A task without agent work, moved back and forth by fresh commands.
const WorkItemID& plainTask(const WorkspaceSnapshot& snapshot) {
    // The static lets the function return a reference, but the next call may overwrite it, so
    // callers copy the id. If no task qualifies, the value from the previous call remains.
    static WorkItemID chosen;
    for (const auto& [id, item] : snapshot.workItems) {
        if (!snapshot.agentWorkByItemID.contains(id)) {
            chosen = id;
            break;
        }
    }
    return chosen;
}

void BM_ValidateBaseAndReduceOneCommand(benchmark::State& state) {
    auto snapshot = WorkspaceReducer::replay(logOf(static_cast<std::size_t>(state.range(0))));
    // Replay reserves the history exactly; the first append would then move the whole
    // history once. Room is made outside the timing so the loop measures one command.
    snapshot.eventHistory.reserve(snapshot.eventHistory.size() + static_cast<std::size_t>(state.max_iterations) + 1);
    const WorkItemID itemID = plainTask(snapshot);
    // Numbers the commands so that each has an id of its own; a repeated id would meet the replay
    // guard instead of measuring a fresh command.
    std::size_t n = 0;
    for (auto _ : state) {
        // The target alternates, waiting for even `n` and blocked for odd, so each command after
        // the first really changes the status left by the one before.
        const WorkspaceCommand command = WorkspaceCommand::MoveItem{
            .commandID = WorkspaceCommandID{"command.bench." + std::to_string(n)}, .itemID = itemID,
            .status = n % 2 == 0 ? WorkStatus::waiting : WorkStatus::blocked};
        // Indexes from 1,000,000 up lie beyond the largest log of 100,000 events, so each command
        // is dated after the whole replayed history.
        const WorkspaceCommandContext context(timeAt(1'000'000 + n), WorkspaceReducer::defaultEventIDs(command, snapshot));
        auto events = WorkspaceReducer::validateBase(command, snapshot, context);
        if (!events) {
            // `SkipWithError` only marks the run as failed; the `break` is what leaves the loop
            // before the missing events are read.
            state.SkipWithError("the command was refused");
            break;
        }
        // The reduction is part of the timed work, and it makes the next command validate against
        // the state this one left.
        for (const auto& event : *events) WorkspaceReducer::reduce(snapshot, event);
        ++n;
    }
    state.SetComplexityN(state.range(0));
}
// A fixed iteration count lets both history sizes grow by the same number of commands, and the
// result is fitted to constant time.
BENCHMARK(BM_ValidateBaseAndReduceOneCommand)->Arg(10'000)->Arg(100'000)->Iterations(dovede::bench::counted(50'000))->Complexity(benchmark::o1);

// The same through `validate`, which adds the agent task legacy policy (its replay check
// runs whenever the project has agent work).
void BM_ValidateAndReduceOneCommand(benchmark::State& state) {
    // A fresh replay of the shared log, so the "command.bench." ids used by the benchmark above
    // are not in this history and can be used again.
    auto snapshot = WorkspaceReducer::replay(logOf(static_cast<std::size_t>(state.range(0))));
    // Replay reserves the history exactly; the first append would then move the whole
    // history once. Room is made outside the timing so the loop measures one command.
    snapshot.eventHistory.reserve(snapshot.eventHistory.size() + static_cast<std::size_t>(state.max_iterations) + 1);
    const WorkItemID itemID = plainTask(snapshot);
    std::size_t n = 0;
    for (auto _ : state) {
        const WorkspaceCommand command = WorkspaceCommand::MoveItem{
            .commandID = WorkspaceCommandID{"command.bench." + std::to_string(n)}, .itemID = itemID,
            .status = n % 2 == 0 ? WorkStatus::waiting : WorkStatus::blocked};
        // Unlike `validateBase` above, this call is given no context, so the benchmark supplies
        // neither the time nor the event ids.
        auto events = WorkspaceReducer::validate(command, snapshot);
        if (!events) {
            state.SkipWithError("the command was refused");
            break;
        }
        for (const auto& event : *events) WorkspaceReducer::reduce(snapshot, event);
        ++n;
    }
    state.SetComplexityN(state.range(0));
}
// `Complexity()` without an argument lets the library choose the best-fitting curve rather than
// assume constant time as above.
BENCHMARK(BM_ValidateAndReduceOneCommand)->Arg(10'000)->Arg(100'000)->Iterations(dovede::bench::counted(200))->Complexity();

}  // namespace
