/*
 * Follows a done-clear run through its states and checks three small helpers used around it:
 * merging reported item frames, the celebration preference, and the colours of each signal tone. A
 * run is started with an ordered list of tasks, which are then marked cleared or failed one by one
 * or together. Clearing the last task does not end the run; only finish does.
 */
#include <gtest/gtest.h>

#include "core/models/board/DoneClearItemFrames.hpp"
#include "core/models/board/DoneClearSequenceState.hpp"
#include "core/models/board/DovedeCelebrationPreference.hpp"
#include "core/projections/board/SignalToneColors.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"

namespace dovede {
namespace done_clear_sequence_state_tests {

const WorkItemID a("work.a"), b("work.b"), c("work.c"), outsider("work.z");

TEST(DoneClearSequenceState, RunsFromStartToFinish) {
    DoneClearSequenceState state;
    EXPECT_FALSE(state.isActive());
    // A failure left from before is set by hand to show that start resets it.
    state.failedItemID = a;
    state.start({a, b, c});
    EXPECT_TRUE(state.isActive());
    EXPECT_EQ(state.failedItemID, std::nullopt);

    state.markCleared(b);
    // Marks for a task that was not part of the start are ignored, so the outsider neither changes
    // the remaining list nor becomes the failed task.
    state.markCleared(outsider);
    state.markFailed(outsider);
    EXPECT_EQ(state.remainingItemIDs(), (std::vector<WorkItemID>{a, c}));
    EXPECT_EQ(state.remainingItemIDSet(), (std::unordered_set<WorkItemID>{a, c}));
    EXPECT_EQ(state.failedItemID, std::nullopt);
    state.markFailed(c);
    EXPECT_EQ(state.failedItemID, c);

    state.markRemainingCleared();
    EXPECT_TRUE(state.remainingItemIDs().empty());
    EXPECT_TRUE(state.isActive()) << "active until finished";
    state.finish();
    // Finishing also drops the failed task c, since the state must equal a fresh one.
    EXPECT_EQ(state, DoneClearSequenceState{});
}

TEST(DoneClearItemFrames, TheLaterReportWins) {
    DoneClearItemFrames frames;
    frames.report(a, BoardRect{0, 0, 10, 10});
    DoneClearItemFrames later;
    later.report(a, BoardRect{5, 5, 10, 10});
    later.report(b, BoardRect{1, 2, 3, 4});
    // a is in both, so its frame becomes the one at 5, 5; b is only in the later report and is
    // added, giving two entries.
    frames.merge(later);
    EXPECT_EQ(frames.frames.at(a), (BoardRect{5, 5, 10, 10}));
    EXPECT_EQ(frames.frames.size(), 2u);
}

TEST(DovedeCelebrationPreference, OnUnlessTurnedOff) {
    InMemoryUserDefaults defaults;
    // Nothing is stored yet, so a missing value has to read as on and be told apart from a stored
    // false.
    EXPECT_TRUE(DovedeCelebrationPreference::isDoneClearEnabled(defaults));
    defaults.setBool("dovede.celebrateDoneClearEnabled", false);
    EXPECT_FALSE(DovedeCelebrationPreference::isDoneClearEnabled(defaults));
}

TEST(SignalToneColors, EachToneHasItsForegroundAndWash) {
    struct Case {
        SignalTone tone;
        ThemeColor foreground, wash;
    };
    // Neutral is the one tone without colours of its own name: it takes inkSoft on quiet.
    const std::vector<Case> cases{
        {SignalTone::neutral, DovedeColor::inkSoft, DovedeColor::quiet},
        {SignalTone::positive, DovedeColor::positive, DovedeColor::positiveWash},
        {SignalTone::warning, DovedeColor::warning, DovedeColor::warningWash},
        {SignalTone::critical, DovedeColor::critical, DovedeColor::criticalWash},
        {SignalTone::info, DovedeColor::info, DovedeColor::infoWash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.tone));
        EXPECT_EQ(foreground(c.tone), c.foreground);
        EXPECT_EQ(wash(c.tone), c.wash);
    }
    // The soft inks are ink at lower opacity; card and canvas share their components.
    EXPECT_EQ(DovedeColor::inkSoft, (ThemeColor{0.25, 0.27, 0.31, 0.8}));
    EXPECT_EQ(DovedeColor::inkMeta.opacity, 0.56);
    EXPECT_EQ(DovedeColor::card, DovedeColor::canvas.withOpacity(0.88));
}

}  // namespace done_clear_sequence_state_tests
}  // namespace dovede
