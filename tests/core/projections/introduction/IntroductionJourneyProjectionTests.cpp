/*
 * Checks how the tour's stage is worked out from a project's introduction version and its
 * snapshot, how many tasks count as the user's own, and which card each stage gets. The version
 * decides first; for version 1 the seed marker, the story task, its blocker and the tasks linked
 * to it settle the rest. Most cases build their snapshot by hand through a small chainable
 * builder, while one replays the events of the real seed to show that both start at the same
 * stage.
 */
#include <gtest/gtest.h>

#include "core/models/introduction/IntroductionJourneyPresentation.hpp"
#include "core/projections/introduction/IntroductionJourneyProjection.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"

namespace dovede {
namespace introduction_journey_projection_tests {

using Stage = IntroductionJourneyStage;
using Reason = IntroductionUnavailableReason;
using testing::snapshots::referenceNow;

// The projection has to find the story under this id, and the stage after replaying the real seed
// is compared with it too, so it must stay in step with the factory.
const WorkItemID story{"work.introduction.send-to-print"};
const WorkItemID printer{"work.introduction.choose-printer"};
const WorkItemID a{"work.a"};
const WorkItemID b{"work.b"};

// A "Start Here" snapshot built field by field: the seed marker event, the story task
// blocked on the approval and the completed printer task. Steps of the tour are added
// as the store would leave them.
struct Journey {
    WorkspaceSnapshot snapshot;
    // Numbers the link events, so that each gets an id of its own: "event.1", "event.2" and so on.
    int events = 0;

