/*
 * Checks the timing and content of the Done lane's clearing sequence on a virtual clock. begin
 * takes a copy of the column; up to eight cards leave singly, 0.14 s apart, and the rest leave
 * together 0.18 s before the end. Bursts appear over the frames reported beforehand, and
 * displayedColumns shows the copied cards still waiting until the live board takes over again. The
 * tests advance the scheduler by exact amounts, so the expected counts follow from those
 * intervals.
 */
#include <gtest/gtest.h>

#include "core/stores/board/DoneClearCelebration.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"

namespace dovede {
namespace done_clear_celebration_tests {

// With ten cards, 2, 5 and 8 are blocked, so the display order is 0, 1, 3, 4, 6, 7, 9, 2, 5, 8 and
// not the order of the indexes.
BoardColumnProjection doneColumn(int cards) {
    BoardColumnProjection column;
    column.id = WorkLane::done;
    column.title = "Done";
    for (int i = 0; i < cards; ++i) {
        WorkItemCardProjection card;
        card.id = WorkItemID("work." + std::to_string(i));
        // Blocked cards follow the active ones in display order.
        (i % 3 == 2 ? column.blockedItems : column.activeItems).push_back(card);
    }
    return column;
}

// Every card i has the frame (0, 100 i, 200, 80).
DoneClearItemFrames framesFor(int cards) {
    DoneClearItemFrames frames;
    for (int i = 0; i < cards; ++i) frames.report(WorkItemID("work." + std::to_string(i)), BoardRect{0, 100.0 * i, 200, 80});
    return frames;
}

struct CelebrationFixture : ::testing::Test {
    VirtualScheduler scheduler;
    int nextBurst = 0;
    // The ID maker counts up as it is called, so nextBurst also tells how many bursts were made.
    // It captures the fixture, and being declared after the scheduler and the counter, the
    // celebration is destroyed before them.
    DoneClearCelebration celebration{scheduler, [this] {
                                         UUID id;
                                         id.bytes[15] = static_cast<std::uint8_t>(++nextBurst);
                                         return id;
                                     }};
    std::vector<int> burstIntensities() const {
        std::vector<int> intensities;
        for (const auto& burst : celebration.bursts()) intensities.push_back(burst.intensity);
        return intensities;
    }
};

TEST_F(CelebrationFixture, BurstCountsAndSequenceLength) {
    struct Case {
        int cards;
        int cardBursts;
        bool batch;
        double length;
    };
    // Single cards take 0.14 s each, so 8 give 1.12 s. Further cards share one step of 0.18 s,
    // which is why 9 and 20 cards both end at 1.30 s.
    for (const Case& c : std::vector<Case>{{1, 1, false, 0.14}, {8, 8, false, 1.12}, {9, 8, true, 1.30}, {20, 8, true, 1.30}}) {
        SCOPED_TRACE(c.cards);
        // Bursts outlast the sequence, so leftovers of the previous case would be counted as new
        // ones once seen is back at zero.
        celebration.tearDown();
        celebration.setItemFrames(framesFor(c.cards));
        int bursts18 = 0, bursts12 = 0;
        std::size_t seen = 0;
        celebration.setChangeObserver([&] {
            const auto& bursts = celebration.bursts();
            for (std::size_t i = seen; i < bursts.size(); ++i) (bursts[i].intensity == 18 ? bursts18 : bursts12)++;
            seen = bursts.size();
        });
        ASSERT_TRUE(celebration.begin(doneColumn(c.cards)));
        EXPECT_TRUE(celebration.state().isActive());
        // Stopping a millisecond short and then going on pins the length from both sides.
        scheduler.advance(c.length - 0.001);
        EXPECT_TRUE(celebration.state().isActive()) << "still running just before its length";
        scheduler.advance(0.001);
        EXPECT_FALSE(celebration.state().isActive());
        EXPECT_EQ(celebration.clearingDoneColumn(), std::nullopt);
        EXPECT_EQ(bursts18, c.cardBursts);
        EXPECT_EQ(bursts12, c.batch ? 1 : 0);
        // The observer refers to locals of this pass of the loop and must be gone before they are.
        celebration.setChangeObserver(nullptr);
        seen = 0;
    }
}

TEST_F(CelebrationFixture, CardsLeaveOneByOneThenTogether) {
    celebration.setItemFrames(framesFor(10));
    const auto live = std::vector<BoardColumnProjection>{doneColumn(0)};
    ASSERT_TRUE(celebration.begin(doneColumn(10)));
    // The first card left at once, with a burst over its centre.
    EXPECT_EQ(celebration.state().remainingItemIDs().size(), 9u);
    ASSERT_EQ(celebration.bursts().size(), 1u);
    EXPECT_EQ(celebration.bursts()[0].origin, (BoardPoint{100, 40}));
    EXPECT_EQ(celebration.displayedColumns(live)[0].items().size(), 9u);

    // The first card left at 0 s, so seven more steps bring the count to eight, and two of the ten
    // remain.
    scheduler.advance(0.14 * 7);
    EXPECT_EQ(celebration.state().remainingItemIDs().size(), 2u);
    // Eight bursts so far, one per 0.14 s; each lasts 0.82 s, so the first two are gone.
    EXPECT_EQ(burstIntensities(), std::vector<int>(6, 18));

    scheduler.advance(0.14);
    EXPECT_TRUE(celebration.state().remainingItemIDs().empty());
    // The burst of 0.28 s is gone too; the batch burst joins the last five.
    EXPECT_EQ(burstIntensities(), (std::vector<int>{18, 18, 18, 18, 18, 12}));
    EXPECT_EQ(celebration.bursts().back().origin, (BoardPoint{100, 0})) << "top centre of the reported frames";
    EXPECT_TRUE(celebration.state().isActive());

    // The batch left at 1.12 s, and its 0.18 s bring the sequence to its end at 1.30 s.
    scheduler.advance(0.18);
    EXPECT_FALSE(celebration.state().isActive());
    EXPECT_EQ(celebration.displayedColumns(live), live);
    // The batch burst is younger than the end of the sequence is early, so it is still showing
    // then and needs this extra time to go.
    scheduler.advance(1);
    EXPECT_TRUE(celebration.bursts().empty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(CelebrationFixture, BurstsNeedAFrameOrAFallback) {
    ASSERT_TRUE(celebration.begin(doneColumn(9)));
    scheduler.advance(2);
    EXPECT_EQ(nextBurst, 0) << "no frames reported: no bursts, the sequence still runs";
    EXPECT_FALSE(celebration.state().isActive());
}

TEST_F(CelebrationFixture, BeginIsRefusedWhileRunningOrWithoutCards) {
    EXPECT_FALSE(celebration.begin(doneColumn(0)));
    ASSERT_TRUE(celebration.begin(doneColumn(3)));
    EXPECT_FALSE(celebration.begin(doneColumn(5)));
    // The refused begin left the running sequence alone: still three cards, not five.
    EXPECT_EQ(celebration.state().orderedItemIDs.size(), 3u);
    celebration.tearDown();
    EXPECT_FALSE(celebration.state().isActive());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(DoneClearCelebrationPolicy, PlaysOnlyWhenEnabledAndMotionIsWelcome) {
    // Reduced motion, the second argument, overrules an enabled setting.
    EXPECT_TRUE(DoneClearCelebration::plays(true, false));
    EXPECT_FALSE(DoneClearCelebration::plays(true, true));
    EXPECT_FALSE(DoneClearCelebration::plays(false, false));
}

}  // namespace done_clear_celebration_tests
}  // namespace dovede
