/*
 * Pins down the inspector's texts and counts at their edges: ages, challenge reasons, pause
 * counts, blocker wording and the number of items waiting on a viewer. Tests build a snapshot with
 * `SnapshotBuilder`, or pass a list of events to be replayed, and then call the projection
 * functions on it. All times are offsets from the fixed `now`, so ages and ties come out the same
 * on every run. The last test compares the indexed item list with a slower version that rescans
 * the history, so a change to the rules must be made in both.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/headsup/HeadsUpDecisionPresentation.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"

namespace dovede {
namespace heads_up_inspector_wording_tests {

namespace HU = HeadsUpProjectionFactory;
using testing::snapshots::assumption;
using testing::snapshots::blocker;
using testing::snapshots::person;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

const Instant now = referenceNow;
const PersonID viewer("person.viewer");
const WorkspaceCommandID command("command.1");

// Makes a hard challenge with no actor unless one is given. The event identifier is the caller's
// to choose, because it matters when two challenges share a time.
WorkspaceEvent challenge(std::string eventID, const std::string& assumptionID, Instant at, std::string reason,
                         std::optional<PersonID> actor = std::nullopt) {
    // Must come before the return, which moves `eventID` away; the challenge identifier is built
    // from it, so event "e.1" gets "c.e.1".
    const ChallengeID challengeID("c." + eventID);
    return WorkspaceEvent::AssumptionChallenged{WorkspaceEventID(std::move(eventID)), command, at,
                                                AssumptionID(assumptionID), challengeID, ChallengeType::hard,
                                                std::move(actor), std::move(reason)};
}

TEST(HeadsUpInspector, RelativeAgeBoundaries) {
    struct Case {
        const char* name;
        double seconds;
        const char* text;
    };
    // Each unit is tested on both sides of its boundary: 59 and 60 seconds, 3599 and 3600, then 23
    // hours 59 minutes and 24 hours. Parts of a unit are dropped, so 49 hours is 2d.
    const std::vector<Case> cases{
        {"second date before the first", -600, "just now"},
        {"same moment", 0, "just now"},
        {"59 seconds", 59, "just now"},
        {"60 seconds", 60, "1m ago"},
        {"3599 seconds", 3599, "59m ago"},
        {"one hour", 3600, "1h ago"},
        {"23 hours 59 minutes", 23 * 3600 + 59 * 60, "23h ago"},
        {"24 hours", 24 * 3600, "1d ago"},
        {"49 hours", 49 * 3600, "2d ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(relativeAge(now, now.addingSeconds(c.seconds)), c.text);
    }
}

TEST(HeadsUpInspector, LatestChallengeReasonIsTheLatestAsTyped) {
    // Two challenges tie at `now`, and the answer expected is e.2, the greater identifier. The
    // events are recorded with the oldest last, so simply taking the last one recorded would
    // return "older".
    const auto snapshot = SnapshotBuilder()
                              .record(challenge("e.2", "a.1", now, " later, same time "))
                              .record(challenge("e.1", "a.1", now, "earlier identifier"))
                              .record(challenge("e.0", "a.1", now.addingSeconds(-60), "older"))
                              .build();
    // The outer spaces are part of the expected value: the reason is not trimmed.
    EXPECT_EQ(HU::latestChallengeReason(AssumptionID("a.1"), snapshot), " later, same time ");
    // No challenge of a.2 was recorded, which gives no value rather than an empty reason.
    EXPECT_EQ(HU::latestChallengeReason(AssumptionID("a.2"), snapshot), std::nullopt);
}

TEST(HeadsUpInspector, PauseCountsOnlyTasksNotHeldAlready) {
    struct Case {
        const char* name;
        AssumptionState state;
        std::vector<std::string> linked;
        std::int64_t count;
    };
    // A linked task counts when it is in the snapshot, has no blocker and is not held by a
    // blocking assumption, and it counts once per listing: w.free twice plus w.other makes 3. A
    // subject that is itself challenged, escalated or stopped gives 0 whatever it links to, while
    // one resolved as kept counts like an operating one.
    const std::vector<Case> cases{
        {"no linked work", AssumptionState::operating(), {}, 0},
        {"free tasks, one listed twice", AssumptionState::operating(), {"w.free", "w.free", "w.other"}, 3},
        {"missing and blocked tasks are left out", AssumptionState::operating(), {"w.gone", "w.blocked", "w.free"}, 1},
        {"a task another blocking assumption holds", AssumptionState::operating(), {"w.held", "w.free"}, 1},
        {"itself challenged", AssumptionState::challenged(ChallengeType::soft), {"w.free", "w.other"}, 0},
        {"itself escalated", AssumptionState::escalated(ChallengeType::hard), {"w.free"}, 0},
        {"itself stopped", AssumptionState::resolved(AssumptionResolutionOutcome::stopped), {"w.free"}, 0},
        {"itself kept", AssumptionState::resolved(AssumptionResolutionOutcome::kept), {"w.free"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WorkItemID> linked;
        for (const auto& id : c.linked) linked.emplace_back(id);
        const auto subject = assumption("a.subject", c.state, linked);
        // The surroundings are the same for every row; only the subject changes. w.gone is
        // deliberately absent, w.blocked has a blocker, and w.held is tied to the challenged
        // a.holder. w.other is in the backlog and still counts, so a task need not be in motion.
        const auto snapshot =
            SnapshotBuilder()
                .add(task("w.free", WorkStatus::inMotion))
                .add(task("w.other", WorkStatus::backlog))
                .add(task("w.blocked", WorkStatus::inMotion))
                .add(task("w.held", WorkStatus::inMotion))
                .block("w.blocked", blocker(BlockerKind::review, ""))
                .add(assumption("a.holder", AssumptionState::challenged(ChallengeType::hard), {WorkItemID("w.held")}))
                .add(subject)
                .build();
        // The subject is both passed in and present in the snapshot, so its own links must not
        // make an operating assumption's tasks look already held.
        EXPECT_EQ(HU::pauseCount(subject, snapshot), c.count);
    }
}

TEST(HeadsUpInspector, PauseButtonWording) {
    struct Case {
        std::int64_t count;
        const char* label;
    };
    // Zero has wording of its own without a number, and one takes the singular.
    const std::vector<Case> cases{
        {0, "Doesn't hold \u2014 pause linked work"},
        {1, "Doesn't hold \u2014 pause 1 task"},
        {3, "Doesn't hold \u2014 pause 3 tasks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(HeadsUpDecisionPresentation::pauseLabel(c.count), c.label);
    }
}

TEST(HeadsUpInspector, OutcomePillInCapitals) {
    using Outcome = RecentlyDecidedItem::Outcome;
    EXPECT_EQ(HeadsUpDecisionPresentation::outcomePillText(Outcome::held), "HELD");
    EXPECT_EQ(HeadsUpDecisionPresentation::outcomePillText(Outcome::didntHold), "DIDN'T HOLD");
    EXPECT_EQ(HeadsUpDecisionPresentation::outcomePillText(Outcome::cleared), "CLEARED");
}

TEST(HeadsUpInspector, RaisedContext) {
    const auto snapshot = SnapshotBuilder().add(person("person.ada", "Ada")).build();
    struct Case {
        const char* name;
        std::optional<PersonID> creator;
        std::optional<PersonID> currentUser;
        const char* text;
    };
    // The name appears only if the creator is known to the snapshot and is not the viewer. With no
    // viewer given nobody can match the creator, so the name is shown; an unknown creator falls
    // back to the plain text rather than showing an identifier.
    const std::vector<Case> cases{
        {"another known person", PersonID("person.ada"), viewer, "Raised by \u2068Ada\u2069 from a task draft"},
        {"no viewer given", PersonID("person.ada"), std::nullopt, "Raised by \u2068Ada\u2069 from a task draft"},
        {"the viewer's own", PersonID("person.ada"), PersonID("person.ada"), "Raised from a task draft"},
        {"no creator", std::nullopt, viewer, "Raised from a task draft"},
        {"creator not among the people", PersonID("person.ghost"), viewer, "Raised from a task draft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = assumption("a", AssumptionState::operating(), {});
        a.createdBy = c.creator;
        EXPECT_EQ(HU::assumptionRaisedContext(a, snapshot, c.currentUser), c.text);
    }
}

TEST(HeadsUpInspector, BlockerHeadingRequestAndReasonPhrase) {
    // Holds only the task, whose title "Ship" appears in the generated wording. The blocker is
    // passed to each call directly and is not in the builder's input.
    const auto snapshot = SnapshotBuilder().add(task("w.1", WorkStatus::blocked, now, "Ship")).build();
    const WorkItemID item("w.1");
    struct Case {
        const char* name;
        Blocker blocker;
        std::optional<std::string> ownerName;
        std::string heading;
        std::string request;
        std::string phrase;
    };
    // The three texts treat the reason differently. The heading is the trimmed reason, or a
    // sentence made from the kind if that is blank. The request ignores the reason and goes by the
    // owner's name, or by the kind without one. The phrase uses the reason only for decisions and
    // dependencies, and not when it is the default wording: "  Dependency " trims to the default
    // and reads "waiting on a dependency", while "dependency" differs in case and is kept.
    const std::vector<Case> cases{
        {"blank reason", blocker(BlockerKind::decision, " \n "), std::nullopt, "Decision needed for \u201CShip\u201D",
         "Decision needed for \u201CShip\u201D \u00B7 waiting on you", "needs a decision"},
        {"named requester", blocker(BlockerKind::dependency, "  Dependency "), "Ben", "Dependency",
         "Action requested by \u2068Ben\u2069 \u00B7 waiting on you", "waiting on a dependency"},
        {"lower-case default wording is kept", blocker(BlockerKind::dependency, "dependency"), std::nullopt,
         "dependency", "Action needed for \u201CShip\u201D \u00B7 waiting on you", "dependency"},
        {"decision default wording", blocker(BlockerKind::decision, "Decision Needed"), std::nullopt,
         "Decision Needed", "Decision needed for \u201CShip\u201D \u00B7 waiting on you", "needs a decision"},
        {"own decision reason", blocker(BlockerKind::decision, " Pick a vendor "), std::nullopt, "Pick a vendor",
         "Decision needed for \u201CShip\u201D \u00B7 waiting on you", "Pick a vendor"},
        {"meeting reads by kind", blocker(BlockerKind::meeting, "Sync with legal"), std::nullopt, "Sync with legal",
         "Meeting needed for \u201CShip\u201D \u00B7 waiting on you", "needs a meeting"},
        {"review reads by kind", blocker(BlockerKind::review, ""), std::nullopt, "Review needed for \u201CShip\u201D",
         "Review needed for \u201CShip\u201D \u00B7 waiting on you", "needs a review"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto heading = HU::blockerHeading(item, c.blocker, snapshot, c.ownerName);
        EXPECT_EQ(heading, c.heading);
        // The inspector holds its heading while it is shown: a reason read as it is must be
        // the blocker's own characters, not a copy of a text that may be pages long.
        if (c.blocker.reason.view() == c.heading) {
            // Both sides are pointers, so this compares addresses, and a copy with equal text
            // fails. It runs for the rows whose reason needs no trimming: "dependency", "Decision
            // Needed" and "Sync with legal".
            EXPECT_EQ(heading.data(), c.blocker.reason.data());
        }
        EXPECT_EQ(HU::blockerRequestContext(item, c.blocker, snapshot, c.ownerName), c.request);
        EXPECT_EQ(HU::blockerReasonPhrase(c.blocker), c.phrase);
    }
}

TEST(HeadsUpInspector, CountsFromReplayedEvents) {
    const PersonID ada("person.ada");
    // Makes a review blocker that waits on `owner`. No event here creates the tasks themselves, so
    // the counts below rest on the blockers alone.
    const auto blockerFor = [&](std::string id, std::string itemID, PersonID owner) {
        return WorkspaceEvent::BlockerUpdated{WorkspaceEventID(std::move(id)), command, now, WorkItemID(std::move(itemID)),
                                              blocker(BlockerKind::review, "", std::move(owner))};
    };
    // The person event has to stay first, because a later step drops the first element to get a
    // project without people.
    const std::vector<WorkspaceEvent> events{
        WorkspaceEvent::PersonUpserted{WorkspaceEventID("e.1"), command, now, person("person.ada", "Ada", "ada@example.com")},
        blockerFor("e.2", "w.1", ada),
        blockerFor("e.3", "w.2", ada),
        blockerFor("e.4", "w.3", viewer),
    };
    EXPECT_EQ(HU::headsUpCount(events, ada, now), 2);
    // The viewer has no person event, yet the blocker counts: a person identifier given directly
    // is matched with the owner without a lookup among the people.
    EXPECT_EQ(HU::headsUpCount(events, viewer, now), 1);
    EXPECT_EQ(HU::headsUpCount(events, PersonID("person.nobody"), now), 0);

    WorkspaceViewer::AccountContext byEmail;
    // Differs from the recorded address in case only, so a count of 2 shows that the match ignores
    // case.
    byEmail.email = "ADA@example.com";
    EXPECT_EQ(HU::headsUpCount(events, byEmail, now, "en_US"), 2);
    // A roster person the project does not hold still resolves, and has nothing waiting.
    WorkspaceViewer::AccountContext byRoster;
    byRoster.rosterPersonID = PersonID("person.elsewhere");
    EXPECT_EQ(HU::headsUpCount(events, byRoster, now, "en_US"), 0);
    // Without people nobody resolves, though items wait on someone.
    const std::vector<WorkspaceEvent> withoutPeople(events.begin() + 1, events.end());
    EXPECT_EQ(HU::headsUpCount(withoutPeople, WorkspaceViewer::AccountContext::noAccount(), now, "en_US"), 0);
}

TEST(HeadsUpInspector, IndexedItemsEqualTheRescanningReference) {
    SnapshotBuilder builder;
    builder.add(person("person.ben", "Ben"));
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        // Tasks 0, 3 and 6 are added as complete and the other five as in motion.
        builder.add(task("w." + n, i % 3 == 0 ? WorkStatus::complete : WorkStatus::inMotion));
        // Blockers are spaced an hour apart, from `now` back to seven hours ago, so each has its
        // own age.
        builder.block("w." + n, blocker(BlockerKind::decision, "", viewer, now.addingSeconds(-3600.0 * i)));
        // Links into the blocked tasks from open, complete and missing tasks.
        builder.link("w." + std::to_string((i + 1) % 8), "w." + n);
        builder.link("w.missing." + n, "w." + n);
        auto own = assumption("a.own." + n, AssumptionState::challenged(ChallengeType::hard), {WorkItemID("w." + n)});
        // The viewer is the creator, which makes the response to this challenge theirs.
        own.createdBy = viewer;
        builder.add(own);
        // Even numbers get two challenges at the same moment, one with an actor and one without,
        // so both versions must settle the tie alike. Odd numbers are challenged with no event in
        // the history, so both must also cope with finding none.
        if (i % 2 == 0) {
            builder.record(challenge("e." + n, own.id.rawValue, now.addingSeconds(-60.0 * i), "r" + n,
                                     PersonID("person.ben")));
            builder.record(challenge("f." + n, own.id.rawValue, now.addingSeconds(-60.0 * i), "s" + n));
        }
        auto tagging = assumption("a.tag." + n, AssumptionState::operating(), {WorkItemID("w." + n)});
        // Ties the viewer to an operating assumption they did not create.
        tagging.affectedPersonIDs = {viewer};
        builder.add(tagging);
    }
    const auto snapshot = builder.build();
    const auto indexed = HU::items(snapshot, viewer, now, {});
    // Eight blockers, eight challenged assumptions and five more, the five matching the tasks not
    // added as complete (1, 2, 4, 5 and 7). Checking the size first keeps the comparison below
    // from passing on two empty lists.
    EXPECT_EQ(indexed.size(), 8u + 8u + 5u);
    EXPECT_EQ(indexed, HU::itemsByRescanningHistory(snapshot, viewer, now, {}));
}

}  // namespace heads_up_inspector_wording_tests
}  // namespace dovede