    // Puts the marker event in first, which withoutSeedMarker() depends on. The story starts with
    // both a blocked status and a blocker entry, and the two can later change independently.
    Journey() {
        snapshot.eventHistory.push_back(WorkspaceEvent::WorkspaceLoaded{
            WorkspaceEventID("event.seed"), WorkspaceCommandID("command.introduction.v1"), referenceNow, {}, {}, {}});
        add(story, WorkStatus::blocked, "Send the cards to print");
        add(printer, WorkStatus::complete, "Choose a printer");
        snapshot.blockers[story] = testing::snapshots::blocker(BlockerKind::review, "Approve the final card details");
    }
    // Replaces a task already stored under the id. It returns a reference so that calls can be
    // chained from a temporary; storing the result in a case copies the journey before that
    // temporary is gone.
    Journey& add(const WorkItemID& id, WorkStatus status, std::string title = "") {
        snapshot.workItems[id] = testing::snapshots::task(id.rawValue, status, referenceNow, std::move(title));
        return *this;
    }
    // Writes the current link and appends an event for it. A task has one link entry, so linking
    // again overwrites the entry but adds a second event, which is what moves the task to the
    // front.
    Journey& link(const WorkItemID& id, const WorkItemID& target = story) {
        snapshot.unblockingLinks[id] = target;
        snapshot.eventHistory.push_back(WorkspaceEvent::UnblockingTaskLinked{
            WorkspaceEventID("event." + std::to_string(++events)), WorkspaceCommandID("command.link"), referenceNow,
            id, target});
        return *this;
    }
    // A link whose linking event is not in the history (for example, folded from older data).
    Journey& linkWithoutEvent(const WorkItemID& id) {
        snapshot.unblockingLinks[id] = story;
        return *this;
    }
    // The task must have been added before, because at() does not create a missing entry. Links
    // and blockers stay as they are: finishing a task does not clear the story's blocker.
    Journey& complete(const WorkItemID& id) {
        snapshot.workItems.at(id).status = WorkStatus::complete;
        return *this;
    }
    // Leaves the link and its event in place, which gives the state of a link whose task no longer
    // exists.
    Journey& remove(const WorkItemID& id) {
        snapshot.workItems.erase(id);
        return *this;
    }
    // Removes only the blocker entry; the story's status remains blocked. Cases built this way
    // show that the missing blocker, not the status, makes the tour ready to graduate.
    Journey& clearBlocker() {
        snapshot.blockers.erase(story);
        return *this;
    }
    // Erases the first event, so it may be called once per journey. A second call would remove a
    // link event, or be undefined on an empty history.
    Journey& withoutSeedMarker() {
        snapshot.eventHistory.erase(snapshot.eventHistory.begin());
        return *this;
    }
};

TEST(IntroductionJourneyProjection, StageFollowsTheStory) {
    struct Case {
        const char* name;
        Journey journey;
        Stage expected;
    };
    // The later letter is added and linked first in the case without events, so the expected
    // work.m can only come from ordering by identifier, not from the order of insertion.
    const WorkItemID z{"work.z"};
    const WorkItemID m{"work.m"};
    // While the blocker stands, a completed link outranks an open one: with a and b linked in that
    // order and only a completed, the stage asks for confirmation of a, although b was linked
    // later. Among links of the same kind the latest event wins, and links without an event
    // follow. Once the blocker is gone, the links no longer matter. A story completed with its
    // blocker still in place contradicts itself and is reported as inconsistent.
    const std::vector<Case> cases = {
        {"freshly seeded", Journey(), Stage::needsUnblockingTask(story)},
        {"an unlinked task changes nothing", Journey().add(a, WorkStatus::inMotion), Stage::needsUnblockingTask(story)},
        {"a task linked to another target is not a link of the story",
         Journey().add(a, WorkStatus::backlog).link(a, printer), Stage::needsUnblockingTask(story)},
        {"one open link", Journey().add(a, WorkStatus::backlog).link(a), Stage::workingOnUnblockingTask(a)},
        {"the latest link shows first",
         Journey().add(a, WorkStatus::backlog).add(b, WorkStatus::inMotion).link(a).link(b),
         Stage::workingOnUnblockingTask(b)},
        {"relinking moves a task to the front",
         Journey().add(a, WorkStatus::backlog).add(b, WorkStatus::backlog).link(a).link(b).link(a),
         Stage::workingOnUnblockingTask(a)},
        {"links without an event come last, by identifier",
         Journey().add(z, WorkStatus::backlog).add(m, WorkStatus::backlog).linkWithoutEvent(z).linkWithoutEvent(m),
         Stage::workingOnUnblockingTask(m)},
        {"an event-named link precedes unnamed ones",
         Journey().add(m, WorkStatus::backlog).add(z, WorkStatus::backlog).linkWithoutEvent(m).link(z),
         Stage::workingOnUnblockingTask(z)},
        {"the earlier link completed",
         Journey().add(a, WorkStatus::backlog).add(b, WorkStatus::backlog).link(a).link(b).complete(a),
         Stage::needsUnblockConfirmation(a, story)},
        {"both links completed: the latest",
         Journey().add(a, WorkStatus::backlog).add(b, WorkStatus::backlog).link(a).link(b).complete(a).complete(b),
         Stage::needsUnblockConfirmation(b, story)},
        {"a link whose task was deleted is ignored", Journey().add(a, WorkStatus::complete).link(a).remove(a),
         Stage::needsUnblockingTask(story)},
        {"blocker cleared with an open link", Journey().add(a, WorkStatus::backlog).link(a).clearBlocker(),
         Stage::readyToGraduate()},
        {"blocker cleared without any link", Journey().clearBlocker(), Stage::readyToGraduate()},
        {"story completed after the blocker cleared", Journey().clearBlocker().complete(story),
         Stage::readyToGraduate()},
        {"story completed while still blocked", Journey().add(a, WorkStatus::complete).link(a).complete(story),
         Stage::unavailable(Reason::inconsistentState())},
        {"story task deleted", Journey().remove(story), Stage::unavailable(Reason::incompleteSeed())},
        {"no seed marker although the story exists", Journey().withoutSeedMarker(),
         Stage::unavailable(Reason::incompleteSeed())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The version is fixed at 1, the supported one, so the snapshot alone decides the result.
        EXPECT_EQ(IntroductionJourneyProjection::stage(std::int64_t{1}, c.journey.snapshot), c.expected);
    }
}

TEST(IntroductionJourneyProjection, VersionDecidesBeforeTheSnapshot) {
    const auto seeded = Journey().snapshot;
    // No version means an ordinary project, even though this snapshot holds the complete story.
    EXPECT_EQ(IntroductionJourneyProjection::stage(std::nullopt, seeded), Stage::notIntroduction());
    // Values on both sides of 1 are refused despite an intact snapshot, and the refused number is
    // handed on in the reason.
    for (std::int64_t version : {0, 2, -1}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(IntroductionJourneyProjection::stage(version, seeded),
                  Stage::unavailable(Reason::unsupportedVersion(version)));
    }
    // With the right version an empty snapshot is a damaged introduction, not an ordinary project.
    EXPECT_EQ(IntroductionJourneyProjection::stage(std::int64_t{1}, WorkspaceSnapshot::empty()),
              Stage::unavailable(Reason::incompleteSeed()));

    // The overload taking a project pointer reads the version from it. The same project goes from
    // ordinary to introduction when only that field is set, and a null pointer counts as no
    // introduction.
    WorkspaceProject project{ProjectID("project.start"), "Start Here", referenceNow, referenceNow, referenceNow};
    EXPECT_EQ(IntroductionJourneyProjection::stage(&project, seeded), Stage::notIntroduction());
    project.introductionVersion = 1;
    EXPECT_EQ(IntroductionJourneyProjection::stage(&project, seeded), Stage::needsUnblockingTask(story));
    EXPECT_EQ(IntroductionJourneyProjection::stage(nullptr, seeded), Stage::notIntroduction());
}

// Ties the hand-built journey to the real data: the events the factory makes, folded by the
// reducer, must lead to the same first stage as a fresh Journey.
TEST(IntroductionJourneyProjection, TheRealSeedStartsTheStory) {
    auto events = IntroductionWorkspaceFactory::events(IntroductionWorkspaceFactory::version1CommandID, "Ann",
                                                       "ann@example.com", 1, referenceNow);
    // The factory can fail, so its result is checked before it is dereferenced for the replay.
    ASSERT_TRUE(events);
    auto snapshot = WorkspaceReducer::replay(*events);
    EXPECT_EQ(IntroductionJourneyProjection::stage(std::int64_t{1}, snapshot), Stage::needsUnblockingTask(story));
}

TEST(IntroductionJourneyProjection, UserContentCountLeavesOutTheStoryAndItsLinks) {
    WorkspaceProject introduction{ProjectID("project.start"), "Start Here", referenceNow, referenceNow, referenceNow};
    introduction.introductionVersion = 1;
    struct Case {
        const char* name;
        Journey journey;
        std::int64_t count;
    };
    // Left out are the two seeded tasks and tasks linked to the story; a link to the printer task
    // does not exempt a task. Status plays no part, so open and completed tasks count alike. In
    // the mixed case a is linked and drops out, while the completed b remains, giving 1.
    const std::vector<Case> cases = {
        {"nothing added", Journey(), 0},
        {"one unlinked open task", Journey().add(a, WorkStatus::backlog), 1},
        {"one unlinked completed task", Journey().add(a, WorkStatus::complete), 1},
        {"a linked task is part of the story", Journey().add(a, WorkStatus::backlog).link(a), 0},
        {"a task linked to the printer task counts", Journey().add(a, WorkStatus::backlog).link(a, printer), 1},
        {"linked and unlinked", Journey().add(a, WorkStatus::backlog).add(b, WorkStatus::complete).link(a), 1},
        {"without the seed marker the count still applies", Journey().add(a, WorkStatus::backlog).withoutSeedMarker(),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntroductionJourneyProjection::userContentCount(&introduction, c.journey.snapshot), c.count);
    }

    // This snapshot holds one task that would count, as the table above shows, so each 0 below
    // comes from the project: none given, an unsupported version, or no version.
    const auto withExtra = Journey().add(a, WorkStatus::backlog).snapshot;
    EXPECT_EQ(IntroductionJourneyProjection::userContentCount(nullptr, withExtra), 0);
    introduction.introductionVersion = 2;
    EXPECT_EQ(IntroductionJourneyProjection::userContentCount(&introduction, withExtra), 0);
    introduction.introductionVersion.reset();
    EXPECT_EQ(IntroductionJourneyProjection::userContentCount(&introduction, withExtra), 0);
}

TEST(IntroductionJourneyPresentation, OneCardPerStage) {
    // Quotes and outer spaces in the title show that it is inserted untouched. The sentence's own
    // spaces add up with them: three stand before Approve and two after card.
    const auto snapshot = Journey().add(a, WorkStatus::backlog, "  Approve \"final\" card ").snapshot;
    // An unsupported version gets this text, while an incomplete seed and an inconsistent state
    // share the next one. Both end with the assurance that the user's work was not overwritten.
    const std::string notOverwrittenNewer =
        "This example was made by a newer version of Dovede than this one. Your work has not been overwritten.";
    const std::string notOverwrittenChanged =
        "The example is incomplete or was changed. Your work has not been overwritten.";
    struct Case {
        const char* name;
        Stage stage;
        IntroductionJourneyPresentation expected;
    };
    // The button's action follows the stage, and the task id in it comes from the stage even when
    // the snapshot lacks that task; only the title then falls back to "your unblocking task". Each
    // unavailable case still offers to create a project, so the user has a way on.
    const std::vector<Case> cases = {
        {"needs an unblocking task", Stage::needsUnblockingTask(story),
         {"Review the final card details",
          "You're helping get business cards printed for an upcoming event. Veze is the demo teammate sending them "
          "to print, but she needs you to approve the final details first. Open Varid Ez to see what she needs.",
          "Open Varid Ez", IntroductionJourneyAction::openHeadsUp()}},
        {"working, title inserted unchanged", Stage::workingOnUnblockingTask(a),
         {"You made the next step concrete",
          "Move   Approve \"final\" card  into Done when the approval is complete.", "Show task",
          IntroductionJourneyAction::showTask(a)}},
        {"working on a task the snapshot lacks", Stage::workingOnUnblockingTask(WorkItemID("work.gone")),
         {"You made the next step concrete",
          "Move your unblocking task into Done when the approval is complete.", "Show task",
          IntroductionJourneyAction::showTask(WorkItemID("work.gone"))}},
        {"needs confirmation", Stage::needsUnblockConfirmation(a, story),
         {"Is Veze unblocked?",
          "Done does not automatically clear another person's blocker. Confirm the outcome in Varid Ez.",
          "Open Varid Ez", IntroductionJourneyAction::openHeadsUp()}},
        {"ready to graduate", Stage::readyToGraduate(),
         {"You closed the loop",
          "Veze is unblocked. That is the loop Dovede exists for: work that someone is waiting on gets back to "
          "them.",
          "Create your project", IntroductionJourneyAction::createProject()}},
        {"unsupported version", Stage::unavailable(Reason::unsupportedVersion(7)),
         {"Start Here could not be prepared", notOverwrittenNewer, "Create your project",
          IntroductionJourneyAction::createProject()}},
        {"incomplete seed", Stage::unavailable(Reason::incompleteSeed()),
         {"Start Here could not be prepared", notOverwrittenChanged, "Create your project",
          IntroductionJourneyAction::createProject()}},
        {"inconsistent state", Stage::unavailable(Reason::inconsistentState()),
         {"Start Here could not be prepared", notOverwrittenChanged, "Create your project",
          IntroductionJourneyAction::createProject()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IntroductionJourneyPresentation::make(c.stage, snapshot), c.expected);
    }
    // An ordinary project gets no card at all, rather than one with empty texts.
    EXPECT_EQ(IntroductionJourneyPresentation::make(Stage::notIntroduction(), snapshot), std::nullopt);
    // The number does not enter the text: -1 and 2 lead to the same detail.
    EXPECT_EQ(IntroductionJourneyPresentation::unavailableDetail(Reason::unsupportedVersion(-1)),
              IntroductionJourneyPresentation::unavailableDetail(Reason::unsupportedVersion(2)));
}

}  // namespace introduction_journey_projection_tests
}  // namespace dovede
