/*
 * Builds a made-up event log in memory and replays it into a snapshot. It reads no clock and no
 * random source, so the same count gives the same log on each run. The people are logged first, so
 * the owners that tasks and blockers name by ID already exist; tasks then follow one after another
 * until the log reaches the requested size.
 */
#pragma once

// The history the momentum benchmarks (the analytics and the Vizaduze screen) measure.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

namespace dovede::bench {

// The history of a project of `events` events over the 60 days before now: 20 people, a
// task per ten events, each moved, blocked by one of the people, unblocked and often
// completed.
inline std::vector<WorkspaceEvent> momentumHistory(std::int64_t events) {
    std::vector<WorkspaceEvent> log;
    log.reserve(static_cast<std::size_t>(events));
    std::int64_t count = 0;
    const auto id = [&] { return WorkspaceEventID("event-" + std::to_string(++count)); };
    // Reads the counter that id() has just raised, so id() must come first; the braced
    // initializers below evaluate left to right, which pairs event-7 with command-7.
    const auto command = [&] { return WorkspaceCommandID("command-" + std::to_string(count)); };
    const std::int64_t span = 60LL * 86'400;
    const auto at = [&](std::int64_t index) {
        // Spreads the events evenly: with 1,000 events the step is 5,184 seconds, and the last one
        // falls a step before the end. The max keeps a count of 0 from dividing by zero.
        return Instant::fromUnixSeconds(1'780'000'000 - span + index * span / std::max<std::int64_t>(events, 1));
    };
    // These are logged whatever the count, so asking for fewer than 20 events still returns 20.
    for (int person = 0; person < 20; ++person) {
        log.push_back(WorkspaceEvent::PersonUpserted{id(), command(), at(0),
                                                     Person{PersonID("person-" + std::to_string(person)),
                                                            "Person " + std::to_string(person), "", {}}});
    }
    std::int64_t task = 0;
    while (static_cast<std::int64_t>(log.size()) < events) {
        const auto index = static_cast<std::int64_t>(log.size());
        const WorkItemID item("task-" + std::to_string(task));
        const PersonID owner("person-" + std::to_string(task % 20));
        WorkItem created;
        created.id = item;
        created.title = "Task " + std::to_string(task);
        created.status = WorkStatus::backlog;
        created.updatedAt = at(index);
        created.affectedPersonIDs = {PersonID("person-" + std::to_string((task + 1) % 20)), owner};
        log.push_back(WorkspaceEvent::WorkItemCreated{id(), command(), at(index), created});
        const std::array steps{0, 1, 2, 3, 4, 5, 6, 7, 8};
        for (int step : steps) {
            const auto stepIndex = static_cast<std::int64_t>(log.size());
            // Leaves the step loop, so the last task may be cut short: 1,005 events end with a
            // creation and four steps, its item left waiting.
            if (stepIndex >= events) break;
            const Instant when = at(stepIndex);
            switch (step) {
            case 0:
            case 4:
            case 7: log.push_back(WorkspaceEvent::ItemMoved{id(), command(), when, item, WorkStatus::inMotion}); break;
            case 1:
            case 5: {
                Blocker blocker;
                blocker.kind = static_cast<BlockerKind>(task % 4);
                blocker.reason = "Waiting";
                blocker.ownerID = owner;
                blocker.waitingSince = when;
                log.push_back(WorkspaceEvent::BlockerUpdated{id(), command(), when, item, blocker});
                break;
            }
            case 2:
            case 6: log.push_back(WorkspaceEvent::BlockerCleared{id(), command(), when, item}); break;
            case 3: log.push_back(WorkspaceEvent::ItemMoved{id(), command(), when, item, WorkStatus::waiting}); break;
            default:
                // Tasks 0, 3, 6 and so on stay in motion, so a third of the full cycles end
                // uncompleted.
                log.push_back(WorkspaceEvent::ItemMoved{id(), command(), when, item,
                                                        task % 3 == 0 ? WorkStatus::inMotion : WorkStatus::complete});
                break;
            }
        }
        ++task;
    }
    return log;
}

// That history reduced: the project the momentum benchmarks measure.
inline WorkspaceSnapshot momentumProject(std::int64_t events) { return WorkspaceReducer::replay(momentumHistory(events)); }

}  // namespace dovede::bench
