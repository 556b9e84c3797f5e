/*
 * Checks the list of past decisions that HeadsUpDecidedProjectionFactory derives from recorded
 * events and from the present state of the workspace. Each test fills a snapshot with people,
 * tasks, assumptions and events, asks for the viewer's items, mostly through itemsOf, and compares
 * whole items, ids or sentences. Items arise from cleared blockers, hard challenges, resolutions,
 * and assumptions whose linked tasks are all complete. Times are offsets from a single reference
 * instant rather than the clock, so the window and the waiting times come out the same on every
 * run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/headsup/HeadsUpDecidedProjectionFactory.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/projections/SnapshotBuilder.hpp"

namespace dovede {
namespace recently_decided_projection_tests {

using Outcome = RecentlyDecidedItem::Outcome;
using testing::snapshots::assumption;
using testing::snapshots::blocker;
using testing::snapshots::person;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

const Instant now = referenceNow;
const PersonID viewer("person.viewer");
const PersonID other("person.other");
const WorkspaceCommandID command("command.1");
// In seconds: 14 days of 86,400 seconds each make 1,209,600.
constexpr double fourteenDays = 1'209'600;

// Takes fractions too, so 0.5 means thirty minutes before the reference time. A larger number lies
// further in the past.
Instant hoursBefore(double hours) { return now.addingSeconds(-3600.0 * hours); }
// Objects at namespace scope in one file are initialised in order of declaration, so this has to
// stay below the two values it is computed from.
const Instant cutoff = now.addingSeconds(-fourteenDays);

// The event holds the complete blocker after the update. The blocker tests put no blocker on the
// task itself, so owner and waiting date can only be read from here.
WorkspaceEvent updated(std::string id, const std::string& itemID, Instant at, Blocker b) {
    return WorkspaceEvent::BlockerUpdated{WorkspaceEventID(std::move(id)), command, at, WorkItemID(itemID), std::move(b)};
}
// Names neither an actor nor the blocker that was removed. Whose blocker it was has to be found in
// the updates that came before.
WorkspaceEvent cleared(std::string id, const std::string& itemID, Instant at) {
    return WorkspaceEvent::BlockerCleared{WorkspaceEventID(std::move(id)), command, at, WorkItemID(itemID)};
}
WorkspaceEvent challenged(std::string id, const std::string& assumptionID, Instant at, std::optional<PersonID> actor,
                          ChallengeType type = ChallengeType::hard, std::string reason = "") {
    // Braced initialisation runs left to right, so the challenge id reads the reason before the
    // last field moves it away. An id built after that move would read a moved-from string.
    // Challenges with equal reasons also get equal challenge ids, which does no harm here because
    // the items are keyed by event id.
    return WorkspaceEvent::AssumptionChallenged{WorkspaceEventID(std::move(id)), command, at,
                                                AssumptionID(assumptionID), ChallengeID("c." + reason), type,
                                                std::move(actor), std::move(reason)};
}
WorkspaceEvent resolved(std::string id, const std::string& assumptionID, Instant at, std::optional<PersonID> actor,
                        AssumptionResolutionOutcome outcome, std::string note = "") {
    return WorkspaceEvent::AssumptionResolved{WorkspaceEventID(std::move(id)), command, at,
                                              AssumptionID(assumptionID), std::move(actor), outcome, std::move(note)};
}
// Takes any status, since a move away from complete is needed to show that it doesn't date an
// outlived assumption.
WorkspaceEvent moved(std::string id, const std::string& itemID, Instant at, WorkStatus status) {
    return WorkspaceEvent::ItemMoved{WorkspaceEventID(std::move(id)), command, at, WorkItemID(itemID), status};
}

// Linked to no work, so these assumptions can't yield an outlived item and the tables see only
// what their events produce. The owner may be absent.
Assumption ownedBy(std::string id, std::optional<PersonID> owner) {
    auto a = assumption(std::move(id), AssumptionState::operating(), {});
    a.createdBy = std::move(owner);
    return a;
}

// The limit comes before the window here, but after it in the factory call. A test that changes
// only the window must still pass a limit, as in itemsOf(snapshot, 20, 0).
std::vector<RecentlyDecidedItem> itemsOf(const WorkspaceSnapshot& snapshot, std::int64_t limit = 20,
                                         double window = fourteenDays) {
    return HeadsUpDecidedProjectionFactory::items(snapshot, viewer, now, window, limit);
}

std::vector<std::string> ids(const std::vector<RecentlyDecidedItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item.id);
    return result;
}

TEST(RecentlyDecidedOutcome, LabelsTonesAndRawValues) {
    EXPECT_EQ(label(Outcome::held), "Held");
    EXPECT_EQ(label(Outcome::didntHold), "Didn't hold");
    EXPECT_EQ(label(Outcome::cleared), "Cleared");
    EXPECT_EQ(tone(Outcome::held), SignalTone::positive);
    EXPECT_EQ(tone(Outcome::didntHold), SignalTone::critical);
    EXPECT_EQ(tone(Outcome::cleared), SignalTone::neutral);
    // Raw values are matched exactly and are separate from labels: "didntHold" parses, while the
    // label text "Held" does not.
    EXPECT_EQ(fromRawValue<Outcome>("didntHold"), Outcome::didntHold);
    EXPECT_EQ(fromRawValue<Outcome>("Held"), std::nullopt);
}

TEST(RecentlyDecided, ClearedBlockers) {
    struct Case {
        const char* name;
        std::vector<WorkspaceEvent> events;
        bool taskPresent;
        std::string title;
        // No value means the history must produce no item at all.
        std::optional<RecentlyDecidedItem> item;
    };
    const Instant at = hoursBefore(1);
    // The wait runs from the blocker's waiting date to the clearing, not to the present or from
    // the update: waiting since 6 hours ago and cleared 1 hour ago gives 5h. Below one hour it
    // reads <1h, and 49 hours read 2d. The owner comes from the latest update at or before the
    // clearing, so one recorded afterwards is ignored. When two updates share a time, the one
    // recorded first decides.
    const std::vector<Case> cases{
        {"owner cleared by someone else, 5h wait",
         {updated("e1", "w", hoursBefore(10), blocker(BlockerKind::decision, "", viewer, hoursBefore(6))),
          cleared("e2", "w", at)},
         true, " Ship it \n",
         RecentlyDecidedItem{"cleared:e2", Outcome::cleared, "You cleared \u201CShip it\u201D.", "Waited 5h total", at}},
        {"59 minutes", {updated("e1", "w", hoursBefore(2), blocker(BlockerKind::decision, "", viewer, hoursBefore(1.0 + 59.0 / 60))), cleared("e2", "w", at)},
         true, "T", RecentlyDecidedItem{"cleared:e2", Outcome::cleared, "You cleared \u201CT\u201D.", "Waited <1h total", at}},
        {"49 hours", {updated("e1", "w", hoursBefore(2), blocker(BlockerKind::decision, "", viewer, hoursBefore(50))), cleared("e2", "w", at)},
         true, "T", RecentlyDecidedItem{"cleared:e2", Outcome::cleared, "You cleared \u201CT\u201D.", "Waited 2d total", at}},
        {"no waiting date, missing task",
         {updated("e1", "w", hoursBefore(2), blocker(BlockerKind::decision, "", viewer)), cleared("e2", "w", at)},
         false, "", RecentlyDecidedItem{"cleared:e2", Outcome::cleared, "You cleared a blocker.", std::nullopt, at}},
        {"blank title",
         {updated("e1", "w", hoursBefore(2), blocker(BlockerKind::decision, "", viewer)), cleared("e2", "w", at)},
         true, "  ", RecentlyDecidedItem{"cleared:e2", Outcome::cleared, "You cleared a blocker.", std::nullopt, at}},
        {"last update before clearing named another owner",
         {updated("e1", "w", hoursBefore(3), blocker(BlockerKind::decision, "", viewer)),
          updated("e2", "w", hoursBefore(2), blocker(BlockerKind::decision, "", other)), cleared("e3", "w", at),
          updated("e4", "w", hoursBefore(0.5), blocker(BlockerKind::decision, "", viewer))},
         true, "T", std::nullopt},
        {"no owner", {updated("e1", "w", hoursBefore(2), blocker(BlockerKind::decision, "")), cleared("e2", "w", at)},
         true, "T", std::nullopt},
        {"no update at all", {cleared("e2", "w", at)}, true, "T", std::nullopt},
        {"equal times: the earlier update in the history is in force",
         {updated("e1", "w", hoursBefore(2), blocker(BlockerKind::decision, "", viewer)),
          updated("e2", "w", hoursBefore(2), blocker(BlockerKind::decision, "", other)), cleared("e3", "w", at)},
         true, "T", RecentlyDecidedItem{"cleared:e3", Outcome::cleared, "You cleared \u201CT\u201D.", std::nullopt, at}},
        {"update at the clearing moment counts",
         {updated("e1", "w", hoursBefore(2), blocker(BlockerKind::decision, "", other)),
          updated("e2", "w", at, blocker(BlockerKind::decision, "", viewer)), cleared("e3", "w", at)},
         true, "T", RecentlyDecidedItem{"cleared:e3", Outcome::cleared, "You cleared \u201CT\u201D.", std::nullopt, at}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        if (c.taskPresent) {
            auto item = task("w", WorkStatus::inMotion);
            // The sentence trims the title, so " Ship it \n" is quoted as "Ship it". A title of
            // blanks only is treated like a missing task, and the sentence falls back to "a
            // blocker".
            item.title = c.title;
            builder.add(item);
        }
        // Recording order is part of the data: the case with equal times depends on e1 going in
        // before e2.
        for (const auto& event : c.events) builder.record(event);
        const auto result = itemsOf(builder.build());
        if (c.item) {
            // Compares the full item, so the id, outcome, sentence, detail and time must all
            // match, and a second item would fail the case too.
            EXPECT_EQ(result, std::vector<RecentlyDecidedItem>{*c.item});
        } else {
            EXPECT_TRUE(result.empty());
        }
    }
}

TEST(RecentlyDecided, ChallengesAndResolutions) {
    const Instant at = hoursBefore(2);
    struct Case {
        const char* name;
        WorkspaceEvent event;
        std::optional<RecentlyDecidedItem> item;
    };
    const std::vector<Case> cases{
        {"hard challenge by viewer", challenged("e", "a.ada", at, viewer, ChallengeType::hard, "Too risky"),
         RecentlyDecidedItem{"challenged:e", Outcome::didntHold, "You paused work on \u2068Ada\u2069's assumption.",
                             "Your note: \u201CToo risky\u201D", at}},
        {"soft challenge", challenged("e", "a.ada", at, viewer, ChallengeType::soft), std::nullopt},
        {"redirect challenge", challenged("e", "a.ada", at, viewer, ChallengeType::redirect), std::nullopt},
        {"coordination challenge", challenged("e", "a.ada", at, viewer, ChallengeType::coordination), std::nullopt},
        {"hard challenge by someone else", challenged("e", "a.ada", at, other), std::nullopt},
        {"hard challenge without actor", challenged("e", "a.ada", at, std::nullopt), std::nullopt},
        {"hard challenge of unknown owner", challenged("e", "a.ghost", at, viewer),
         RecentlyDecidedItem{"challenged:e", Outcome::didntHold, "You paused work on the assumption.", std::nullopt,
                             at}},
        {"stopped", resolved("e", "a.ada", at, viewer, AssumptionResolutionOutcome::stopped, "  "),
         RecentlyDecidedItem{"resolved:e", Outcome::didntHold, "You stopped \u2068Ada\u2069's assumption.",
                             "Your note: \u201C  \u201D", at}},
        {"kept, own assumption", resolved("e", "a.viewer", at, viewer, AssumptionResolutionOutcome::kept),
         RecentlyDecidedItem{"resolved:e", Outcome::held, "You confirmed \u2068Vi\u2069's assumption.", std::nullopt, at}},
        {"changed, missing assumption", resolved("e", "a.gone", at, viewer, AssumptionResolutionOutcome::changed),
         RecentlyDecidedItem{"resolved:e", Outcome::held, "You confirmed the assumption.", std::nullopt, at}},
        {"owner with empty name", resolved("e", "a.blank", at, viewer, AssumptionResolutionOutcome::kept),
         RecentlyDecidedItem{"resolved:e", Outcome::held, "You confirmed the assumption.", std::nullopt, at}},
        {"resolved by someone else", resolved("e", "a.ada", at, other, AssumptionResolutionOutcome::kept),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        // Three gaps lead to the same wording, "the assumption": a.ghost has an owner who is not
        // among the people, a.blank has an owner with an empty name, and a.gone is never added. A
        // missing name must not drop the decision from the list.
        builder.add(person("person.ada", "Ada"))
            .add(person("person.viewer", "Vi"))
            .add(person("person.blank", ""))
            .add(ownedBy("a.ada", PersonID("person.ada")))
            .add(ownedBy("a.viewer", viewer))
            .add(ownedBy("a.blank", PersonID("person.blank")))
            .add(ownedBy("a.ghost", PersonID("person.ghost")))
            .record(c.event);
        const auto result = itemsOf(builder.build());
        if (c.item) {
            EXPECT_EQ(result, std::vector<RecentlyDecidedItem>{*c.item});
        } else {
            EXPECT_TRUE(result.empty());
        }
    }
}

TEST(RecentlyDecided, WindowIsInclusiveAtTheCutoff) {
    SnapshotBuilder builder;
    // The assumption "a" is not in the snapshot, so these items rest on the events alone. The
    // three times lie exactly on the cutoff, one second before it and one hour after the reference
    // time.
    builder.record(resolved("at", "a", cutoff, viewer, AssumptionResolutionOutcome::kept))
        .record(resolved("before", "a", cutoff.addingSeconds(-1), viewer, AssumptionResolutionOutcome::kept))
        .record(resolved("future", "a", now.addingSeconds(3600), viewer, AssumptionResolutionOutcome::kept));
    // There is a lower bound only: an event dated after the reference time is kept and sorts
    // first, while the one a second too old is gone.
    EXPECT_EQ(ids(itemsOf(builder.build())), (std::vector<std::string>{"resolved:future", "resolved:at"}));
    // A window of zero moves the cutoff up to the reference time itself, which leaves just the
    // future event.
    EXPECT_TRUE(itemsOf(builder.build(), 20, 0).size() == 1);
}

TEST(RecentlyDecided, OutlivedAssumptions) {
    // The affected people decide whether the viewer is tagged, and the creator supplies the name
    // in the sentence. Keeping them apart lets a case drop the tag without changing the owner.
    const auto make = [](AssumptionState state, std::vector<WorkItemID> linked, std::vector<PersonID> affected) {
        auto a = assumption("a", std::move(state), std::move(linked));
        a.affectedPersonIDs = std::move(affected);
        a.createdBy = PersonID("person.ada");
        return a;
    };
    const std::vector<WorkItemID> both{WorkItemID("w1"), WorkItemID("w2")};
    struct Case {
        const char* name;
        Assumption assumption;
        // Only the second task varies, as w1 is complete in each case. Setting w2 to inMotion is
        // enough to rule the item out.
        WorkStatus w2Status;
        std::vector<WorkspaceEvent> events;
        // Doubles as the switch for the case: with no value, the assumption must not be listed.
        std::optional<Instant> occurredAt;
    };
    // The item is dated by the last completion among the linked tasks: w1 at 30 hours and w2 at 20
    // hours give 20. A details update that sets complete counts as a completion, but a move to
    // inMotion and the completion of an unlinked task don't. Without a completion event the latest
    // updatedAt is used, here 5 hours out of 8 and 5. One such event turns that fallback off, so a
    // completion just before the cutoff removes the item although both tasks were updated
    // recently.
    const std::vector<Case> cases{
        {"completion events date it",
         make(AssumptionState::operating(), both, {viewer}), WorkStatus::complete,
         {moved("m1", "w1", hoursBefore(30), WorkStatus::complete),
          WorkspaceEvent::WorkItemDetailsUpdated{WorkspaceEventID("m2"), command, hoursBefore(20), WorkItemID("w2"),
                                                 "W2", "", WorkStatus::complete, ""},
          moved("m3", "w2", hoursBefore(10), WorkStatus::inMotion), moved("m4", "other", hoursBefore(1), WorkStatus::complete)},
         hoursBefore(20)},
        {"no completion event: latest updatedAt", make(AssumptionState::operating(), both, {viewer}),
         WorkStatus::complete, {}, hoursBefore(5)},
        {"one task open", make(AssumptionState::operating(), both, {viewer}), WorkStatus::inMotion, {}, std::nullopt},
        {"challenged", make(AssumptionState::challenged(ChallengeType::soft), both, {viewer}), WorkStatus::complete,
         {}, std::nullopt},
        {"does not tag viewer", make(AssumptionState::operating(), both, {other}), WorkStatus::complete, {},
         std::nullopt},
        {"no linked work", make(AssumptionState::operating(), {}, {viewer}), WorkStatus::complete, {}, std::nullopt},
        {"linked task missing", make(AssumptionState::operating(), {WorkItemID("w1"), WorkItemID("gone")}, {viewer}),
         WorkStatus::complete, {}, std::nullopt},
        {"completed before the window",
         make(AssumptionState::operating(), both, {viewer}), WorkStatus::complete,
         {moved("m1", "w2", cutoff.addingSeconds(-1), WorkStatus::complete)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        builder.add(person("person.ada", "Ada"))
            .add(task("w1", WorkStatus::complete, hoursBefore(8)))
            .add(task("w2", c.w2Status, hoursBefore(5)))
            .add(c.assumption);
        for (const auto& event : c.events) builder.record(event);
        const auto result = itemsOf(builder.build());
        if (c.occurredAt) {
            EXPECT_EQ(result, (std::vector<RecentlyDecidedItem>{
                                  {"outlived:a", Outcome::held, "\u2068Ada\u2069's assumption outlived its work.",
                                   "Held for the life of the work \u2014 never challenged.", *c.occurredAt}}));
        } else {
            EXPECT_TRUE(result.empty());
        }
    }
    // An assumption without a creator is still listed. Only the sentence changes, to the wording
    // without a name.
    SnapshotBuilder unknownOwner;
    auto a = make(AssumptionState::operating(), {WorkItemID("w1")}, {viewer});
    a.createdBy.reset();
    unknownOwner.add(task("w1", WorkStatus::complete, hoursBefore(8))).add(a);
    // Stops the test when the list is empty, so that the next line never indexes into an empty
    // vector.
    ASSERT_EQ(itemsOf(unknownOwner.build()).size(), 1u);
    EXPECT_EQ(itemsOf(unknownOwner.build())[0].sentence, "The assumption outlived its work.");
}

TEST(RecentlyDecided, OrderAndLimit) {
    SnapshotBuilder builder;
    auto outlived = assumption("z", AssumptionState::operating(), {WorkItemID("w")});
    outlived.affectedPersonIDs = {viewer};
    // No event marks this task as completed, so the outlived item takes its time from the task's
    // update 3 hours ago, which places it between the entries at 2 and 4 hours.
    builder.add(task("w", WorkStatus::complete, hoursBefore(3)))
        .add(outlived)
        .record(updated("u", "w", hoursBefore(9), blocker(BlockerKind::review, "", viewer)))
        .record(cleared("e.9", "w", hoursBefore(2)))
        .record(resolved("e.1", "a", hoursBefore(2), viewer, AssumptionResolutionOutcome::kept))
        .record(resolved("e.5", "a", hoursBefore(1), viewer, AssumptionResolutionOutcome::kept))
        .record(challenged("e.7", "a", hoursBefore(4), viewer));
    const auto snapshot = builder.build();
    // Newest first. Two entries share the time of 2 hours ago, and e.1 comes before e.9 although
    // it was recorded later. Ascending order of the full item ids would not give this either, as
    // "cleared:" sorts before "resolved:".
    const std::vector<std::string> all{"resolved:e.5", "resolved:e.1", "cleared:e.9", "outlived:z",
                                       "challenged:e.7"};
    struct Case {
        std::int64_t limit;
        std::size_t count;
    };
    // Zero and negative limits both give an empty list, and a limit beyond the five entries
    // returns all of them.
    for (const auto& c : std::vector<Case>{{0, 0}, {-1, 0}, {2, 2}, {5, 5}, {20, 5}}) {
        SCOPED_TRACE(c.limit);
        // The expected list is the front of the full one, which shows that the limit is applied
        // after sorting. A count above 5 would run past the end of that vector, so new cases must
        // stay within it.
        EXPECT_EQ(ids(itemsOf(snapshot, c.limit)), std::vector<std::string>(all.begin(), all.begin() + c.count));
    }
}

// The display name is fixed on purpose: two members made here can be told apart only by email and
// person id.
SharedWorkspaceMember annMember(std::string email, std::string personID) {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = "Ann Rivera";
    made.personID = PersonID(std::move(personID));
    return made;
}

// Two members named "Ann Rivera" and a person of no account named as they are: each
// decision names the assumption's owner with what tells her apart; a name no one shares,
// and every name in a local project, reads as recorded.
TEST(RecentlyDecided, OwnersOfOneNameAreNamedApart) {
    // The four decisions lie 2, 3, 4 and 5 hours back, which fixes the order of the sentences
    // compared below.
    const Instant at = hoursBefore(2);
    const std::vector<SharedWorkspaceMember> members = {annMember("ann@example.com", "person.ann"),
                                                        annMember("ann.r@example.com", "person.annr")};
    SnapshotBuilder builder;
    builder.add(person("person.ann", "Ann Rivera"))
        .add(person("person.annr", "Ann Rivera"))
        .add(person("person.local", "Ann  Rivera"))
        .add(person("person.ada", "Ada"))
        .add(ownedBy("a.ann", PersonID("person.ann")))
        .add(ownedBy("a.annr", PersonID("person.annr")))
        .add(ownedBy("a.local", PersonID("person.local")))
        .add(ownedBy("a.ada", PersonID("person.ada")))
        .record(resolved("e1", "a.ann", at, viewer, AssumptionResolutionOutcome::kept))
        .record(resolved("e2", "a.annr", hoursBefore(3), viewer, AssumptionResolutionOutcome::stopped))
        .record(challenged("e3", "a.local", hoursBefore(4), viewer))
        .record(resolved("e4", "a.ada", hoursBefore(5), viewer, AssumptionResolutionOutcome::kept));
    const WorkspaceSnapshot snapshot = builder.build();
    // Uses the same isolating helper that the expected sentences need around a name. The
    // possessive ending stays outside the isolated part.
    const auto named = [](std::string_view name) { return IsolatedText::bounded(name) + "'s"; };
    const auto sentences = [](const std::vector<RecentlyDecidedItem>& items) {
        std::vector<std::string> result;
        for (const auto& item : items) result.push_back(item.sentence);
        return result;
    };
    // Built from the people in the snapshot together with the account members, because a shared
    // name can only be noticed when both are looked at.
    const auto apart = PersonNamePresentation::Names(snapshot.people, members).toldApartTexts();
    // Members of one name are told apart by their email, and the person without an account by "not
    // a member". The name with two spaces counts as the same name as the others, yet it is printed
    // with both spaces. Ada shares her name with no one and gets no addition.
    EXPECT_EQ(sentences(HeadsUpDecidedProjectionFactory::items(snapshot, viewer, now, fourteenDays, 20, apart)),
              (std::vector<std::string>{"You confirmed " + named("Ann Rivera (ann@example.com)") + " assumption.",
                                        "You stopped " + named("Ann Rivera (ann.r@example.com)") + " assumption.",
                                        "You paused work on " + named("Ann  Rivera (not a member)") + " assumption.",
                                        "You confirmed " + named("Ada") + " assumption."}));
    // itemsOf passes no texts for telling people apart, so the same snapshot now yields the
    // recorded names. The first two sentences then name their owners identically, which is what a
    // local project shows.
    EXPECT_EQ(sentences(itemsOf(snapshot)),
              (std::vector<std::string>{"You confirmed " + named("Ann Rivera") + " assumption.",
                                        "You stopped " + named("Ann Rivera") + " assumption.",
                                        "You paused work on " + named("Ann  Rivera") + " assumption.",
                                        "You confirmed " + named("Ada") + " assumption."}));
}

}  // namespace recently_decided_projection_tests
}  // namespace dovede
