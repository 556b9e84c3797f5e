/*
 * Checks the guided tour's coach: which steps a journey stage yields, and which of them shows for
 * a given place in the window. A stage and a snapshot become an ordered list of steps; the
 * selection then filters that list by section, open creator and draft title, and per-run counters
 * decide how far along a run is. The first tests compare whole lists and their texts, the later
 * ones drive the selection through window positions or hand-made steps, and the last one checks
 * the factory that bundles stage, card and list. Expected texts and indexes are literal, so
 * rewording or moving a step means changing them here.
 */
#include <gtest/gtest.h>

#include "core/models/introduction/IntroductionCoachOrdinals.hpp"
#include "core/models/introduction/IntroductionCoachStyle.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "core/projections/introduction/IntroductionCoachProjection.hpp"
#include "core/projections/introduction/IntroductionWireProjectionFactory.hpp"

namespace dovede {
namespace introduction_coach_projection_tests {

using Stage = IntroductionJourneyStage;
using CoachRun = IntroductionCoachRun;
using Target = IntroductionCoachTarget;
using Action = IntroductionCoachAction;
using Section = NavigationSection;
namespace Coach = IntroductionCoachProjection;

// Two distinct ids let a test see which one a step carries. The confirmation stage receives both,
// and its clear-blocker target and action have to name story, the blocked task.
const WorkItemID story{"work.introduction.send-to-print"};
const WorkItemID mine{"work.mine"};

// Holds a single backlog task and no events, links or blockers. That is enough here because the
// tests hand the stage to the coach directly, so the snapshot only has to supply the task's title.
WorkspaceSnapshot snapshotWithMyTask(std::string title) {
    WorkspaceSnapshot snapshot;
    snapshot.workItems[mine] =
        testing::snapshots::task(mine.rawValue, WorkStatus::backlog, testing::snapshots::referenceNow, std::move(title));
    return snapshot;
}

// The parts of a step that say which one it is.
struct Shown {
    // Empty for a step that belongs to no run; such a step prints as "-" and is expected with
    // ordinal 0 in the tables.
    std::optional<CoachRun> run;
    std::int64_t ordinal;
    std::string heading;
    Target target;
    friend bool operator==(const Shown&, const Shown&) = default;
    // GoogleTest uses this operator for its failure messages. Only the target's kind is printed,
    // so two targets of one kind that compare unequal look alike in the message; check their ids
    // then.
    friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
        return out << (s.run ? rawValue(*s.run) : "-") << "/" << s.ordinal << " " << s.heading << " -> "
                   << rawValue(s.target.kind);
    }
};

// Drops the buttons, detail, card and precondition. Steps that differ only in those become equal
// here, which is why the script table can list "Name the work you'll own" twice in a row.
Shown shown(const IntroductionCoachStep& step) { return {step.run, step.effectiveOrdinal(), step.heading, step.target}; }

// Keeps the order and the duplicates of the step list, so comparing the result with an expected
// vector catches a missing, extra or moved step.
std::vector<Shown> script(const Stage& stage, const WorkspaceSnapshot& snapshot = {}) {
    std::vector<Shown> out;
    for (const auto& step : Coach::steps(stage, snapshot)) out.push_back(shown(step));
    return out;
}

TEST(IntroductionCoachScripts, EachStageTellsItsPartInOrder) {
    struct Case {
        const char* name;
        Stage stage;
        std::vector<Shown> expected;
    };
    // The creator's opening step appears twice with ordinal 0: one serves a draft without a title
    // and has no button, the other a draft with one. The creation run also stands ahead of the
    // opening run, and it is the one picked when both match, as the selection tests show.
    const std::vector<Case> cases = {
        {"needs an unblocking task: Varid Ez, task creation, opening",
         Stage::needsUnblockingTask(story),
         {{CoachRun::headsUp, 0, "Veze has requested a review", Target::requestContext(story)},
          {CoachRun::headsUp, 1, "Make the next step yours", Target::requestActions(story)},
          {CoachRun::taskCreation, 0, "Name the work you'll own", Target::taskCreatorTitleField()},
          {CoachRun::taskCreation, 0, "Name the work you'll own", Target::taskCreatorTitleField()},
          {CoachRun::taskCreation, 1, "Involve teammates when you need them", Target::taskCreatorRelationships()},
          {CoachRun::taskCreation, 2, "Add your task to the board", Target::taskCreatorSubmitControl()},
          {CoachRun::opening, 0, "See how Dovede moves work forward", Target::storyPanel()},
          {CoachRun::opening, 1, "The business card print run", Target::storyPanel()},
          {CoachRun::opening, 2, "See what Veze needs", Target::headsUpNavigation()}}},
        {"working on it: the board",
         Stage::workingOnUnblockingTask(mine),
         {{std::nullopt, 0, "You made the next step concrete", Target::boardLanes()},
          {std::nullopt, 0, "You made the next step concrete", Target::workNavigation()}}},
        {"needs confirmation: the blocked task's id, never the user's",
         Stage::needsUnblockConfirmation(mine, story),
         {{std::nullopt, 0, "Close the loop for Veze", Target::clearBlockerControl(story)},
          {std::nullopt, 0, "Is Veze unblocked?", Target::headsUpNavigation()}}},
        {"unavailable", Stage::unavailable(IntroductionUnavailableReason::incompleteSeed()),
         {{std::nullopt, 0, "Start Here could not be prepared", Target::projectSwitcher()}}},
        {"ready to graduate", Stage::readyToGraduate(), {{std::nullopt, 0, "You closed the loop", Target::nothing()}}},
        {"not an introduction", Stage::notIntroduction(), {}},
    };
    for (const auto& c : cases) {
        // All cases share the same expectation line, so the case name in the trace is what tells a
        // reader which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(script(c.stage, snapshotWithMyTask("Approve")), c.expected);
    }
}

// Covers what Shown leaves out: button titles, actions, cards, detail texts and preconditions, and
// then which card style each step gets.
TEST(IntroductionCoachScripts, ButtonsTextsAndCards) {
    const auto opening = Coach::steps(Stage::needsUnblockingTask(story), {});
    // Stops the test before the fixed indexes below could read past the end. Following the script,
    // 0 and 1 are the headsUp run, 2 to 5 task creation and 6 to 8 the opening.
    ASSERT_EQ(opening.size(), 9u);
    const auto& welcome = opening[6];
    EXPECT_EQ(welcome.primaryTitle, "Start the tour");
    EXPECT_EQ(welcome.primaryAction, Action::advance());
    // The first opening step has nothing before it, so it offers no way back; the last one, at
    // index 8, does.
    EXPECT_EQ(welcome.backAction, std::nullopt);
    ASSERT_TRUE(welcome.card);
    EXPECT_EQ(welcome.card->eyebrow, "START HERE \u00b7 GUIDED DEMO");
    EXPECT_EQ(welcome.card->timing, "About 4 minutes");
    EXPECT_EQ(welcome.card->secondaryTitle, "Just get started");
    EXPECT_EQ(welcome.card->steps.size(), 3u);
    EXPECT_EQ(opening[8].primaryAction, Action::journey(IntroductionJourneyAction::openHeadsUp()));
    EXPECT_EQ(opening[8].backAction, Action::back());
    // The task-creation steps apply only in Tasks with the creator open.
    for (std::size_t i = 2; i < 6; ++i) {
        EXPECT_EQ(opening[i].precondition.sections, IntroductionCoachSectionMatch::only({Section::work}));
        // The condition is an optional flag: true demands an open creator, while an empty value,
        // as in the hand-made steps further down, sets no condition at all.
        EXPECT_EQ(opening[i].precondition.creatorOpen, true);
    }
    // The text is compared whole, including the blank lines that separate its three paragraphs.
    EXPECT_EQ(opening[4].detail,
              "Assumptions are facts you're running with to complete a task. Tag a teammate when you want one "
              "confirmed.\n\nA blocker explains why work cannot move and who it is waiting on.\n\nVeze tagged you in "
              "the blocker on her task, which is why it appeared in Varid Ez. This task is already linked, so leave "
              "both empty here.");

    // The title goes between the quotation marks exactly as the snapshot holds it.
    const auto board = Coach::steps(Stage::workingOnUnblockingTask(mine), snapshotWithMyTask("  <b>Approve</b> "));
    // The two leading spaces, the bold tags and the trailing space all come back between the curly
    // quotes, so the title is neither trimmed nor escaped on its way into the text.
    EXPECT_EQ(board[0].detail,
              "These columns track how far each task has moved. Drag \u201c  <b>Approve</b> \u201d into Done once "
              "the approval is complete.");
    EXPECT_EQ(board[1].detail, "Your task is waiting on the board. Open Work to move \u201c  <b>Approve</b> \u201d "
                               "into Done.");
    // The id in the action is the one the stage carries, so the button opens exactly the task the
    // stage is about.
    EXPECT_EQ(board[1].primaryAction, Action::journey(IntroductionJourneyAction::showTask(mine)));
    // A stage may name a task the snapshot does not hold. The sentence then falls back to "your
    // task" inside the same quotation marks instead of showing an empty title.
    const auto missing = Coach::steps(Stage::workingOnUnblockingTask(WorkItemID("work.gone")), {});
    EXPECT_EQ(missing[1].detail, "Your task is waiting on the board. Open Work to move \u201cyour task\u201d into Done.");

    const auto confirm = Coach::steps(Stage::needsUnblockConfirmation(mine, story), {});
    // The stage takes the user's task first and the blocked task second. Clearing has to act on
    // the second: passing mine would aim at a task that is not the blocked one.
    EXPECT_EQ(confirm[0].primaryAction, Action::clearBlocker(story));
    EXPECT_EQ(confirm[1].detail,
              "Done does not automatically clear another person's blocker. Confirm the outcome in Varid Ez.");
    EXPECT_EQ(confirm[1].primaryTitle, "Open Varid Ez");

    const auto closing = Coach::steps(Stage::readyToGraduate(), {});
    ASSERT_TRUE(closing[0].card);
    EXPECT_EQ(closing[0].card->eyebrow, "TOUR COMPLETE");
    // Timing and second button are optional parts of a card. The welcome card fills both, the
    // closing card neither, and its eyebrow is what the two have in the same place with different
    // words.
    EXPECT_EQ(closing[0].card->timing, std::nullopt);
    EXPECT_EQ(closing[0].card->secondaryTitle, std::nullopt);
    EXPECT_EQ(closing[0].primaryAction, Action::journey(IntroductionJourneyAction::createProject()));
    // The closing step fits any section, so it can show wherever the user happens to be when the
    // loop is closed.
    EXPECT_EQ(closing[0].precondition.sections, IntroductionCoachSectionMatch::any());

    // Which card shows: the welcome card, the closing card, or a hint card.
    EXPECT_TRUE(IntroductionCoachStyle::of(welcome, Stage::needsUnblockingTask(story)).isWelcome());
    // Kept in a variable while the pointer from content() is read on the lines below. A null
    // pointer means a hint card, so the assertion has to come before the first dereference.
    const auto closingStyle = IntroductionCoachStyle::of(closing[0], Stage::readyToGraduate());
    ASSERT_NE(closingStyle.content(), nullptr);
    // The two checks together tell three styles apart: welcome is true for the first, the closing
    // card has content without being welcome, and a hint card has no content.
    EXPECT_FALSE(closingStyle.isWelcome());
    EXPECT_EQ(closingStyle.content()->primaryTitle, "Create your project");
    EXPECT_EQ(closingStyle.content()->steps.front().title, "You found out who was waiting");
    EXPECT_EQ(IntroductionCoachStyle::of(opening[7], Stage::needsUnblockingTask(story)).content(), nullptr);
}

// The needsUnblockingTask script walked as the window content walks it.
struct Position {
    // The defaults describe the Tasks screen with the creator closed, so a case names only what
    // differs from that.
    Section section = Section::work;
    bool creatorOpen = false;
    bool draftHasTitle = false;
};

// Builds the script afresh, lets the selection pick, and returns the heading, or nothing if no
// step fits. The optional out parameter is empty both when no step was picked and when the picked
// step has no button, so the heading is needed to tell these apart.
std::optional<std::string> headingAt(const Position& at, const IntroductionCoachOrdinals& ordinals,
                                     std::optional<std::string>* primaryTitle = nullptr) {
    const auto steps = Coach::steps(Stage::needsUnblockingTask(story), {});
    // Only the counters go into the pick; the matching runs stored beside them in the ordinals are
    // not passed.
    const auto step = Coach::step(steps, at.section, at.creatorOpen, at.draftHasTitle, ordinals.values);
    if (primaryTitle) *primaryTitle = step ? step->primaryTitle : std::nullopt;
    return step ? std::optional(step->heading) : std::nullopt;
}

TEST(IntroductionCoachSelection, PicksByPositionRunAndCounter) {
    using O = IntroductionCoachOrdinals;
    const Position tasks{};
    const Position headsUp{Section::headsUp};
    // The two creator positions differ only in whether the draft has a title, which is what
    // chooses between the twin steps at ordinal 0.
    const Position creatorEmpty{Section::work, true, false};
    const Position creatorTitled{Section::work, true, true};
    struct Case {
        const char* name;
        Position at;
        O ordinals;
        std::optional<std::string> heading;
        std::optional<std::string> primaryTitle;
    };
    // A counter picks the furthest matching step that does not lie beyond it: opening has ordinals
    // 0, 1 and 2, so a counter of 9 still gives 2. Each run reads its own counter, hence opening
    // at 2 leaves the request at its first step. With the title cleared at creation counter 1, the
    // later steps no longer fit and the pick falls back to ordinal 0.
    const std::vector<Case> cases = {
        {"opening first", tasks, O::empty(), "See how Dovede moves work forward", "Start the tour"},
        {"one advance", tasks, O::empty().advancing(CoachRun::opening), "The business card print run", "Continue"},
        {"back again", tasks, O::empty().advancing(CoachRun::opening).goingBack(CoachRun::opening),
         "See how Dovede moves work forward", "Start the tour"},
        {"two advances", tasks, O::empty().advancing(CoachRun::opening).advancing(CoachRun::opening), "See what Veze needs",
         "Open Varid Ez"},
        {"a counter past the end keeps the last", tasks, O{{{CoachRun::opening, 9}}, {}}, "See what Veze needs",
         "Open Varid Ez"},
        {"settings shows the opening", Position{Section::settings}, O::empty(), "See how Dovede moves work forward",
         "Start the tour"},
        {"Varid Ez: the request", headsUp, O::empty(), "Veze has requested a review", "Show me the next step"},
        {"Varid Ez: the opening counter does not count there", headsUp, O{{{CoachRun::opening, 2}}, {}},
         "Veze has requested a review", "Show me the next step"},
        {"Varid Ez after advance", headsUp, O::empty().advancing(CoachRun::headsUp), "Make the next step yours",
         std::nullopt},
        {"creator open, no title: no button", creatorEmpty, O::empty(), "Name the work you'll own", std::nullopt},
        {"creator open with a title", creatorTitled, O::empty(), "Name the work you'll own",
         "Next: assumptions & blockers"},
        {"creator beats the opening even when it is further", creatorTitled, O{{{CoachRun::opening, 2}}, {}},
         "Name the work you'll own", "Next: assumptions & blockers"},
        {"teammates", creatorTitled, O::empty().advancing(CoachRun::taskCreation), "Involve teammates when you need them",
         "Next: create your task"},
        {"submit", creatorTitled, O{{{CoachRun::taskCreation, 2}}, {}}, "Add your task to the board", std::nullopt},
        {"title cleared at counter 1: the no-button step returns", creatorEmpty,
         O::empty().advancing(CoachRun::taskCreation), "Name the work you'll own", std::nullopt},
        {"an explicit 0 is a missing entry", tasks, O{{{CoachRun::opening, 0}, {CoachRun::headsUp, 4}}, {}},
         "See how Dovede moves work forward", "Start the tour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case starts empty and no button title is carried
        // over from the case before.
        std::optional<std::string> primary;
        EXPECT_EQ(headingAt(c.at, c.ordinals, &primary), c.heading);
        EXPECT_EQ(primary, c.primaryTitle);
    }
}

TEST(IntroductionCoachSelection, StandAloneStepsAndEmptyLists) {
    // Sets no condition on section, creator or title, so run and ordinal alone decide whether the
    // step can be picked.
    auto runStep = [](CoachRun run, std::int64_t ordinal, std::string heading) {
        IntroductionCoachStep step;
        step.run = run;
        step.ordinal = ordinal;
        step.precondition = {IntroductionCoachSectionMatch::any(), std::nullopt, std::nullopt};
        step.heading = std::move(heading);
        return step;
    };
    // Leaves the run unset, which makes the step independent of every counter; only its section
    // condition can rule it out.
    auto alone = [](std::string heading, IntroductionCoachSectionMatch sections) {
        IntroductionCoachStep step;
        step.precondition = {std::move(sections), std::nullopt, std::nullopt};
        step.heading = std::move(heading);
        return step;
    };
    // The list exercises each rule once. An only-match with no sections fits nowhere, so
    // "elsewhere" is skipped, and an except-match with no sections excludes nothing. "first alone"
    // therefore wins over the run step, although that one stands earlier and its counter is at 5,
    // and over "second alone" by coming first.
    const std::vector<IntroductionCoachStep> steps = {
        runStep(CoachRun::opening, 0, "run"), alone("elsewhere", IntroductionCoachSectionMatch::only({})),
        alone("first alone", IntroductionCoachSectionMatch::except({})), alone("second alone", IntroductionCoachSectionMatch::any())};
    const std::map<CoachRun, std::int64_t> far{{CoachRun::opening, 5}};
    EXPECT_EQ(Coach::step(steps, Section::work, false, false, far)->heading, "first alone");
    // Stand-alone steps that fit are not reported, since they have no run to name.
    EXPECT_EQ(Coach::matchingRuns(steps, Section::work, false, false), std::vector{CoachRun::opening});

    // An empty list, and a list where nothing fits, both give no step rather than a default one.
    EXPECT_EQ(Coach::step({}, Section::work, false, false, far), std::nullopt);
    EXPECT_EQ(Coach::step({alone("never", IntroductionCoachSectionMatch::only({}))}, Section::work, false, false, far),
              std::nullopt);
    // A run whose only steps start above its counter has no pick.
    EXPECT_EQ(Coach::step({runStep(CoachRun::headsUp, 1, "later")}, Section::work, false, false, {}), std::nullopt);
}

TEST(IntroductionCoachSelection, MatchingRunsAndCounters) {
    const auto steps = Coach::steps(Stage::needsUnblockingTask(story), {});
    // A run is listed once however many of its steps fit: three opening steps match here and give
    // one entry.
    EXPECT_EQ(Coach::matchingRuns(steps, Section::work, true, false), (std::vector{CoachRun::taskCreation, CoachRun::opening}));
    EXPECT_EQ(Coach::matchingRuns(steps, Section::headsUp, false, false), std::vector{CoachRun::headsUp});
    // The creator flags do not help outside Tasks. The creation steps also demand the work
    // section, so only the opening is left in settings.
    EXPECT_EQ(Coach::matchingRuns(steps, Section::settings, true, true), std::vector{CoachRun::opening});

    auto ordinals = IntroductionCoachOrdinals::empty();
    ordinals.matching = {CoachRun::opening};
    // Going back from a missing entry counts as going back from 0 and stays at 0 instead of
    // reaching -1. The entry is written out, and the matching runs are carried over unchanged.
    const auto back = ordinals.goingBack(CoachRun::headsUp);
    EXPECT_EQ(back.values, (std::map<CoachRun, std::int64_t>{{CoachRun::headsUp, 0}}));
    EXPECT_EQ(back.matching, ordinals.matching);
    // Starts from a missing entry, so the two advances count 0, 1, 2.
    EXPECT_EQ(ordinals.advancing(CoachRun::opening).advancing(CoachRun::opening).value(CoachRun::opening), 2);
    // Of these three runs, only the opening is not restarted on re-entry; the other two are.
    EXPECT_TRUE(restartsOnReentry(CoachRun::headsUp));
    EXPECT_TRUE(restartsOnReentry(CoachRun::taskCreation));
    EXPECT_FALSE(restartsOnReentry(CoachRun::opening));
}

TEST(IntroductionWireProjectionFactory, BundlesStageCardAndScript) {
    const WorkspaceSnapshot snapshot;
    // Without an introduction version the project is an ordinary one, and there is no bundle at
    // all, as opposed to a bundle with an empty script.
    EXPECT_EQ(IntroductionWireProjectionFactory::make(std::nullopt, snapshot), std::nullopt);
    // Version 2 is not supported, yet it still yields a bundle, so that the user gets a card
    // saying the example could not be prepared.
    const auto bundle = IntroductionWireProjectionFactory::make(std::int64_t{2}, snapshot);
    ASSERT_TRUE(bundle);
    const auto stage = Stage::unavailable(IntroductionUnavailableReason::unsupportedVersion(2));
    EXPECT_EQ(bundle->stage, stage);
    EXPECT_EQ(bundle->presentation.heading, "Start Here could not be prepared");
    // The script has to equal the one built from the same stage and snapshot, which ties the three
    // parts of the bundle to a single stage.
    EXPECT_EQ(bundle->coach, Coach::steps(stage, snapshot));
}

}  // namespace introduction_coach_projection_tests
}  // namespace dovede
