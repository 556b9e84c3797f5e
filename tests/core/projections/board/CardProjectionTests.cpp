/*
 * Pins how one task of a snapshot becomes a board card: its signals, its provenance, its line of
 * collective ownership and its JSON form. A typical test fills a SnapshotBuilder, builds the
 * snapshot, projects one task through cardFor and picks a signal by kind with signalOf. Ages count
 * from one fixed instant, so results do not depend on the clock. Two tests also project through a
 * TaskEventIndex and demand an equal card, so a rule changed on one path has to change on the
 * other as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/board/CardSignalJson.hpp"
#include "core/models/board/WorkItemCardProjectionJson.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/text/Text.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace card_projection_tests {

using testing::snapshots::assumption;
using testing::snapshots::blocker;
using testing::snapshots::meeting;
using testing::snapshots::person;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;
using Kind = CardSignal::Kind;

const Instant now = referenceNow;

// The negative factor points into the past: 50 * 60 minutes become 180,000 seconds, or 50 hours,
// before now.
Instant minutesBefore(int minutes) { return now.addingSeconds(-60.0 * minutes); }

// Returns a copy, so the result outlives the temporary card that many calls pass in. It stops at
// the first match, so a second signal of the same kind would go unnoticed here; kinds() lists them
// all.
std::optional<CardSignal> signalOf(const WorkItemCardProjection& card, Kind kind) {
    for (const auto& s : card.signals) {
        if (s.kind == kind) return s;
    }
    return std::nullopt;
}

// Keeps order and repeats, so comparing the result checks the whole sequence.
std::vector<Kind> kinds(const WorkItemCardProjection& card) {
    std::vector<Kind> result;
    for (const auto& s : card.signals) result.push_back(s.kind);
    return result;
}

// The lookup with at() throws when the snapshot lacks the id, so the task has to be added first.
// Without a context the card has no ownership line, as the quiet task shows.
WorkItemCardProjection cardFor(const WorkspaceSnapshot& snapshot, const std::string& id,
                               const CollectiveBoardContext* context = nullptr) {
    return ProjectionFactory::cardProjection(snapshot.workItems.at(WorkItemID(id)), snapshot, now, context);
}

TEST(CardProjection, QuietTaskHasNoSignals) {
    SnapshotBuilder builder;
    builder.add(task("work.a", WorkStatus::inMotion));
    const auto card = cardFor(builder.build(), "work.a");
    EXPECT_TRUE(card.signals.empty());
    // With no blocker there is no stored reason to quote, so the explanation falls back to this
    // general sentence.
    EXPECT_EQ(card.provenance.explanation, "Derived from the current work status and dependency graph.");
    EXPECT_EQ(card.title, "Task work.a");
    EXPECT_FALSE(card.collective);
}

// Every card of the board is made again on each change: a signal's label holds the start of
// a page-long text (a reason, a meeting's title, the title of the task it unblocks), as its
// help text shows it, while the card's explanation still shares the whole reason.
TEST(CardProjection, SignalsHoldTheStartOfALongText) {
    const std::string page = testing::snapshots::pageLongText();
    // The expected text is trimmed first and shortened after. Rows with leading words such as
    // "Waiting on" add them outside the cut, so those labels are longer than this start.
    const std::string start = ShownText::elided(text::trimmedView(page));
    // Makes sure the text really was cut. If the start were as long as the page, the rows would
    // also pass for labels that hold the whole text.
    ASSERT_LT(start.size(), 2'000u);
    struct Case {
        const char* name;
        // Runs after work.a is in the builder, so a row may block or link that task.
        std::function<void(SnapshotBuilder&)> build;
        Kind kind;
        std::string label;
    };
    const std::vector<Case> cases{
        {"a reason",
         [&](SnapshotBuilder& b) { b.block("work.a", blocker(BlockerKind::dependency, page)); },
         Kind::blocker, start},
        {"the meeting a meeting blocker waits on",
         [&](SnapshotBuilder& b) {
             // With an empty reason, a meeting blocker takes its words from the title of the
             // task's meeting, which is how the page gets into this label.
             b.add(meeting("meeting.m", page)).block("work.a", blocker(BlockerKind::meeting, ""));
         },
         Kind::blocker, "Waiting on " + start},
        {"a meeting's title",
         [&](SnapshotBuilder& b) { b.add(meeting("meeting.m", page)); },
         Kind::meeting, start},
        {"the title of the task it unblocks",
         [&](SnapshotBuilder& b) {
             // The page is the title of another task here and reaches the card of work.a only
             // through the link.
             b.add(task("work.b", WorkStatus::blocked, now, page)).link("work.a", "work.b");
         },
         Kind::unblocking, "Unblocks " + start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        WorkItem item = task("work.a", WorkStatus::blocked);
        // Set in each case although only two rows add the meeting. In the others the id leads
        // nowhere and yields no title, so it does not disturb the signal under test.
        item.meetingID = MeetingID("meeting.m");
        builder.add(item);
        c.build(builder);
        const auto snapshot = builder.build();
        const auto shown = signalOf(cardFor(snapshot, "work.a"), c.kind);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->label, c.label);
    }
    SnapshotBuilder builder;
    builder.add(task("work.a", WorkStatus::blocked)).block("work.a", blocker(BlockerKind::dependency, page));
    // Unlike the label, the explanation has to equal the page in full.
    EXPECT_EQ(cardFor(builder.build(), "work.a").provenance.explanation, page);
}

// The blocker signal: its icon, tone, detail and label for each kind of blocker, status
// and waiting time.
TEST(CardProjection, BlockerSignalTable) {
    struct Case {
        const char* name;
        WorkStatus status;
        std::optional<Blocker> blocker;
        bool hasMeeting;
        // Absent when the card must have no blocker signal.
        std::optional<CardSignal> expected;
    };
    const PersonID dana("person.dana");
    // No person with this id is added below, so a blocker owned by it has no name to show and its
    // label reads as if there were no owner.
    const PersonID ghost("person.ghost");
    // Fixes the kind, so that a row states only what varies. Passing {} as the detail means no
    // detail at all, not an empty text.
    const auto expected = [](const char* icon, SignalTone tone, std::optional<std::string> detail, const char* label) {
        return CardSignal{Kind::blocker, icon, tone, std::move(detail), label};
    };
    // The label starts from the trimmed reason. When that is blank or only repeats the kind's
    // title, in whatever case, words built from the kind take its place: " decision NEEDED " with
    // Dana as owner becomes "Waiting on Dana to decide", with marks around the name. Any other
    // reason stands, so " Pick the vendor " is merely trimmed and its owner is not mentioned.
    const Case cases[] = {
        // Without a blocker the status decides.
        {"waiting", WorkStatus::waiting, std::nullopt, false, expected("clock", SignalTone::info, {}, "Waiting")},
        {"blocked", WorkStatus::blocked, std::nullopt, false,
         expected("exclamationmark.octagon", SignalTone::critical, {}, "Blocked")},
        {"needs decision", WorkStatus::needsDecision, std::nullopt, false,
         expected("questionmark.bubble", SignalTone::info, {}, "Waiting on a decision")},
        {"meeting required with meeting", WorkStatus::meetingRequired, std::nullopt, true,
         expected("calendar", SignalTone::info, {}, "Waiting on Design sync")},
        {"meeting required without meeting", WorkStatus::meetingRequired, std::nullopt, false,
         expected("calendar", SignalTone::info, {}, "Meeting required")},
        {"recently unblocked", WorkStatus::recentlyUnblocked, std::nullopt, false,
         expected("checkmark.circle", SignalTone::positive, {}, "Recently unblocked")},
        {"backlog", WorkStatus::backlog, std::nullopt, false, std::nullopt},
        {"in motion", WorkStatus::inMotion, std::nullopt, false, std::nullopt},
        {"complete", WorkStatus::complete, std::nullopt, false, std::nullopt},
        // With a blocker: icon by kind, critical only for the blocked status.
        {"dependency reason", WorkStatus::backlog, blocker(BlockerKind::dependency, "  Waiting for the API \n"), false,
         expected("link", SignalTone::info, {}, "Waiting for the API")},
        {"dependency title", WorkStatus::blocked, blocker(BlockerKind::dependency, "dependency"), false,
         expected("link", SignalTone::critical, {}, "Waiting on a dependency")},
        {"decision title with owner", WorkStatus::inMotion, blocker(BlockerKind::decision, " decision NEEDED ", dana),
         false, expected("questionmark.bubble", SignalTone::info, {}, "Waiting on \u2068Dana\u2069 to decide")},
        {"decision other reason with owner", WorkStatus::inMotion,
         blocker(BlockerKind::decision, " Pick the vendor ", dana), false,
         expected("questionmark.bubble", SignalTone::info, {}, "Pick the vendor")},
        {"decision blank without owner", WorkStatus::inMotion, blocker(BlockerKind::decision, "  "), false,
         expected("questionmark.bubble", SignalTone::info, {}, "Waiting on a decision")},
        {"decision unknown owner", WorkStatus::inMotion, blocker(BlockerKind::decision, "", ghost), false,
         expected("questionmark.bubble", SignalTone::info, {}, "Waiting on a decision")},
        {"meeting blank with meeting", WorkStatus::inMotion, blocker(BlockerKind::meeting, ""), true,
         expected("calendar", SignalTone::info, {}, "Waiting on Design sync")},
        {"meeting blank without meeting", WorkStatus::inMotion, blocker(BlockerKind::meeting, ""), false,
         expected("calendar", SignalTone::info, {}, "Waiting on a meeting")},
        {"review title without owner", WorkStatus::inMotion, blocker(BlockerKind::review, "Review"), false,
         expected("eye", SignalTone::info, {}, "Waiting on review")},
        {"review title with owner", WorkStatus::blocked, blocker(BlockerKind::review, "Review", dana), false,
         expected("eye", SignalTone::critical, {}, "Waiting on \u2068Dana\u2069's review")},
        // The waiting age joins the label.
        {"waiting 30 minutes", WorkStatus::inMotion,
         blocker(BlockerKind::dependency, "API", std::nullopt, minutesBefore(30)), false,
         expected("link", SignalTone::info, "<1h", "API \u00b7 <1h")},
        {"waiting 50 hours", WorkStatus::inMotion,
         blocker(BlockerKind::dependency, "API", std::nullopt, minutesBefore(50 * 60)), false,
         expected("link", SignalTone::info, "2d", "API \u00b7 2d")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        WorkItem item = task("work.a", c.status);
        if (c.hasMeeting) item.meetingID = MeetingID("meeting.m");
        // The person and the meeting are in the snapshot for each row. Only the task's meetingID
        // ties it to the meeting, so the rows without one also show that a meeting which merely
        // exists does not reach the label.
        builder.add(item).add(person("person.dana", "Dana")).add(meeting("meeting.m", "Design sync"));
        if (c.blocker) builder.block("work.a", *c.blocker);
        const auto card = cardFor(builder.build(), "work.a");
        // Comparing the optionals checks both directions: a row that expects nothing fails as soon
        // as a signal appears.
        EXPECT_EQ(signalOf(card, Kind::blocker), c.expected);
        // The explanation is the stored reason, untrimmed.
        EXPECT_EQ(card.provenance.explanation,
                  c.blocker ? c.blocker->reason : "Derived from the current work status and dependency graph.");
    }
}

TEST(CardProjection, ShortWaitingAge) {
    struct Case {
        // How far the second instant lies after the first; a negative value puts it before the
        // start. The width matters, as the largest row, 3,600,000 seconds, makes 3.6 million
        // million microseconds, more than 32 bits can hold.
        std::int64_t seconds;
        const char* text;
    };
    // Ages are cut down to whole units, not rounded: 119 minutes give 1h and 47 hours give 1d.
    // Days start at exactly 24 hours and are the largest unit, so 1000 hours, or 41.67 days, give
    // 41d. A start that lies ahead reads as "<1h", the same as zero.
    const Case cases[] = {
        {-3600, "<1h"},     {0, "<1h"},         {59 * 60, "<1h"},      {3600, "1h"},     {119 * 60, "1h"},
        {2 * 3600, "2h"},  {23 * 3600 + 59 * 60, "23h"},
        {24 * 3600, "1d"}, {47 * 3600, "1d"}, {48 * 3600, "2d"},     {1000 * 3600, "41d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Whole microseconds keep the sums exact, so rows that sit right on a limit, such as 3600
        // seconds, test the limit itself.
        EXPECT_EQ(ProjectionFactory::shortWaitingAge(now, now.addingMicroseconds(c.seconds * 1'000'000)), c.text);
    }
}

TEST(CardProjection, MeetingSignalUnlessTheBlockerNamesIt) {
    struct Case {
        const char* name;
        WorkStatus status;
        // Absent for a task without a blocker, where the status alone decides.
        std::optional<BlockerKind> blockerKind;
        bool meetingSignal;
    };
    // A meeting blocker suppresses the meeting signal by its kind, even though its reason here is
    // merely "Because". The meeting required status suppresses it only while there is no blocker:
    // in the fourth row the dependency takes over the blocker signal, which then says nothing of
    // the meeting, so the meeting gets its own signal back.
    const Case cases[] = {
        {"plain task", WorkStatus::inMotion, std::nullopt, true},
        {"meeting blocker", WorkStatus::inMotion, BlockerKind::meeting, false},
        {"meeting required status", WorkStatus::meetingRequired, std::nullopt, false},
        {"meeting required status with dependency blocker", WorkStatus::meetingRequired, BlockerKind::dependency,
         true},
        {"dependency blocker on backlog", WorkStatus::backlog, BlockerKind::dependency, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        WorkItem item = task("work.a", c.status);
        item.meetingID = MeetingID("meeting.m");
        builder.add(item).add(meeting("meeting.m", "  Design sync "));
        if (c.blockerKind) builder.block("work.a", blocker(*c.blockerKind, "Because"));
        const auto card = cardFor(builder.build(), "work.a");
        const auto signal = signalOf(card, Kind::meeting);
        EXPECT_EQ(signal.has_value(), c.meetingSignal);
        if (signal) {
            // The title keeps its outer spaces here, while a blocker's reason is trimmed for its
            // label.
            EXPECT_EQ(*signal, (CardSignal{Kind::meeting, "calendar", SignalTone::neutral, {}, "  Design sync "}));
        }
        // The meeting is a source of the card because the task refers to it, whether or not a
        // signal shows it.
        EXPECT_EQ(card.provenance.sourceMeetingIDs, std::vector<MeetingID>{MeetingID("meeting.m")});
    }

    // A meeting the snapshot does not hold gives no title and so no signal.
    SnapshotBuilder builder;
    WorkItem item = task("work.a", WorkStatus::inMotion);
    item.meetingID = MeetingID("meeting.gone");
    builder.add(item);
    const auto card = cardFor(builder.build(), "work.a");
    EXPECT_FALSE(signalOf(card, Kind::meeting));
    // The id stays among the sources even when it leads nowhere; only the signal needs the meeting
    // itself.
    EXPECT_EQ(card.provenance.sourceMeetingIDs, std::vector<MeetingID>{MeetingID("meeting.gone")});
}

TEST(CardProjection, AssumptionSignalTable) {
    struct Case {
        const char* name;
        // Each state becomes one assumption on work.a, so the length of this list is the count
        // before closed ones drop out.
        std::vector<AssumptionState> states;
        std::optional<CardSignal> expected;
    };
    const auto expected = [](const char* icon, SignalTone tone, std::optional<std::string> detail, const char* label) {
        return CardSignal{Kind::assumption, icon, tone, std::move(detail), label};
    };
    // The gravest open state picks icon, tone and label: a soft, hard or redirect challenge is
    // critical, coordination alone is a warning, and operating alone is a warning with other
    // words. The detail counts the open assumptions and not just the challenged ones, so operating
    // plus a soft challenge gives "2". A count of one is left out, as in the last row, where the
    // expired one does not count.
    const Case cases[] = {
        {"operating and soft challenge",
         {AssumptionState::operating(), AssumptionState::challenged(ChallengeType::soft)},
         expected("exclamationmark.triangle", SignalTone::critical, "2", "Assumption challenged")},
        {"escalated hard", {AssumptionState::escalated(ChallengeType::hard)},
         expected("exclamationmark.triangle", SignalTone::critical, {}, "Assumption challenged")},
        {"coordination only", {AssumptionState::challenged(ChallengeType::coordination)},
         expected("person.2.wave.2", SignalTone::warning, {}, "Assumption needs coordination")},
        {"coordination and redirect",
         {AssumptionState::escalated(ChallengeType::coordination), AssumptionState::challenged(ChallengeType::redirect)},
         expected("exclamationmark.triangle", SignalTone::critical, "2", "Assumption challenged")},
        {"operating twice", {AssumptionState::operating(), AssumptionState::operating()},
         expected("questionmark.circle", SignalTone::warning, "2", "Unchallenged assumption")},
        {"resolved and expired are out of play",
         {AssumptionState::resolved(AssumptionResolutionOutcome::stopped), AssumptionState::expired(),
          AssumptionState::resolved(AssumptionResolutionOutcome::kept)},
         std::nullopt},
        {"one operating beside closed ones",
         {AssumptionState::operating(), AssumptionState::expired()},
         expected("questionmark.circle", SignalTone::warning, {}, "Unchallenged assumption")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        builder.add(task("work.a", WorkStatus::inMotion));
        int n = 0;
        for (const auto& state : c.states) {
            // The running number gives each assumption an id of its own, so two with the same
            // state remain two.
            builder.add(assumption("assumption." + std::to_string(n++), state, {WorkItemID("work.a")}));
        }
        // An assumption on another task does not count.
        builder.add(assumption("assumption.other", AssumptionState::challenged(ChallengeType::hard),
                               {WorkItemID("work.b")}));
        const auto snapshot = builder.build();
        EXPECT_EQ(signalOf(cardFor(snapshot, "work.a"), Kind::assumption), c.expected);
        // The indexed path gives the same card.
        const TaskEventIndex index(snapshot);
        // No snapshot is passed in this call, so the index has to supply all that the card needs
        // beyond the task itself. Whole cards are compared, which covers the provenance along with
        // the signals.
        EXPECT_EQ(ProjectionFactory::cardProjection(snapshot.workItems.at(WorkItemID("work.a")), index, now),
                  cardFor(snapshot, "work.a"));
    }
}

TEST(CardProjection, StalledPeopleAndDownstream) {
    struct Case {
        const char* name;
        std::vector<std::string> people;
        std::optional<CardSignal> expected;
    };
    // People the snapshot does not hold are dropped before counting, so person.x leaves a count of
    // 2. Repeats are not merged: a, b and a count as 3. One or two people are named, while three
    // give only the number. Names keep their own spaces inside the marks, as " Bo " shows.
    const Case cases[] = {
        {"one", {"person.a"}, CardSignal{Kind::stalledPeople, "person.2", SignalTone::critical, "1", "\u2068Ada\u2069 stalled"}},
        {"two and an unknown", {"person.a", "person.x", "person.b"},
         CardSignal{Kind::stalledPeople, "person.2", SignalTone::critical, "2", "\u2068Ada\u2069 and \u2068 Bo \u2069 stalled"}},
        {"three with a repeat", {"person.a", "person.b", "person.a"},
         CardSignal{Kind::stalledPeople, "person.2", SignalTone::critical, "3", "3 people stalled"}},
        {"only unknown", {"person.x"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        // A complete task has no blocker signal, yet it still reports the people it stalls and the
        // tasks that wait on it.
        WorkItem item = task("work.a", WorkStatus::complete);
        for (const auto& id : c.people) item.affectedPersonIDs.emplace_back(id);
        builder.add(item).add(person("person.a", "Ada")).add(person("person.b", " Bo "));
        EXPECT_EQ(signalOf(cardFor(builder.build(), "work.a"), Kind::stalledPeople), c.expected);
    }

    // The ids are only counted: work.x is not added to the snapshot and still counts.
    const auto downstream = [](std::vector<std::string> ids) {
        SnapshotBuilder builder;
        WorkItem item = task("work.a", WorkStatus::complete);
        for (const auto& id : ids) item.downstreamIDs.emplace_back(id);
        builder.add(item);
        return signalOf(cardFor(builder.build(), "work.a"), Kind::downstream);
    };
    EXPECT_EQ(downstream({"work.x"}),
              (CardSignal{Kind::downstream, "arrow.triangle.branch", SignalTone::neutral, "1", "1 task waiting on this"}));
    // The same id listed twice counts twice and brings the plural wording.
    EXPECT_EQ(downstream({"work.x", "work.x"}),
              (CardSignal{Kind::downstream, "arrow.triangle.branch", SignalTone::neutral, "2", "2 tasks waiting on this"}));
    // With nothing downstream the signal is left out instead of reporting zero tasks.
    EXPECT_FALSE(downstream({}));
}

TEST(CardProjection, UnblockingSignalLabels) {
    struct Case {
        const char* name;
        // When absent, the target task is not added at all, so the link points to a task the
        // snapshot does not hold.
        std::optional<std::string> targetTitle;
        std::optional<std::string> targetBlockerTitle;
        const char* label;
    };
    // The label tries the target task's title, then the title kept on the target's blocker, then a
    // general wording. Each is trimmed and a blank one counts as missing: a title of " " falls
    // through to "  Old title ", which shows as "Unblocks Old title". The first row gives both and
    // the task's own title wins.
    const Case cases[] = {
        {"target task", std::string("  Launch  "), std::string("Ignored"), "Unblocks Launch"},
        {"blank target title", std::string(" "), std::string("  Old title "), "Unblocks Old title"},
        {"blocker only", std::nullopt, std::string("Gone task"), "Unblocks Gone task"},
        {"nothing known", std::nullopt, std::nullopt, "Unblocking task"},
        {"blank everywhere", std::string(""), std::string("\n"), "Unblocking task"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        builder.add(task("work.a", WorkStatus::inMotion)).link("work.a", "work.target");
        if (c.targetTitle) {
            WorkItem target = task("work.target", WorkStatus::blocked);
            target.title = *c.targetTitle;
            builder.add(target);
        }
        if (c.targetBlockerTitle) {
            Blocker b = blocker(BlockerKind::dependency, "x");
            // The label draws on the blocker's title, not on its reason, which stays "x" and must
            // not show up.
            b.title = *c.targetBlockerTitle;
            builder.block("work.target", b);
        }
        // The link alone is enough for the signal. Missing titles only make its label more
        // general.
        EXPECT_EQ(signalOf(cardFor(builder.build(), "work.a"), Kind::unblocking),
                  (CardSignal{Kind::unblocking, "lock.open", SignalTone::info, {}, c.label}));
    }
}

TEST(CardProjection, AllSixSignalsInOrder) {
    SnapshotBuilder builder;
    // The task needs one cause for each kind of signal. Its blocker must not be of the meeting
    // kind, since that would suppress the meeting signal and leave five. The downstream task and
    // the link's target may be missing from the snapshot, as both signals appear without them.
    WorkItem item = task("work.a", WorkStatus::blocked);
    item.meetingID = MeetingID("meeting.m");
    item.affectedPersonIDs = {PersonID("person.a")};
    item.downstreamIDs = {WorkItemID("work.d")};
    builder.add(item)
        .add(person("person.a", "Ada"))
        .add(meeting("meeting.m", "Sync"))
        .block("work.a", blocker(BlockerKind::dependency, "API"))
        .link("work.a", "work.target")
        .add(assumption("assumption.a", AssumptionState::operating(), {WorkItemID("work.a")}));
    // The order is part of the result: the board tests read the blocker's label from the first
    // signal.
    EXPECT_EQ(kinds(cardFor(builder.build(), "work.a")),
              (std::vector<Kind>{Kind::blocker, Kind::unblocking, Kind::meeting, Kind::assumption, Kind::stalledPeople,
                                 Kind::downstream}));
}

TEST(CardProjection, ProvenanceAndRelatedEvents) {
    const WorkItemID a("work.a");
    const WorkItemID b("work.b");
    const WorkspaceCommandID command("command.1");
    // Events are recorded in the order of these numbers, so the expected lists below can be read
    // as positions in the log.
    const auto id = [](int n) { return WorkspaceEventID("event." + std::to_string(n)); };
    WorkItem itemA = task("work.a", WorkStatus::inMotion);
    // The repeated id shows up twice among the card's sources, as the list is carried over without
    // merging.
    itemA.dependencyIDs = {WorkItemID("work.up"), WorkItemID("work.up")};
    itemA.downstreamIDs = {b};
    // Names the task twice, yet the events about this assumption must be listed once each on the
    // card.
    Assumption linking = assumption("assumption.a", AssumptionState::operating(), {a, a});
    Assumption other = assumption("assumption.b", AssumptionState::operating(), {b});

    SnapshotBuilder builder;
    builder.add(itemA).add(task("work.b", WorkStatus::backlog)).add(linking).add(other);
    // An event belongs to a task when it names the task itself or an assumption on it, and a
    // workspace load belongs to both tasks. Event 7 links b with a and so is on both cards. Events
    // 8 and 9 name a twice but are listed once. The person, the meeting and the assumption that
    // the snapshot lacks (4, 5 and 13) are on neither card.
    builder.record(WorkspaceEvent::WorkspaceLoaded{id(1), command, now, {}, {}, {}})
        .record(WorkspaceEvent::WorkItemCreated{id(2), command, now, itemA})
        .record(WorkspaceEvent::WorkItemCreated{id(3), command, now, task("work.b", WorkStatus::backlog)})
        .record(WorkspaceEvent::PersonUpserted{id(4), command, now, person("person.a", "Ada")})
        .record(WorkspaceEvent::MeetingUpserted{id(5), command, now, meeting("meeting.m", "Sync")})
        .record(WorkspaceEvent::ItemMoved{id(6), command, now, a, WorkStatus::inMotion})
        .record(WorkspaceEvent::UnblockingTaskLinked{id(7), command, now, b, a})
        .record(WorkspaceEvent::UnblockingTaskLinked{id(8), command, now, a, a})
        .record(WorkspaceEvent::WorkItemsDeleted{id(9), command, now, {itemA, itemA}})
        .record(WorkspaceEvent::AssumptionCreated{id(10), command, now, linking})
        .record(WorkspaceEvent::AssumptionCommented{id(11), command, now, linking.id, ThreadEntryID("thread.1"),
                                                    std::nullopt, "Note"})
        .record(WorkspaceEvent::AssumptionChallenged{id(12), command, now, other.id, ChallengeID("challenge.1"),
                                                     ChallengeType::soft, std::nullopt, "Why"})
        .record(WorkspaceEvent::AssumptionExpired{id(13), command, now, AssumptionID("assumption.gone"),
                                                  std::nullopt, "Gone"})
        .record(WorkspaceEvent::BlockerCleared{id(14), command, now, b})
        .record(WorkspaceEvent::WorkspaceLoaded{id(15), command, now, {}, {}, {}});
    const auto snapshot = builder.build();

    const auto card = cardFor(snapshot, "work.a");
    // The task itself comes first, then its dependencies, then its downstream tasks, each list in
    // its stored order.
    EXPECT_EQ(card.provenance.sourceItemIDs,
              (std::vector<WorkItemID>{a, WorkItemID("work.up"), WorkItemID("work.up"), b}));
    EXPECT_TRUE(card.provenance.sourceMeetingIDs.empty());
    // Follows the order of the log. Events 10 and 11 get here through assumption.a, since a
    // comment carries only the assumption's id.
    EXPECT_EQ(card.provenance.sourceEventIDs,
              (std::vector<WorkspaceEventID>{id(1), id(2), id(6), id(7), id(8), id(9), id(10), id(11), id(15)}));

    const auto cardB = cardFor(snapshot, "work.b");
    // Event 2 is missing although the task it created lists b as downstream: being mentioned
    // inside another task's data is not enough. Event 12 is here because assumption.b lists b.
    EXPECT_EQ(cardB.provenance.sourceEventIDs,
              (std::vector<WorkspaceEventID>{id(1), id(3), id(7), id(12), id(14), id(15)}));

    // The index gives the same cards, also for a task the snapshot does not hold.
    const TaskEventIndex index(snapshot);
    // The items are passed directly instead of through cardFor, whose at() would throw for
    // work.outside.
    for (const auto& item : {itemA, snapshot.workItems.at(b), task("work.outside", WorkStatus::waiting)}) {
        SCOPED_TRACE(item.id.rawValue);
        EXPECT_EQ(ProjectionFactory::cardProjection(item, index, now),
                  ProjectionFactory::cardProjection(item, snapshot, now));
    }
}

TEST(CardProjection, OwnershipLineFromTheCollectiveContext) {
    const UUID viewer = *UUID::parse("11111111-1111-4111-8111-111111111111");
    const UUID teammate = *UUID::parse("22222222-2222-4222-8222-222222222222");
    struct Case {
        const char* name;
        // Absent when the context has no entry for the task. The card then has no ownership line,
        // unless the task is there for context only.
        std::optional<CountedResponsibility> responsibility;
        WorkStatus status;
        bool viewerOwnsProject;
        bool contextOnly;
        std::optional<std::string> contextName;
        std::optional<CollectiveTaskCardPresentation> expected;
    };
    // Permission to edit and the creator are the same in each row, equal to what the loop puts
    // into the context, so these lines also check that both values reach the card.
    const auto line = [](const char* label, std::optional<CollectiveTaskCardAction> action,
                         std::optional<UUID> owner) {
        CollectiveTaskCardPresentation p;
        p.label = label;
        p.action = action;
        p.ownerUserID = owner;
        p.mayEdit = true;
        p.creatorUserID = *UUID::parse("33333333-3333-4333-8333-333333333333");
        return p;
    };
    // The viewer's own claim reads "Yours" and leaves the owner id out, while a teammate's claim
    // carries it. Release is offered on the viewer's own claim or to the owner of the project, and
    // take on an unclaimed task. A lapsed claim on a finished task offers nothing and names
    // nobody. Being there for context only wins over a claim, and an empty name is treated as no
    // name.
    const Case cases[] = {
        {"yours", CountedResponsibility::claimed(viewer), WorkStatus::inMotion, false, false, {},
         line("Yours", CollectiveTaskCardAction::release, std::nullopt)},
        {"claimed by a teammate", CountedResponsibility::claimed(teammate), WorkStatus::inMotion, false, false, {},
         line("Claimed", std::nullopt, teammate)},
        {"claimed, viewer owns project", CountedResponsibility::claimed(teammate), WorkStatus::inMotion, true, false,
         {}, line("Claimed", CollectiveTaskCardAction::release, teammate)},
        {"unclaimed", CountedResponsibility::unclaimed(), WorkStatus::backlog, false, false, {},
         line("Available", CollectiveTaskCardAction::take, std::nullopt)},
        {"lapsed and done", CountedResponsibility::lapsed(teammate), WorkStatus::complete, false, false, {},
         line("Unclaimed", std::nullopt, std::nullopt)},
        {"no entry", std::nullopt, WorkStatus::inMotion, false, false, {}, std::nullopt},
        {"context only, empty name", CountedResponsibility::claimed(teammate), WorkStatus::inMotion, false, true,
         std::string(""), CollectiveTaskCardPresentation::contextOnly(std::nullopt)},
        {"context only, named", std::nullopt, WorkStatus::inMotion, false, true, std::string(" Lee"),
         CollectiveTaskCardPresentation::contextOnly(std::string(" Lee"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkItemID id("work.a");
        CollectiveBoardContext context;
        context.viewerUserID = viewer;
        context.viewerIsProjectOwner = c.viewerOwnsProject;
        if (c.responsibility) context.responsibilities.emplace(id, *c.responsibility);
        if (c.contextOnly) context.contextOnlyItemIDs.insert(id);
        if (c.contextName) context.contextOwnerNames.emplace(id, *c.contextName);
        // Both entries are made in each case, also where no line is expected, so they are not
        // enough on their own to bring one up.
        context.mayEdit.emplace(id, true);
        context.creators.emplace(id, *UUID::parse("33333333-3333-4333-8333-333333333333"));
        SnapshotBuilder builder;
        builder.add(task("work.a", c.status));
        EXPECT_EQ(cardFor(builder.build(), "work.a", &context).collective, c.expected);
    }
    // The rows above compare against this same function, so only this check pins the actual words
    // used when the name is missing.
    EXPECT_EQ(CollectiveTaskCardPresentation::contextOnly(std::nullopt).label, "Teammate's task \u00b7 Read only");
}

TEST(CardProjection, JsonForm) {
    WorkItemCardProjection card;
    card.id = WorkItemID("work.a");
    card.title = "Ship it/now";
    card.summary = "";
    card.status = WorkStatus::blocked;
    card.suggestedRecovery = "Ask";
    // One signal has a detail and the other has none, so the text below covers both forms.
    card.signals = {CardSignal{Kind::blocker, "link", SignalTone::critical, "2d", "API \u00b7 2d"},
                    CardSignal{Kind::stalledPeople, "person.2", SignalTone::critical, std::nullopt, "Ada stalled"}};
    card.provenance = Provenance{{WorkItemID("work.a")}, {}, {WorkspaceEventID("event.1")}, "API"};
    // Pins the exact text: an empty summary is written as "" while an absent detail is left out
    // altogether. The slash in the title stays unescaped, and the middle dot appears as the
    // character itself.
    EXPECT_EQ(testing::canonicalJSON(card),
              R"({"id":"work.a","provenance":{"explanation":"API","sourceEventIDs":["event.1"],"sourceItemIDs":["work.a"],)"
              R"("sourceMeetingIDs":[]},"signals":[{"detail":"2d","icon":"link","kind":"blocker","label":"API · 2d",)"
              R"("tone":"critical"},{"icon":"person.2","kind":"stalledPeople","label":"Ada stalled","tone":"critical"}],)"
              R"("status":"blocked","suggestedRecovery":"Ask","summary":"","title":"Ship it/now"})");
    // Reading the text back has to restore an equal card, including the detail that was left out.
    EXPECT_EQ(testing::roundTrip(card), card);

    // An empty message means that decoding succeeded. An unknown tone, an unknown kind and a
    // missing icon must each be refused, while the last line, which lacks only the detail, must
    // decode.
    EXPECT_NE(testing::decodingFailure<CardSignal>(R"({"kind":"blocker","icon":"x","tone":"loud","label":"L"})"), "");
    EXPECT_NE(testing::decodingFailure<CardSignal>(R"({"kind":"mood","icon":"x","tone":"info","label":"L"})"), "");
    EXPECT_NE(testing::decodingFailure<CardSignal>(R"({"kind":"blocker","tone":"info","label":"L"})"), "");
    EXPECT_EQ(testing::decodingFailure<CardSignal>(R"({"kind":"unblocking","icon":"x","tone":"info","label":"L"})"), "");
}

}  // namespace card_projection_tests
}  // namespace dovede
