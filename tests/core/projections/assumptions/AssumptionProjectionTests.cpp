/*
 * Checks how assumptions and their recorded events become what a reader sees: filtered card lists,
 * the texts and score on one card, the discussion thread and the summary metrics. Fixtures build a
 * snapshot from entities and events, the factory derives a projection from it, and whole values or
 * id lists are compared. Cards start from the assumptions in the snapshot and add events as their
 * sources, the thread is read from events alone, and the metrics need both. Time is always passed
 * in or fixed by the fixtures, so results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "core/support/text/ShownText.hpp"

namespace dovede {
namespace assumption_projection_tests {

namespace APF = AssumptionProjectionFactory;
using testing::snapshots::assumption;
using testing::snapshots::person;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

// One fixed moment that all event, creation and expiry times are measured from. The single command
// id is shared by the events, since no expectation here depends on it.
const Instant now = referenceNow;
const WorkspaceCommandID command("command.1");
const PersonID ada("person.ada");
const PersonID ben("person.ben");

// Negative values give a moment in the past, and fractions are allowed, so half an hour ago can be
// written either as minutesFrom(-30) or as hoursFrom(-0.5).
Instant minutesFrom(double minutes) { return now.addingSeconds(60.0 * minutes); }
Instant hoursFrom(double hours) { return now.addingSeconds(3600.0 * hours); }

// Downstream ids are added as plain identifiers, with no task behind them. The linked-work test
// relies on this: downstream tasks are counted although they are not in the snapshot.
WorkItem taskWithDownstream(std::string id, std::vector<std::string> downstream) {
    auto item = task(std::move(id), WorkStatus::inMotion);
    for (auto& d : downstream) item.downstreamIDs.emplace_back(std::move(d));
    return item;
}

// Keeps the order of the cards, so comparing the result tests sorting and selection together.
std::vector<std::string> cardIDs(const std::vector<AssumptionCardProjection>& cards) {
    std::vector<std::string> result;
    for (const auto& c : cards) result.push_back(c.id.rawValue);
    return result;
}

WorkspaceEvent created(std::string eventID, Assumption a, Instant at) {
    return WorkspaceEvent::AssumptionCreated{WorkspaceEventID(std::move(eventID)), command, at, std::move(a)};
}
WorkspaceEvent challenged(std::string eventID, const std::string& assumptionID, Instant at, ChallengeType type,
                          std::optional<PersonID> actor = std::nullopt, std::string reason = "") {
    // Must be built before the next statement moves eventID away. Deriving it from the event id
    // also keeps challenge ids distinct without another argument.
    const ChallengeID challengeID("c." + eventID);
    return WorkspaceEvent::AssumptionChallenged{WorkspaceEventID(std::move(eventID)), command, at,
                                                AssumptionID(assumptionID), challengeID,
                                                type, std::move(actor), std::move(reason)};
}

// ---- Filter

TEST(AssumptionFilter, GroupsEveryStateOnce) {
    struct Case {
        AssumptionState state;
        AssumptionFilter group;
    };
    // Challenged and resolved states appear with several inner values, to show that the group
    // depends on the state and not on the challenge type or the outcome.
    const std::vector<Case> cases{
        {AssumptionState::operating(), AssumptionFilter::active},
        {AssumptionState::challenged(ChallengeType::hard), AssumptionFilter::challenged},
        {AssumptionState::challenged(ChallengeType::coordination), AssumptionFilter::challenged},
        {AssumptionState::escalated(ChallengeType::soft), AssumptionFilter::escalated},
        {AssumptionState::expired(), AssumptionFilter::expired},
        {AssumptionState::resolved(AssumptionResolutionOutcome::kept), AssumptionFilter::resolved},
        {AssumptionState::resolved(AssumptionResolutionOutcome::changed), AssumptionFilter::resolved},
        {AssumptionState::resolved(AssumptionResolutionOutcome::stopped), AssumptionFilter::resolved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.title());
        // Tries every filter on every state, so a state that matched two groups, or none, would
        // fail. Checking the expected group alone would miss the first of these.
        for (const auto filter : allCases<AssumptionFilter>()) {
            EXPECT_EQ(matches(filter, c.state), filter == c.group) << rawValue(filter);
        }
    }
}

TEST(AssumptionFilter, RawValuesAndTitles) {
    // Collects the pairs in the order allCases yields them, so the comparison below fixes that
    // order as well as the texts. A filter added to the enum fails here until it is listed.
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto filter : allCases<AssumptionFilter>()) {
        seen.emplace_back(std::string(rawValue(filter)), std::string(title(filter)));
        EXPECT_EQ(fromRawValue<AssumptionFilter>(rawValue(filter)), filter);
    }
    const std::vector<std::pair<std::string, std::string>> expected{
        {"active", "Open"}, {"challenged", "Challenged"}, {"escalated", "Escalated"},
        {"expired", "Expired"}, {"resolved", "Resolved"}};
    EXPECT_EQ(seen, expected);
    // The active filter is shown as Open, yet only the exact raw value parses. Neither a different
    // case nor the shown title is accepted, so a stored value must be the raw one.
    EXPECT_EQ(fromRawValue<AssumptionFilter>("Active"), std::nullopt);
    EXPECT_EQ(fromRawValue<AssumptionFilter>("open"), std::nullopt);
}

// ---- Lists

TEST(AssumptionCards, OrderAndSelection) {
    // Creation times fall from one to five hours ago, and the expected lists run from newest to
    // oldest. Two assumptions share the time of two hours ago to force a tie.
    const auto snapshot =
        SnapshotBuilder()
            .add(assumption("a.op", AssumptionState::operating(), {}, hoursFrom(-1)))
            .add(assumption("a.ch", AssumptionState::challenged(ChallengeType::hard), {}, hoursFrom(-2)))
            .add(assumption("a.es", AssumptionState::escalated(ChallengeType::coordination), {}, hoursFrom(-2)))
            .add(assumption("a.ex", AssumptionState::expired(), {}, hoursFrom(-3)))
            .add(assumption("a.kept", AssumptionState::resolved(AssumptionResolutionOutcome::kept), {}, hoursFrom(-4)))
            .add(assumption("a.stop", AssumptionState::resolved(AssumptionResolutionOutcome::stopped), {},
                            hoursFrom(-5)))
            .build();
    struct Case {
        const char* name;
        std::optional<AssumptionFilter> filter;
        std::vector<std::string> ids;
    };
    // Equal creation times ("a.ch", "a.es") come by identifier text.
    const std::vector<Case> cases{
        {"no filter", std::nullopt, {"a.op", "a.ch", "a.es", "a.ex", "a.kept", "a.stop"}},
        {"active", AssumptionFilter::active, {"a.op"}},
        {"challenged", AssumptionFilter::challenged, {"a.ch"}},
        {"escalated", AssumptionFilter::escalated, {"a.es"}},
        {"expired", AssumptionFilter::expired, {"a.ex"}},
        {"resolved takes every outcome", AssumptionFilter::resolved, {"a.kept", "a.stop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cardIDs(APF::cards(snapshot, c.filter, now)), c.ids);
    }
    // The board lane keeps open, challenged and escalated assumptions in the same order as the
    // full list, and leaves out expired and resolved ones.
    EXPECT_EQ(cardIDs(APF::boardLane(snapshot, now)), (std::vector<std::string>{"a.op", "a.ch", "a.es"}));
}

TEST(AssumptionCards, TaggedCardsTestThePersonBeforeTheFilter) {
    auto tagsAda = assumption("a.1", AssumptionState::operating(), {}, hoursFrom(-1));
    // Ada stands second here, so the match has to look through the whole list of affected people
    // and not just at the first.
    tagsAda.affectedPersonIDs = {ben, ada};
    auto tagsAdaClosed = assumption("a.2", AssumptionState::expired(), {}, hoursFrom(-2));
    tagsAdaClosed.affectedPersonIDs = {ada};
    auto tagsBen = assumption("a.3", AssumptionState::operating(), {}, hoursFrom(-3));
    tagsBen.affectedPersonIDs = {ben};
    const auto snapshot = SnapshotBuilder().add(tagsAda).add(tagsAdaClosed).add(tagsBen).build();

    // Without a filter the expired a.2 is included, because being tagged does not depend on state.
    // The active filter then removes it, and a.3 appears in neither list, since it names only Ben.
    EXPECT_EQ(cardIDs(APF::taggedCards(snapshot, ada, std::nullopt, now)), (std::vector<std::string>{"a.1", "a.2"}));
    EXPECT_EQ(cardIDs(APF::taggedCards(snapshot, ada, AssumptionFilter::active, now)),
              (std::vector<std::string>{"a.1"}));
    EXPECT_TRUE(APF::taggedCards(snapshot, PersonID("person.nobody"), std::nullopt, now).empty());
}

// ---- One card

TEST(AssumptionCards, BadgesAndTones) {
    // Title, badge and tone are separate columns because they are chosen separately. A hard
    // challenge, for example, has the title Challenged, the badge Challenge if needed and a
    // critical tone.
    struct Case {
        AssumptionState state;
        std::string stateTitle;
        std::string badge;
        SignalTone tone;
    };
    // The coordination type changes the texts: it gives its own badge both when challenged and
    // when escalated. Tone depends on the type only while challenged, where hard is critical,
    // coordination is a warning and the other two are info. All three escalated rows are warnings.
    const std::vector<Case> cases{
        {AssumptionState::operating(), "Operating", "Unchallenged", SignalTone::positive},
        {AssumptionState::challenged(ChallengeType::coordination), "Coordination suggested", "Coordination suggested",
         SignalTone::warning},
        {AssumptionState::challenged(ChallengeType::hard), "Challenged", "Challenge if needed", SignalTone::critical},
        {AssumptionState::challenged(ChallengeType::soft), "Challenged", "Challenge if needed", SignalTone::info},
        {AssumptionState::challenged(ChallengeType::redirect), "Challenged", "Challenge if needed", SignalTone::info},
        {AssumptionState::escalated(ChallengeType::coordination), "Escalated", "Coordination suggested",
         SignalTone::warning},
        {AssumptionState::escalated(ChallengeType::hard), "Escalated", "Escalated", SignalTone::warning},
        {AssumptionState::escalated(ChallengeType::redirect), "Escalated", "Escalated", SignalTone::warning},
        {AssumptionState::resolved(AssumptionResolutionOutcome::changed), "Resolved: Changed", "Resolved",
         SignalTone::neutral},
        {AssumptionState::expired(), "Expired", "Expired", SignalTone::neutral},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stateTitle + " / " + c.badge);
        const auto a = assumption("a", c.state, {});
        // The snapshot holds nothing but this assumption, so all three texts come from its state
        // alone.
        const auto card = APF::card(a, SnapshotBuilder().add(a).build(), now);
        EXPECT_EQ(card.stateTitle, c.stateTitle);
        EXPECT_EQ(card.badgeTitle, c.badge);
        EXPECT_EQ(card.tone, c.tone);
    }
}

TEST(AssumptionCards, LinkedWorkDownstreamScoreAndProvenance) {
    // The two tasks share w.z downstream, which makes it possible to tell counting per link from
    // counting distinct ids. Their ids also sort in the opposite order to their declaration.
    const auto visible = taskWithDownstream("w.b", {"w.z", "w.y"});
    const auto other = taskWithDownstream("w.a", {"w.z"});
    struct Case {
        const char* name;
        std::vector<std::string> linked;
        std::vector<PersonID> affected;
        std::string linkedWork;
        std::string downstream;
        std::int64_t score;
        std::vector<std::string> sourceItems;
        bool privateWork;
    };
    // Scores start at 35 and add 12 per visible link, 9 per downstream entry and 6 per affected
    // person, known or not. For w.b with Ada this is 35 + 12 + 18 + 6 = 71. Two mentions of a
    // missing task add 12 once, while w.a linked twice counts fully twice, with its w.z, giving
    // 77. The last row would reach 110 and is held at 100.
    const std::vector<Case> cases{
        {"nothing linked", {}, {}, "No linked work", "0 downstream tasks visible", 35, {}, false},
        {"nothing linked, two unknown people", {}, {ada, PersonID("person.ghost")}, "No linked work",
         "0 downstream tasks visible", 47, {}, false},
        {"one visible task, two downstream, one person", {"w.b"}, {ada}, "Task w.b", "2 downstream tasks visible", 71,
         {"w.b", "w.y", "w.z"}, false},
        {"only a missing task", {"w.gone"}, {ada}, "Private linked work", "Visible downstream work unavailable", 53, {},
         true},
        {"visible and missing", {"w.a", "w.gone", "w.gone"}, {}, "Task w.a, private linked work",
         "1 downstream task visible", 35 + 12 + 12 + 9, {"w.a", "w.z"}, true},
        {"a task linked twice", {"w.a", "w.a"}, {}, "Task w.a, Task w.a", "2 downstream tasks visible",
         35 + 24 + 18, {"w.a", "w.z"}, false},
        {"capped at 100", {"w.a", "w.b", "w.gone"}, {ada, ben}, "Task w.a, Task w.b, private linked work",
         "3 downstream tasks visible", 100, {"w.a", "w.b", "w.y", "w.z"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = assumption("a", AssumptionState::operating(), {});
        // Ids are added one by one without removing repeats, because the rows with a doubled link
        // depend on them reaching the factory.
        for (const auto& id : c.linked) a.linkedWorkItemIDs.emplace_back(id);
        a.affectedPersonIDs = c.affected;
        // Only Ada is added as a person. Ben and the ghost still raise the score, so it counts the
        // listed ids and not the people found.
        const auto snapshot = SnapshotBuilder().add(visible).add(other).add(person("person.ada", "Ada")).add(a).build();
        const auto card = APF::card(a, snapshot, now);
        EXPECT_EQ(card.linkedWork, c.linkedWork);
        EXPECT_EQ(card.downstreamImpact, c.downstream);
        EXPECT_EQ(card.momentumImpactScore, c.score);
        // The score can also be asked for without a card, and both ways must agree on the same
        // assumption and snapshot.
        EXPECT_EQ(APF::momentumImpactScore(a, snapshot), c.score);
        std::vector<std::string> sources;
        for (const auto& id : card.provenance.sourceItemIDs) sources.push_back(id.rawValue);
        // Sources are distinct and sorted by identifier, unlike the downstream count. For w.a
        // linked twice the card reports two downstream tasks, but the sources are just w.a and
        // w.z. A missing task is never named here, only hinted at in the explanation.
        EXPECT_EQ(sources, c.sourceItems);
        EXPECT_EQ(card.provenance.explanation,
                  c.privateWork ? "Derived from assumption events and visible linked work. Some linked work is private."
                                : "Derived from assumption events and linked work.");
    }
}

TEST(AssumptionCards, PeopleMeetingAndEvents) {
    auto a = assumption("a.1", AssumptionState::challenged(ChallengeType::soft), {});
    // The ghost sits between the two known people, so leaving it out must not disturb the rest or
    // leave a stray separator. The listed order puts Ben before Ada, and the expected text keeps
    // it that way.
    a.affectedPersonIDs = {ben, PersonID("person.ghost"), ada};
    a.linkedMeetingID = MeetingID("m.1");
    // A second assumption with its own creation and challenge, so that events belonging to another
    // one have something to be separated from.
    auto unrelated = assumption("a.2", AssumptionState::operating(), {});
    const auto snapshot = SnapshotBuilder()
                              .add(person("person.ada", "Ada"))
                              .add(person("person.ben", "Ben"))
                              .add(testing::snapshots::meeting("m.1", "Weekly"))
                              .add(a)
                              .add(unrelated)
                              .record(created("e.1", a, hoursFrom(-3)))
                              .record(created("e.2", unrelated, hoursFrom(-3)))
                              .record(challenged("e.3", "a.2", hoursFrom(-2), ChallengeType::hard))
                              .record(challenged("e.4", "a.1", hoursFrom(-1), ChallengeType::soft))
                              .record(WorkspaceEvent::AssumptionCommented{WorkspaceEventID("e.5"), command, now,
                                                                          AssumptionID("a.1"), ThreadEntryID("t.1"),
                                                                          ada, "Noted"})
                              .build();
    const auto card = APF::card(a, snapshot, now);
    EXPECT_EQ(card.affectedPeople, "Ben, Ada");
    EXPECT_EQ(card.meeting, "Weekly");
    std::vector<std::string> events;
    for (const auto& id : card.provenance.sourceEventIDs) events.push_back(id.rawValue);
    // Events of a.1 only, in the order recorded. Comments count as sources too, which is why e.5
    // is here.
    EXPECT_EQ(events, (std::vector<std::string>{"e.1", "e.4", "e.5"}));
    EXPECT_EQ(card.provenance.sourceMeetingIDs, std::vector<MeetingID>{MeetingID("m.1")});

    // The meeting gone: no title, but the card still names where it came from.
    auto withoutMeeting = snapshot;
    withoutMeeting.meetings.clear();
    withoutMeeting.people.clear();
    const auto bare = APF::card(a, withoutMeeting, now);
    EXPECT_EQ(bare.meeting, std::nullopt);
    EXPECT_EQ(bare.provenance.sourceMeetingIDs, std::vector<MeetingID>{MeetingID("m.1")});
    // With nobody found the text is the same as for an empty list, although three ids are still
    // stored on the assumption.
    EXPECT_EQ(bare.affectedPeople, "No affected people assigned");
}

TEST(AssumptionCards, ExpiryTexts) {
    struct Case {
        const char* name;
        std::optional<Instant> expiresAt;
        std::optional<std::string> text;
    };
    // Time left is cut to whole units, with a floor of one hour. So 90 minutes reads 1h and 5
    // minutes also reads 1h, while 23 hours 59 minutes stays at 23h. From 24 hours on the unit is
    // days, again rounded down: 47 hours is 1d. The minute of expiry itself already counts as
    // ended.
    const std::vector<Case> cases{
        {"no expiry", std::nullopt, std::nullopt},
        {"90 minutes ahead", minutesFrom(90), "1h left"},
        {"a few minutes ahead reads at least an hour", minutesFrom(5), "1h left"},
        {"23 hours 59 minutes ahead", minutesFrom(23 * 60 + 59), "23h left"},
        {"24 hours ahead", hoursFrom(24), "1d left"},
        {"47 hours ahead", hoursFrom(47), "1d left"},
        {"48 hours ahead", hoursFrom(48), "2d left"},
        // A window that has ended never reads as time left.
        {"ending now", now, "Expired window"},
        {"30 minutes past", minutesFrom(-30), "Expired window"},
        {"61 minutes past", minutesFrom(-61), "Expired window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = assumption("a", AssumptionState::operating(), {});
        // The state stays operating in every row, so the expired text is decided by the time alone
        // and not by the assumption's state.
        a.expiresAt = c.expiresAt;
        EXPECT_EQ(APF::card(a, SnapshotBuilder().add(a).build(), now).expiresText, c.text);
    }
}

// Compares two ways of building the same cards: the one in use, and a slower reference that goes
// through the history again. Both must agree on whole cards, so a change to how events are
// gathered has to be matched in both.
TEST(AssumptionCards, IndexedCardsEqualTheRescanningReference) {
    SnapshotBuilder builder;
    builder.add(taskWithDownstream("w.1", {"w.2"})).add(person("person.ada", "Ada"));
    // The remainder by 3 picks the state and the parity picks a visible or a missing task, so the
    // twelve assumptions cover all six combinations. Expiry runs from four hours ago at i = 0,
    // through exactly now at i = 4, to seven hours ahead at i = 11.
    for (int i = 0; i < 12; ++i) {
        const std::string id = "a." + std::to_string(i);
        AssumptionState state = AssumptionState::operating();
        if (i % 3 == 1) state = AssumptionState::challenged(ChallengeType::hard);
        if (i % 3 == 2) state = AssumptionState::resolved(AssumptionResolutionOutcome::kept);
        auto a = assumption(id, state, {WorkItemID(i % 2 == 0 ? "w.1" : "w.gone")}, hoursFrom(-i));
        a.affectedPersonIDs = {ada};
        a.expiresAt = hoursFrom(i - 4);
        builder.add(a).record(created("c." + id, a, hoursFrom(-i)));
        // Challenged assumptions get a second event, at half their age. For i = 4 that means
        // created four hours ago and challenged two hours ago, so these cards have two source
        // events and the others have one.
        if (i % 3 == 1) builder.record(challenged("x." + id, id, hoursFrom(-i / 2.0), ChallengeType::hard, ada));
    }
    const auto snapshot = builder.build();
    for (const auto filter : {std::optional<AssumptionFilter>{}, std::optional(AssumptionFilter::challenged)}) {
        const auto indexed = APF::cards(snapshot, filter, now);
        // Guards the comparison below, since two empty lists would be equal and prove nothing.
        EXPECT_FALSE(indexed.empty());
        EXPECT_EQ(indexed, APF::cardsByRescanningHistory(snapshot, filter, now));
    }
}

// ---- Thread

TEST(AssumptionThread, OneEntryPerEventInHistoryOrder) {
    auto a = assumption("a.1", AssumptionState::operating(), {});
    a.title = "Vendor ships in May";
    // Left empty so that the creation entry has to fall back to the title for its detail. The case
    // with a description follows near the end of the test.
    a.description = "";
    a.createdBy = ada;
    // Every comment made here is dated now. In the first history e.7 therefore comes before
    // entries that are hours older, which shows that the thread follows the order of recording and
    // does not sort by time.
    const auto comment = [](std::string id, std::string entry, std::optional<PersonID> actor, std::string text) {
        return WorkspaceEvent::AssumptionCommented{WorkspaceEventID(std::move(id)), command, now, AssumptionID("a.1"),
                                                   ThreadEntryID(std::move(entry)), std::move(actor), std::move(text)};
    };
    const auto snapshot =
        SnapshotBuilder()
            .add(person("person.ada", "Ada"))
            .add(person("person.ben", "Ben"))
            .record(created("e.1", a, hoursFrom(-5)))
            .record(challenged("e.2", "a.1", hoursFrom(-4), ChallengeType::soft, ben, "Sure?"))
            .record(challenged("e.3", "a.1", hoursFrom(-4), ChallengeType::redirect, PersonID("person.ghost")))
            .record(challenged("e.4", "a.2", hoursFrom(-4), ChallengeType::hard, ben, "Other assumption"))
            .record(challenged("e.5", "a.1", hoursFrom(-3), ChallengeType::hard, ben, "No"))
            .record(challenged("e.6", "a.1", hoursFrom(-3), ChallengeType::coordination, std::nullopt, "Meet"))
            .record(comment("e.7", "thread.1", ada, "  "))
            .record(WorkspaceEvent::AssumptionEscalated{WorkspaceEventID("e.8"), command, hoursFrom(-2),
                                                        AssumptionID("a.1"), ben, ""})
            .record(WorkspaceEvent::AssumptionResolved{WorkspaceEventID("e.9"), command, hoursFrom(-1),
                                                       AssumptionID("a.1"), ada, AssumptionResolutionOutcome::stopped,
                                                       ""})
            .record(WorkspaceEvent::AssumptionResolved{WorkspaceEventID("e.10"), command, hoursFrom(-1),
                                                       AssumptionID("a.1"), ada, AssumptionResolutionOutcome::kept,
                                                       "Confirmed"})
            .record(WorkspaceEvent::AssumptionExpired{WorkspaceEventID("e.11"), command, now, AssumptionID("a.1"),
                                                      std::nullopt, ""})
            .build();
    using Entry = AssumptionThreadEntryProjection;
    // Two rules are easy to miss. A comment takes its thread entry id, not its event id, so e.7
    // appears as thread.1. An unknown or absent actor gets a fixed name, as in e.3 and e.6. Empty
    // text is replaced by a sentence for escalation, resolution and expiry, but stays empty for a
    // challenge, and the two blanks of the comment are kept as typed. The challenge e.4 belongs to
    // a.2 and is skipped.
    const std::vector<Entry> expected{
        {"e.1", "Operating under assumption", "Vendor ships in May", "Ada", hoursFrom(-5), SignalTone::positive},
        {"e.2", "Soft challenge", "Sure?", "Ben", hoursFrom(-4), SignalTone::info},
        {"e.3", "Redirect", "", "Dovede", hoursFrom(-4), SignalTone::info},
        {"e.5", "Hard challenge", "No", "Ben", hoursFrom(-3), SignalTone::critical},
        {"e.6", "Coordination", "Meet", "Dovede", hoursFrom(-3), SignalTone::warning},
        {"thread.1", "Thread note", "  ", "Ada", now, SignalTone::neutral},
        {"e.8", "Coordination suggested", "Meeting escalation was suggested.", "Ben", hoursFrom(-2),
         SignalTone::warning},
        {"e.9", "Resolved: Stopped", "Assumption resolved.", "Ada", hoursFrom(-1), SignalTone::positive},
        {"e.10", "Resolved: Kept", "Confirmed", "Ada", hoursFrom(-1), SignalTone::positive},
        {"e.11", "Expired", "Assumption reached its operating window.", "Dovede", now, SignalTone::neutral},
    };
    // The thread reads the history alone: the snapshot holds no assumption "a.1".
    EXPECT_EQ(APF::thread(AssumptionID("a.1"), snapshot), expected);
    EXPECT_TRUE(APF::thread(AssumptionID("a.none"), snapshot).empty());

    // A description, when there is one, is the creation's detail.
    a.description = "Their plan says so";
    const auto described = SnapshotBuilder().record(created("e.1", a, now)).build();
    EXPECT_EQ(APF::thread(AssumptionID("a.1"), described).front().detail, "Their plan says so");

    // The thread is made again on every change while it is open: of a page-long comment,
    // challenge or note an entry holds the start a row shows.
    const std::string page = testing::snapshots::pageLongText();
    const auto paged = SnapshotBuilder()
                           .record(challenged("e.2", "a.1", hoursFrom(-4), ChallengeType::soft, ben, page))
                           .record(comment("e.7", "thread.1", ada, page))
                           .record(WorkspaceEvent::AssumptionResolved{WorkspaceEventID("e.10"), command, now,
                                                                      AssumptionID("a.1"), ada,
                                                                      AssumptionResolutionOutcome::kept, page})
                           .build();
    const auto entries = APF::thread(AssumptionID("a.1"), paged);
    // An assertion and not an expectation, because the loop below would pass without checking
    // anything if the list were empty.
    ASSERT_EQ(entries.size(), 3u);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.id);
        // All three kinds of entry go through the same shortening, so the expected text is taken
        // from that function and not written out, and a change of its limit needs no change here.
        EXPECT_EQ(entry.detail, ShownText::elided(page));
    }
}

// A member "Ada" and a person of no account of her name each write in the thread: each
// entry names its writer with what tells her apart, by the one rule.
// What was typed about the assumption and is owed reads as the entry its event will make,
// marked, in the order typed; a write naming no one is the viewer's.
TEST(AssumptionThread, OwedWritesAboutTheAssumptionAreMarkedEntries) {
    using C = WorkspaceCommand;
    // Holds people but no events and no assumptions, so each entry below has to come from the list
    // of owed commands, and the snapshot serves only to find names.
    const auto snapshot = SnapshotBuilder().add(person("person.ada", "Ada")).add(person("person.ben", "Ben")).build();
    // Two of these must give no entry: the comment on a.2, and the creation, which names no
    // existing assumption. The first comment has no actor on purpose, so that its writer has to be
    // taken from the viewer passed in.
    const std::vector<WorkspaceCommand> owed = {
        C::CommentOnAssumption{WorkspaceCommandID("command.1"), AssumptionID("a.1"), std::nullopt, "Friday works"},
        C::CommentOnAssumption{WorkspaceCommandID("command.2"), AssumptionID("a.2"), ada, "Another assumption"},
        C::ChallengeAssumption{WorkspaceCommandID("command.3"), AssumptionID("a.1"), ChallengeType::hard, ben, "No"},
        C::EscalateAssumption{WorkspaceCommandID("command.4"), AssumptionID("a.1"), ben, ""},
        C::ResolveAssumption{WorkspaceCommandID("command.5"), AssumptionID("a.1"), ada,
                             AssumptionResolutionOutcome::kept, "Confirmed"},
        C::CreateAssumption{WorkspaceCommandID("command.6"), "A new one", "", ada, {}, std::nullopt, {}, std::nullopt},
    };
    const std::optional<std::string> mark = std::string(SharedTypedWrite::owedMark);
    using Entry = AssumptionThreadEntryProjection;
    // Entries take the id of their command, as there is no event yet, and their time is left at
    // its default. Titles, tones and the sentence used for an empty reason are the same as for
    // recorded events, so a write should read alike before and after it is delivered.
    const std::vector<Entry> expected{
        {"command.1", "Thread note", "Friday works", "Ada", {}, SignalTone::neutral, mark},
        {"command.3", "Hard challenge", "No", "Ben", {}, SignalTone::critical, mark},
        {"command.4", "Coordination suggested", "Meeting escalation was suggested.", "Ben", {}, SignalTone::warning, mark},
        {"command.5", "Resolved: Kept", "Confirmed", "Ada", {}, SignalTone::positive, mark},
    };
    // The last argument is the viewer. It replaces the missing actor of command.1 only, while
    // Ben's writes keep his name.
    EXPECT_EQ(APF::owedThreadEntries(AssumptionID("a.1"), owed, snapshot, ada), expected);
    EXPECT_TRUE(APF::owedThreadEntries(AssumptionID("a.none"), owed, snapshot, ada).empty());
}

TEST(AssumptionThread, WritersOfOneNameAreNamedApart) {
    auto a = assumption("a.1", AssumptionState::operating(), {});
    a.createdBy = ada;
    // The two names differ in case only, and that is enough for them to count as the same name.
    const auto snapshot = SnapshotBuilder()
                              .add(person("person.ada", "Ada"))
                              .add(person("person.ada2", "ADA"))
                              .record(created("e.1", a, hoursFrom(-5)))
                              .record(challenged("e.2", "a.1", hoursFrom(-4), ChallengeType::soft,
                                                 PersonID("person.ada2"), "Sure?"))
                              .build();
    SharedWorkspaceMember member;
    member.email = "ada@example.com";
    member.displayName = "Ada";
    // Ties the member to one of the two people. It is this link, and not the equal name, that
    // gives her entry the address and leaves the other marked as not a member.
    member.personID = ada;
    // The texts are worked out once, from all people and members, and handed to the thread, which
    // does not decide by itself who needs telling apart.
    const auto apart = PersonNamePresentation::Names(snapshot.people, {member}).toldApartTexts();
    const auto entries = APF::thread(AssumptionID("a.1"), snapshot, apart);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].actor, "Ada (ada@example.com)");
    EXPECT_EQ(entries[1].actor, "ADA (not a member)");
    // Without that argument the thread shows the plain name as stored, so a caller who wants the
    // names told apart has to pass it.
    EXPECT_EQ(APF::thread(AssumptionID("a.1"), snapshot)[1].actor, "ADA");
}

// ---- Metrics

TEST(AssumptionMetrics, CountsAndAverageLatency) {
    // The creation time shared by all three assumptions, 48 hours before now, so that the delays
    // below are simple offsets from it.
    const Instant nine = hoursFrom(-48);
    auto first = assumption("a.1", AssumptionState::operating(), {}, nine);
    // Ada is named by the first and third assumptions and Ben by the second. This split is what
    // makes the tagged figures at the end differ from the overall ones.
    first.affectedPersonIDs = {ada};
    auto second = assumption("a.2", AssumptionState::escalated(ChallengeType::coordination), {}, nine);
    second.affectedPersonIDs = {ben};
    auto third = assumption("a.3", AssumptionState::challenged(ChallengeType::hard), {}, nine);
    third.affectedPersonIDs = {ada};
    const auto snapshot =
        SnapshotBuilder()
            .add(first)
            .add(second)
            .add(third)
            .record(created("e.1", first, nine))
            .record(created("e.2", second, nine))
            // Challenged 2.5 hours after creation, and again later: 2 whole hours.
            .record(challenged("e.3", "a.1", nine.addingSeconds(2.5 * 3600), ChallengeType::soft))
            .record(challenged("e.4", "a.1", nine.addingSeconds(25.25 * 3600), ChallengeType::soft))
            .record(challenged("e.5", "a.2", nine.addingSeconds(5 * 3600), ChallengeType::coordination))
            .record(WorkspaceEvent::AssumptionEscalated{WorkspaceEventID("e.6"), command, now, AssumptionID("a.2"),
                                                        std::nullopt, ""})
            // Created outside the history: counted as challenged, not in the average.
            .record(challenged("e.7", "a.3", nine, ChallengeType::hard))
            .record(WorkspaceEvent::AssumptionCommented{WorkspaceEventID("e.8"), command, now, AssumptionID("a.1"),
                                                        ThreadEntryID("t"), std::nullopt, "x"})
            // No longer in the snapshot: counts nowhere.
            .record(challenged("e.9", "a.gone", nine, ChallengeType::hard))
            .record(WorkspaceEvent::AssumptionExpired{WorkspaceEventID("e.10"), command, now, AssumptionID("a.gone"),
                                                      std::nullopt, ""})
            .build();

    // Challenges are counted per event, not per assumption: e.3 and e.4 on a.1, e.5 on a.2 and e.7
    // on a.3 make four. The first challenge of a.1 gives 2 hours and that of a.2 gives 5, so the
    // average is 7 / 2 in whole numbers, which is 3. The later challenge of a.1, after 25.25
    // hours, has no part in it.
    AssumptionMetricsProjection all;
    all.created = 2;
    all.challenged = 4;
    all.escalated = 1;
    all.survivedUnchanged = 1;
    all.coordinationEscalations = 1;
    all.averageChallengeLatencyHours = (2 + 5) / 2;
    EXPECT_EQ(APF::metrics(snapshot), all);

    // The same history seen through a.1 and a.3 only: one creation, and the challenges e.3, e.4
    // and e.7. Both escalation figures keep their defaults, as those belong to Ben's assumption,
    // and the average rests on the 2 hours of a.1 alone.
    AssumptionMetricsProjection tagged;
    tagged.created = 1;
    tagged.challenged = 3;
    tagged.survivedUnchanged = 1;
    tagged.averageChallengeLatencyHours = 2;
    EXPECT_EQ(APF::taggedMetrics(snapshot, ada), tagged);
    // A person whom no assumption names gets the zero value, so an average over no delays must not
    // lead to a division by zero.
    EXPECT_EQ(APF::taggedMetrics(snapshot, PersonID("person.nobody")), AssumptionMetricsProjection::zero());
}

TEST(AssumptionMetrics, ChallengeBeforeCreationCountsAsNoDelay) {
    // The challenge is recorded first and dated two hours before the creation, so the plain
    // difference would be -2 hours. The expected 0 keeps such a history from pulling the average
    // below zero.
    const auto a = assumption("a.1", AssumptionState::challenged(ChallengeType::soft), {});
    const auto snapshot = SnapshotBuilder()
                              .add(a)
                              .record(challenged("e.1", "a.1", hoursFrom(-3), ChallengeType::soft))
                              .record(created("e.2", a, hoursFrom(-1)))
                              .build();
    EXPECT_EQ(APF::metrics(snapshot).averageChallengeLatencyHours, 0);
}

}  // namespace assumption_projection_tests
}  // namespace dovede
