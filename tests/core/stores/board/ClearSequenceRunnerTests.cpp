/*
 * Drives a ClearSequenceRunner on a virtual scheduler, so a sequence of more than a second takes
 * no real time and its end can be pinned to a hundredth of a second. The fixture's clear callback
 * only counts, which shows how often the store would have been asked to clear. Boards are built by
 * hand: one goes into begin, and a later one plays the live board that displayedColumns is
 * compared with.
 */
#include <gtest/gtest.h>

#include "core/stores/board/ClearSequenceRunner.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede {
namespace clear_sequence_runner_tests {

BoardColumnProjection column(WorkLane lane, int cards, const std::string& prefix) {
    BoardColumnProjection result;
    result.id = lane;
    result.title = std::string(title(lane));
    for (int i = 0; i < cards; ++i) {
        WorkItemCardProjection card;
        card.id = WorkItemID(prefix + std::to_string(i));
        result.activeItems.push_back(card);
    }
    return result;
}

std::vector<BoardColumnProjection> board(int doneCards) {
    return {column(WorkLane::backlog, 2, "backlog."), column(WorkLane::inProgress, 1, "progress."),
            column(WorkLane::done, doneCards, "done.")};
}

// The IDs have to match those board() gives its Done cards, "done.0" onwards, since a burst is
// placed by the frame reported for a card.
DoneClearItemFrames framesFor(int cards) {
    DoneClearItemFrames frames;
    for (int i = 0; i < cards; ++i) frames.report(WorkItemID("done." + std::to_string(i)), BoardRect{0, 100.0 * i, 200, 80});
    return frames;
}

struct RunnerFixture : ::testing::Test {
    VirtualScheduler scheduler;
    int clears = 0;
    // Declared last, so it is destroyed before the scheduler and the counter its callback writes
    // to.
    ClearSequenceRunner runner{scheduler, [this] { ++clears; }};
};

TEST_F(RunnerFixture, ChoosesBetweenSequenceImmediateClearAndNothing) {
    using Outcome = ClearSequenceRunner::Outcome;
    struct Case {
        const char* name;
        std::vector<BoardColumnProjection> columns;
        bool celebrationsEnabled;
        bool reduceMotion;
        Outcome outcome;
        int clears;
    };
    const std::vector<Case> cases{
        {"celebrated", board(9), true, false, Outcome::celebrated, 1},
        {"celebrations off", board(9), false, false, Outcome::clearedAtOnce, 1},
        {"reduce motion", board(3), true, true, Outcome::clearedAtOnce, 1},
        {"empty Done lane", board(0), true, false, Outcome::ignored, 0},
        {"no Done column", {column(WorkLane::backlog, 2, "backlog.")}, true, false, Outcome::ignored, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The celebrated case leaves the shared runner clearing, and the next begin would then be
        // ignored.
        runner.tearDown();
        clears = 0;
        EXPECT_EQ(runner.begin(c.columns, c.celebrationsEnabled, c.reduceMotion), c.outcome);
        // Nothing has advanced the scheduler yet, so the clear is made inside begin, even when a
        // sequence follows it.
        EXPECT_EQ(clears, c.clears);
        EXPECT_EQ(runner.isClearing(), c.outcome == Outcome::celebrated);
        EXPECT_TRUE(runner.celebration().bursts().empty() || c.outcome == Outcome::celebrated);
    }
}

TEST_F(RunnerFixture, NineDoneCardsClearOnceWithEightCardBurstsThenOneBatchAndEndAtOnePointThree) {
    runner.celebration().setItemFrames(framesFor(9));
    std::vector<int> intensities;
    std::size_t seen = 0;
    // Bursts expire while the sequence runs, so the list shrinks as well as grows. Setting seen to
    // the current size on each change keeps the next appended burst from being skipped.
    runner.celebration().setChangeObserver([&] {
        const auto& bursts = runner.celebration().bursts();
        for (std::size_t i = seen; i < bursts.size(); ++i) intensities.push_back(bursts[i].intensity);
        seen = bursts.size();
    });
    const auto live = board(9);
    ASSERT_EQ(runner.begin(live, true, false), ClearSequenceRunner::Outcome::celebrated);
    // A second request while the sequence runs asks nothing more.
    EXPECT_EQ(runner.begin(live, true, false), ClearSequenceRunner::Outcome::ignored);

    // The store has deleted the tasks; the board still lets the copied cards go.
    const auto cleared = board(0);
    // Index 2 is the Done lane. The live lane is empty, yet eight copied cards show: nine less the
    // one that left inside begin.
    EXPECT_EQ(runner.celebration().displayedColumns(cleared)[2].items().size(), 8u);
    // Eight cards at 0.14 s make 1.12 s, and the batch adds 0.18 s, so the end falls at 1.30 s.
    scheduler.advance(1.29);
    EXPECT_TRUE(runner.isClearing());
    scheduler.advance(0.01);
    EXPECT_FALSE(runner.isClearing());
    EXPECT_EQ(runner.celebration().displayedColumns(cleared), cleared);

    EXPECT_EQ(clears, 1);
    std::vector<int> expected(8, DoneClearCelebration::cardBurstIntensity);
    expected.push_back(DoneClearCelebration::batchBurstIntensity);
    EXPECT_EQ(intensities, expected);
}

TEST_F(RunnerFixture, HidingMidSequenceDropsBurstsAndRestoresTheLiveLane) {
    runner.celebration().setItemFrames(framesFor(5));
    ASSERT_EQ(runner.begin(board(5), true, false), ClearSequenceRunner::Outcome::celebrated);
    scheduler.advance(0.3);
    // Cards the store's clear left in place come back when the sequence stops.
    const auto live = board(2);
    EXPECT_NE(runner.celebration().displayedColumns(live), live);
    ASSERT_FALSE(runner.celebration().bursts().empty());

    runner.tearDown();
    EXPECT_FALSE(runner.isClearing());
    EXPECT_TRUE(runner.celebration().bursts().empty());
    EXPECT_EQ(runner.celebration().displayedColumns(live), live);
    // Runs well past the normal end, to show that no step left over from the stopped sequence
    // clears again.
    scheduler.advance(5);
    EXPECT_EQ(clears, 1);
    // A new clear may start once the board is back.
    EXPECT_EQ(runner.begin(live, true, false), ClearSequenceRunner::Outcome::celebrated);
}

}  // namespace clear_sequence_runner_tests
}  // namespace dovede
