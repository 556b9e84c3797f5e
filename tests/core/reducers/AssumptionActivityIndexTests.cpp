// The assumptions' latest activity that reduction keeps beside the history, and when it
// may be trusted.

#include <gtest/gtest.h>

#include <optional>

#include "ReducerFixtures.hpp"

namespace dovede {
namespace assumption_activity_index_tests {

using namespace reducer_fixtures;
namespace reducer = WorkspaceReducer;

Event challenged(const char* id, std::int64_t seconds, const char* assumption = "assumption.op") {
    return Event::AssumptionChallenged{eid(id), cmd(id), at(seconds), aid(assumption), ChallengeID(id),
                                       ChallengeType::soft, std::nullopt, "why"};
}
Event commented(const char* id, std::int64_t seconds) {
    return Event::AssumptionCommented{eid(id), cmd(id), at(seconds), aid("assumption.op"), ThreadEntryID(id),
                                      std::nullopt, "note"};
}
Event escalated(const char* id, std::int64_t seconds) {
    return Event::AssumptionEscalated{eid(id), cmd(id), at(seconds), aid("assumption.ch"), std::nullopt, "up"};
}

TEST(AssumptionActivityIndexTest, ReductionKeepsTheLatestActivityOfEachAssumption) {
    auto snapshot = project();
    // Reported clocks need not rise: an earlier challenge after a later one leaves the
    // later; an escalation at the very instant of the last activity takes its place; a
    // comment is no activity.
    for (const auto& event : {challenged("c.1", 100), challenged("c.2", 40), commented("c.3", 500),
                              escalated("c.4", 70), escalated("c.5", 70)}) {
        reducer::reduce(snapshot, event);
    }
    const auto& index = snapshot.assumptionActivity;
    EXPECT_TRUE(index.covers(snapshot.eventHistory));
    const struct {
        const char* assumption;
        std::optional<Instant> latest;
    } cases[] = {
        {"assumption.op", at(100)},
        {"assumption.ch", at(70)},
        // Created and never touched since.
        {"assumption.done", at(-600)},
        {"assumption.unknown", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assumption);
        EXPECT_EQ(index.latest(aid(c.assumption)), c.latest);
    }
    // Replaying the same events gives the same index.
    const auto replayed = reducer::replay(snapshot.eventHistory);
    EXPECT_TRUE(replayed.assumptionActivity.covers(replayed.eventHistory));
    EXPECT_EQ(replayed.assumptionActivity.latest(aid("assumption.op")), at(100));
}

TEST(AssumptionActivityIndexTest, AHistorySetWithoutReductionIsNotCoveredUntilTheNextReduction) {
    const auto reduced = project();
    ASSERT_TRUE(reduced.assumptionActivity.covers(reduced.eventHistory));

    auto appended = reduced;
    appended.eventHistory.push_back(challenged("hand.1", 900));
    EXPECT_FALSE(appended.assumptionActivity.covers(appended.eventHistory));

    // Replacing the last event keeps the length but not the event.
    auto replaced = reduced;
    replaced.eventHistory.back() = challenged("hand.2", 900, "assumption.gone");
    EXPECT_FALSE(replaced.assumptionActivity.covers(replaced.eventHistory));

    // The next reduction describes the whole history it finds, the hand-made event included.
    reducer::reduce(appended, commented("next", 950));
    EXPECT_TRUE(appended.assumptionActivity.covers(appended.eventHistory));
    EXPECT_EQ(appended.assumptionActivity.latest(aid("assumption.op")), at(900));

    EXPECT_TRUE(AssumptionActivityIndex().covers({}));
    EXPECT_FALSE(AssumptionActivityIndex().covers(reduced.eventHistory));
}

TEST(AssumptionActivityIndexTest, SnapshotEqualityAndHashIgnoreTheIndex) {
    const auto reduced = project();
    WorkspaceSnapshot copied = reduced;
    copied.assumptionActivity = AssumptionActivityIndex();
    EXPECT_EQ(copied, reduced);
    EXPECT_EQ(copied.hashValue(), reduced.hashValue());
}

}  // namespace assumption_activity_index_tests
}  // namespace dovede
