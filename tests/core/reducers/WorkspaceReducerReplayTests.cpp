// Replay folds a log with the same result as reducing its events one by one; it only
// finds the tasks that name a deleted task faster. A long mixed log with deletions of
// tasks that others depend on, list them downstream, link to them or are linked from
// them, and restores of deleted records, must give equal snapshots both ways.

#include <gtest/gtest.h>

#include <random>

#include "ReducerFixtures.hpp"

namespace dovede {
namespace workspace_reducer_replay_tests {

using namespace reducer_fixtures;
namespace reducer = WorkspaceReducer;

Events mixedLog(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    const auto roll = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    Events events{Event::WorkspaceLoaded{.id = eid("0"), .commandID = cmd("c.0"), .at = at(), .people = {},
                                         .workItems = {task("work.0", WorkStatus::backlog)}, .meetings = {}}};
    std::vector<WorkItem> alive{task("work.0", WorkStatus::backlog)};
    std::vector<WorkItem> removed;
    const auto anyID = [&] {
        // Sometimes a task that is gone or never existed.
        if (roll(10) == 0 || alive.empty()) return WorkItemID{"work." + std::to_string(roll(400))};
        return alive[static_cast<std::size_t>(roll(static_cast<int>(alive.size())))].id;
    };
    for (std::size_t n = 1; events.size() < count; ++n) {
        const auto id = eid(std::to_string(n));
        const auto command = WorkspaceCommandID{"c." + std::to_string(n)};
        switch (roll(7)) {
            case 0:
            case 1: {
                auto item = task(("work." + std::to_string(n)).c_str(), WorkStatus::inMotion);
                item.dependencyIDs = {anyID(), anyID()};
                item.downstreamIDs = {anyID()};
                item.dependencyEpisodeIDsV2 = {{anyID(), RelianceEpisodeID{"ep." + std::to_string(n)}}};
                alive.push_back(item);
                events.push_back(Event::WorkItemCreated{.id = id, .commandID = command, .at = at(n), .item = item});
                break;
            }
            case 2: {
                const auto source = anyID();
                events.push_back(Event::WorkItemDetailsUpdated{
                    .id = id, .commandID = command, .at = at(n), .itemID = source, .title = "T", .summary = "S",
                    .status = WorkStatus::inMotion, .suggestedRecovery = "N",
                    .dependencyDeltaV2 = WorkItemDependencyDeltaV2(
                        source, {DependencyRelationshipV2(RelianceEpisodeID{"r." + std::to_string(n)}, anyID())},
                        {DependencyRelationshipV2(std::nullopt, anyID())})});
                break;
            }
            case 3:
                events.push_back(Event::UnblockingTaskLinked{.id = id, .commandID = command, .at = at(n),
                                                             .itemID = anyID(), .blockedItemID = anyID()});
                break;
            case 4:
            case 5: {
                if (alive.empty()) break;
                std::vector<WorkItem> items;
                for (int k = roll(3); k >= 0 && !alive.empty(); --k) {
                    const auto at = alive.begin() + roll(static_cast<int>(alive.size()));
                    items.push_back(*at);
                    removed.push_back(*at);
                    alive.erase(at);
                }
                if (roll(2) == 0) {
                    events.push_back(Event::WorkItemsDeleted{.id = id, .commandID = command, .at = at(n), .items = items});
                } else {
                    events.push_back(Event::CompletedWorkItemsDeleted{.id = id, .commandID = command, .at = at(n),
                                                                      .items = items});
                }
                break;
            }
            default: {
                if (removed.empty()) break;
                const auto back = removed[static_cast<std::size_t>(roll(static_cast<int>(removed.size())))];
                alive.push_back(back);
                events.push_back(Event::WorkItemsRestored{.id = id, .commandID = command, .at = at(n), .items = {back}});
            }
        }
    }
    return events;
}

TEST(WorkspaceReducerReplayTest, ReplayEqualsReducingOneByOne) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const auto events = mixedLog(1'500, seed);
        WorkspaceSnapshot stepwise = WorkspaceSnapshot::empty();
        for (const auto& event : events) reducer::reduce(stepwise, event);
        const auto replayed = reducer::replay(events);
        EXPECT_EQ(replayed.workItems, stepwise.workItems);
        EXPECT_EQ(replayed.unblockingLinks, stepwise.unblockingLinks);
        EXPECT_EQ(replayed, stepwise);
        // The log really exercises the clean-up: some tasks keep references to tasks that
        // still exist, and deleted tasks were named when they went.
        std::size_t references = 0;
        for (const auto& [id, item] : replayed.workItems) references += item.dependencyIDs.size();
        EXPECT_GT(references, 0u);
    }
}

}  // namespace workspace_reducer_replay_tests
}  // namespace dovede
