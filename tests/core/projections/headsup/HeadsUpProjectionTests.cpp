/*
 * Checks how a workspace snapshot becomes the list of things waiting on one viewer, from a single
 * sentence up to the whole inbox and its JSON. Most cases take one path: fill a SnapshotBuilder
 * with tasks, people, assumptions, blockers and challenge events, build it, pass the snapshot to
 * HU::items through itemsOf, and compare ids, sentence runs or meta fragments. The model and JSON
 * cases construct items by hand, while the inbox cases enter through ProjectionFactory::headsUp,
 * which first has to work out who the viewer is. The cases share one instant and one viewer id, so
 * ages come out the same however long a run takes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/headsup/HeadsUpInboxProjectionJson.hpp"
#include "core/models/headsup/HeadsUpItemJson.hpp"
#include "core/models/headsup/HeadsUpKindOptionProjectionJson.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/ShownText.hpp"
#include "core/support/text/Text.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "support/TestSupport.hpp"

namespace dovede {
namespace heads_up_projection_tests {

namespace HU = HeadsUpProjectionFactory;
using SentenceRun = HeadsUpSentence::Run;
using testing::snapshots::assumption;
using testing::snapshots::blocker;
using testing::snapshots::person;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

const Instant now = referenceNow;
// Selection compares ids alone, so most snapshots here never add a person with this id. The inbox
// cases do add one, because there the viewer has to be found among the snapshot's people.
const PersonID viewer("person.viewer");
const WorkspaceCommandID command("command.1");

// A negative argument gives an instant after now, which WaitingAgeText uses to check a start date
// that lies in the future.
Instant hoursBefore(double hours) { return now.addingSeconds(-3600.0 * hours); }

// Builds an assumption with the two person fields that decide whether it is listed: affected must
// hold the viewer for an operating assumption, createdBy must be the viewer for a challenged one.
// Because createdAt defaults to now, an operating assumption reads "Waiting <1h" unless a case
// passes an earlier time.
Assumption affecting(std::string id, AssumptionState state, std::vector<WorkItemID> linked,
                     std::vector<PersonID> affected, std::optional<PersonID> createdBy = std::nullopt,
                     Instant createdAt = now) {
    auto a = assumption(std::move(id), std::move(state), std::move(linked), createdAt);
    a.affectedPersonIDs = std::move(affected);
    a.createdBy = std::move(createdBy);
    return a;
}

// The event id and the time are what latestChallenge ranks by, so cases set both explicitly. The
// challenge id is built from the reason, so events that need distinct challenge ids need distinct
// reasons.
WorkspaceEvent challenge(std::string eventID, const std::string& assumptionID, Instant at,
                         std::optional<PersonID> actor, std::string reason = "Why?",
                         ChallengeType type = ChallengeType::hard) {
    return WorkspaceEvent::AssumptionChallenged{WorkspaceEventID(std::move(eventID)), command, at,
                                                AssumptionID(assumptionID), ChallengeID("challenge." + reason), type,
                                                std::move(actor), std::move(reason)};
}

// Keeps the order of the items, so comparing the result checks sorting as well as selection.
std::vector<std::string> ids(const std::vector<HeadsUpItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item.id());
    return result;
}

// Fixes the viewer and the instant, and passes no told-apart names. A case that needs those, such
// as PeopleOfOneNameAreNamedApart, calls HU::items itself.
std::vector<HeadsUpItem> itemsOf(const WorkspaceSnapshot& snapshot,
                                 const std::unordered_map<WorkItemID, std::string>& ownerNames = {}) {
    return HU::items(snapshot, viewer, now, ownerNames);
}

// Returns a reference into the caller's vector. When that vector is a temporary, as with
// only(itemsOf(...)), the item must be copied into a variable or used up within the same full
// expression.
const HeadsUpItem& only(const std::vector<HeadsUpItem>& items) {
    EXPECT_EQ(items.size(), 1u);
    return items.front();
}

// An item without a waiting date and with zero impact, whose sentence always reads "Decision
// needed for “Ship”". The cases vary just the parts that accessibilityText appends after that
// sentence.
HeadsUpItem plainItem(std::vector<std::string> fragments, std::optional<std::string> prompt = std::nullopt,
                      std::optional<std::string> detail = std::nullopt) {
    return HeadsUpItem(HeadsUpItem::Ref::blocker(WorkItemID("work.a")), HeadsUpItemKind::blocker,
                       HeadsUpSentence({SentenceRun::run("Decision needed for "), SentenceRun::run("\u201CShip\u201D", true)}),
                       std::move(prompt), std::move(detail), std::move(fragments), std::nullopt, 0);
}

// ---- Model ----

TEST(HeadsUpItemModel, SentenceJoinsRunsWithoutSeparators) {
    // The space before "proceeding" belongs to the second run. Plain text is a bare concatenation,
    // so each run has to carry its own spacing.
    EXPECT_EQ(HeadsUpSentence({SentenceRun::run("You're", true), SentenceRun::run(" proceeding as if x.")}).plainText(),
              "You're proceeding as if x.");
    EXPECT_EQ(HeadsUpSentence(std::vector<SentenceRun>{}).plainText(), "");
}

TEST(HeadsUpItemModel, AccessibilityTextJoinsPartsWithFullStops) {
    struct Case {
        const char* name;
        HeadsUpItem item;
        std::string expected;
    };
    // Parts are spoken in the order sentence, prompt, detail, fragments, joined by ". ". An absent
    // detail is skipped, but a present empty one still takes its place between two separators,
    // which gives "attention. . 1 task waiting".
    const std::vector<Case> cases{
        {"sentence only", plainItem({}), "Decision needed for \u201CShip\u201D"},
        {"prompt and detail before fragments",
         plainItem({"Waiting 2h", "1 task waiting"}, "What decision is needed", "Pick a vendor"),
         "Decision needed for \u201CShip\u201D. What decision is needed. Pick a vendor. Waiting 2h. 1 task waiting"},
        {"empty detail keeps its place", plainItem({"1 task waiting"}, "What needs attention", ""),
         "Decision needed for \u201CShip\u201D. What needs attention. . 1 task waiting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item.accessibilityText(), c.expected);
    }
    // The join does not look at how a part ends. A sentence that already closes with a full stop
    // gets a second one from the separator, hence "x.. Waiting 1d".
    const HeadsUpItem endsWithStop(HeadsUpItem::Ref::assumption(AssumptionID("a")), HeadsUpItemKind::assumption,
                                   HeadsUpSentence({SentenceRun::run("Proceeding as if x.")}), std::nullopt, std::nullopt,
                                   {"Waiting 1d"}, std::nullopt, 35);
    EXPECT_EQ(endsWithStop.accessibilityText(), "Proceeding as if x.. Waiting 1d");
}

TEST(HeadsUpItemModel, RowIdentifiersByReference) {
    EXPECT_EQ(HeadsUpItem::Ref::assumption(AssumptionID("a.1")).rowID(), "assumption:a.1");
    EXPECT_EQ(HeadsUpItem::Ref::blocker(WorkItemID("w.1")).rowID(), "blocker:w.1");
    EXPECT_EQ(HeadsUpItem::Ref::challengeResponse(AssumptionID("a.1")).rowID(), "challenge:a.1");
    // Both references carry the id a.1, so the case has to take part in equality as it does in the
    // row id. Otherwise an assumption and the response to its challenge would count as one row.
    EXPECT_NE(HeadsUpItem::Ref::assumption(AssumptionID("a.1")),
              HeadsUpItem::Ref::challengeResponse(AssumptionID("a.1")));
}

TEST(HeadsUpItemModel, KindRawValuesAndTitles) {
    EXPECT_EQ(fromRawValue<HeadsUpItemKind>("assumption"), HeadsUpItemKind::assumption);
    EXPECT_EQ(fromRawValue<HeadsUpItemKind>("blocker"), HeadsUpItemKind::blocker);
    // Raw values match by exact case, so a capitalised spelling gives no kind instead of being
    // folded to lower case.
    EXPECT_EQ(fromRawValue<HeadsUpItemKind>("Assumption"), std::nullopt);
    EXPECT_EQ(filterTitle(HeadsUpItemKind::assumption), "Assumptions");
    EXPECT_EQ(filterTitle(HeadsUpItemKind::blocker), "Blockers");
}

TEST(HeadsUpItemJson, WritesEveryFieldAndLeavesOutAbsentOnes) {
    // The detail is left absent while the prompt is set, so the expected text has "detailPrompt"
    // but no "detail" key. The instant 1,700,000,000 seconds after the Unix epoch is written as
    // 2023-11-14T22:13:20Z.
    const HeadsUpItem item(HeadsUpItem::Ref::blocker(WorkItemID("work.a")), HeadsUpItemKind::blocker,
                           HeadsUpSentence({SentenceRun::run("Action requested by a teammate")}), "What needs attention",
                           std::nullopt, {"1 task waiting"}, testing::snapshots::at(1'700'000'000), 0);
    // The written form also holds values derived from other fields: id from ref, accessibilityText
    // from the parts, and plainText from the runs. The round trip below shows that these extra
    // keys do not disturb reading.
    EXPECT_EQ(testing::canonicalJSON(item),
              R"({"accessibilityText":"Action requested by a teammate. What needs attention. 1 task waiting",)"
              R"("detailPrompt":"What needs attention","id":"blocker:work.a","impact":0,"kind":"blocker",)"
              R"("metaFragments":["1 task waiting"],"ref":{"blocker":{"_0":"work.a"}},)"
              R"("sentence":{"plainText":"Action requested by a teammate","runs":[{"strong":false,)"
              R"("text":"Action requested by a teammate"}]},"waitingSince":"2023-11-14T22:13:20Z"})");
    EXPECT_EQ(testing::roundTrip(item), item);
}

TEST(HeadsUpItemJson, ReadingRecomputesIdentityAndSpokenForm) {
    // The input contradicts itself on purpose. The id and accessibilityText disagree with the
    // other fields and are recomputed, so the id becomes "challenge:a.1" from ref. The sentence's
    // plainText also disagrees with its run "x", yet it is kept as written and feeds the
    // recomputed spoken text.
    const auto decoded = json::decodeText<HeadsUpItem>(
        R"({"id":"blocker:zzz","accessibilityText":"stale","ref":{"challengeResponse":{"_0":"a.1"}},)"
        R"("kind":"assumption","sentence":{"runs":[{"text":"x","strong":true}],"plainText":"as written"},)"
        R"("metaFragments":["needs your response"],"impact":40})");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->id(), "challenge:a.1");
    EXPECT_EQ(decoded->sentence().plainText(), "as written");
    EXPECT_EQ(decoded->accessibilityText(), "as written. needs your response");
    EXPECT_EQ(decoded->waitingSince(), std::nullopt);
}

TEST(HeadsUpItemJson, ReferenceNeedsExactlyOneCaseKey) {
    // An unknown key does not count as a case. An object holding nothing but "other" therefore has
    // zero recognised keys and fails with the same message as an empty object or one with two
    // cases.
    const std::string wrongCount = "Invalid number of keys found, expected one.";
    EXPECT_EQ(testing::decodingFailure<HeadsUpItem::Ref>("{}"), wrongCount);
    EXPECT_EQ(testing::decodingFailure<HeadsUpItem::Ref>(R"({"assumption":{"_0":"a"},"blocker":{"_0":"b"}})"),
              wrongCount);
    EXPECT_EQ(testing::decodingFailure<HeadsUpItem::Ref>(R"({"other":{"_0":"a"}})"), wrongCount);
    // An unknown key beside one valid case is ignored, so data carrying extra keys can still be
    // read.
    const auto withExtra = json::decodeText<HeadsUpItem::Ref>(R"({"blocker":{"_0":"w"},"note":1})");
    ASSERT_TRUE(withExtra.has_value());
    EXPECT_EQ(*withExtra, HeadsUpItem::Ref::blocker(WorkItemID("w")));
    // Once the case is recognised, its payload is still required to be a string under "_0". A
    // missing value and a number both fail, and the message is left open here.
    EXPECT_FALSE(testing::decodingFailure<HeadsUpItem::Ref>(R"({"blocker":{}})").empty());
    EXPECT_FALSE(testing::decodingFailure<HeadsUpItem::Ref>(R"({"blocker":{"_0":3}})").empty());
}

// ---- Selection and items ----

TEST(HeadsUpProjection, AssumptionSelection) {
    const PersonID other("person.other");
    struct Case {
        const char* name;
        Assumption assumption;
        bool listed;
    };
    // An operating assumption is listed when it affects the viewer, unless its linked work is
    // finished. With "done" as the sole link it drops out, but no links at all, a link to an
    // absent task, or one open task beside a complete one all keep it. Having created the
    // assumption does not replace being affected by it.
    const std::vector<Case> cases{
        {"operating, affects viewer, no linked work",
         affecting("a", AssumptionState::operating(), {}, {viewer}), true},
        {"linked work complete", affecting("a", AssumptionState::operating(), {WorkItemID("done")}, {viewer}), false},
        {"linked work missing", affecting("a", AssumptionState::operating(), {WorkItemID("gone")}, {viewer}), true},
        {"one linked item still open",
         affecting("a", AssumptionState::operating(), {WorkItemID("done"), WorkItemID("open")}, {viewer}), true},
        {"does not affect viewer though viewer created it",
         affecting("a", AssumptionState::operating(), {}, {other}, viewer), false},
        {"soft challenged", affecting("a", AssumptionState::challenged(ChallengeType::soft), {}, {viewer}), false},
        {"expired state", affecting("a", AssumptionState::expired(), {}, {viewer}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        // Both tasks are in the snapshot for each case, so a case picks finished, open or absent
        // work just by the id it links. The id "gone" is never added.
        builder.add(task("done", WorkStatus::complete)).add(task("open", WorkStatus::inMotion)).add(c.assumption);
        EXPECT_EQ(ids(itemsOf(builder.build())),
                  c.listed ? std::vector<std::string>{"assumption:a"} : std::vector<std::string>{});
    }
}

TEST(HeadsUpProjection, ExpiryDateAloneDoesNotDropOperatingAssumption) {
    auto a = affecting("a", AssumptionState::operating(), {}, {viewer});
    // The date lies two days in the past while the state is still operating. Selection goes by the
    // state, so the assumption stays listed until something moves it to expired.
    a.expiresAt = hoursBefore(48);
    SnapshotBuilder builder;
    builder.add(a);
    EXPECT_EQ(ids(itemsOf(builder.build())), std::vector<std::string>{"assumption:a"});
}

TEST(HeadsUpProjection, AssumptionItemFields) {
    SnapshotBuilder builder;
    // One linked task is in the snapshot and the other is not. The fragment still counts both,
    // giving "2 tasks depend on this", because it counts the identifiers the assumption lists.
    auto a = affecting("a", AssumptionState::operating(), {WorkItemID("w1"), WorkItemID("missing")}, {viewer},
                       PersonID("person.ada"), hoursBefore(30));
    a.title = "  Vendor signs by Friday \n";
    builder.add(person("person.ada", "Ada")).add(task("w1", WorkStatus::inMotion)).add(a);
    const auto snapshot = builder.build();
    const auto item = only(itemsOf(snapshot));
    EXPECT_EQ(item.kind(), HeadsUpItemKind::assumption);
    // The title is trimmed before the closing full stop is added. U+2068 and U+2069 are Unicode's
    // first strong isolate and pop directional isolate; they wrap the name so that its writing
    // direction cannot reorder the words around it.
    EXPECT_EQ(item.sentence().runs(),
              (std::vector<SentenceRun>{SentenceRun::run("\u2068Ada\u2069", true), SentenceRun::run(" is proceeding as if Vendor signs by Friday.")}));
    EXPECT_EQ(item.detailPrompt(), std::nullopt);
    EXPECT_EQ(item.detail(), std::nullopt);
    // Thirty hours is one whole day and six hours over, and the age is rounded down to "Waiting
    // 1d".
    EXPECT_EQ(item.metaFragments(), (std::vector<std::string>{"Waiting 1d", "2 tasks depend on this"}));
    EXPECT_EQ(item.waitingSince(), hoursBefore(30));
    // One visible linked task, a hidden one and one affected person.
    EXPECT_EQ(item.impact(), 35 + 12 + 12 + 6);
}

// An item is copied into the inbox, its filters, its card and each selection: of a text
// someone wrote it holds the start a row shows, never the whole, whatever the text's length.
TEST(HeadsUpProjection, AnItemHoldsTheStartOfALongTextNotTheWhole) {
    const std::string page = testing::snapshots::pageLongText();
    // The expected cut comes from the same helpers, not from a literal, so the expectation follows
    // a change to the length a row shows. Trimming comes first, so leading blanks do not use up
    // that length.
    const std::string start = ShownText::elided(text::trimmedView(page));
    // If the helper returned a long text uncut, the comparisons below would match it all the same.
    // This bound turns that into a failure before any case runs.
    ASSERT_LT(start.size(), 2'000u);
    struct Case {
        const char* name;
        std::function<void(SnapshotBuilder&)> build;
        std::string sentence;
        std::optional<std::string> detail;
    };
    // Each case puts the long page into a different written field: a blocker's reason ends up in
    // the detail, the two titles in the sentence. The title cases have no detail, the blocker one
    // because its reason is empty.
    const std::vector<Case> cases{
        {"a blocker's reason",
         [&](SnapshotBuilder& b) {
             b.add(task("w", WorkStatus::waiting, now, "Ship it")).block("w", blocker(BlockerKind::review, page, viewer));
         },
         "Review needed for \u201CShip it\u201D", start},
        {"a blocked task's title",
         [&](SnapshotBuilder& b) {
             b.add(task("w", WorkStatus::waiting, now, page)).block("w", blocker(BlockerKind::review, "", viewer));
         },
         "Review needed for \u201C" + start + "\u201D", std::nullopt},
        // A clause cut short ends in its ellipsis, with no full stop after it.
        {"an assumption's title",
         [&](SnapshotBuilder& b) {
             auto a = affecting("a", AssumptionState::operating(), {WorkItemID("w")}, {viewer});
             a.title = page;
             b.add(task("w", WorkStatus::inMotion)).add(a);
         },
         "Proceeding as if " + start, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        c.build(builder);
        const auto item = only(itemsOf(builder.build()));
        EXPECT_EQ(item.sentence().plainText(), c.sentence);
        EXPECT_EQ(item.detail(), c.detail);
        // The long text is spoken once, within either the sentence or the detail. Three times the
        // cut length therefore leaves room for the short words around it.
        EXPECT_LT(item.accessibilityText().size(), 3 * start.size());
    }
}

TEST(HeadsUpProjection, DependantsFragmentCountsListedIdentifiers) {
    struct Case {
        std::vector<WorkItemID> linked;
        std::vector<std::string> fragments;
    };
    // The third case links x, y and x again, and reads "3 tasks": neither repeats nor ids absent
    // from the snapshot are taken out. An empty list adds no fragment at all, and a count of one
    // switches to the singular "1 task depends".
    const std::vector<Case> cases{
        {{}, {"Waiting <1h"}},
        {{WorkItemID("x")}, {"Waiting <1h", "1 task depends on this"}},
        {{WorkItemID("x"), WorkItemID("y"), WorkItemID("x")}, {"Waiting <1h", "3 tasks depend on this"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linked.size());
        SnapshotBuilder builder;
        builder.add(affecting("a", AssumptionState::operating(), c.linked, {viewer}));
        EXPECT_EQ(only(itemsOf(builder.build())).metaFragments(), c.fragments);
    }
}

TEST(HeadsUpProjection, AssumptionSentenceBySubject) {
    struct Case {
        const char* name;
        std::optional<PersonID> createdBy;
        std::string title;
        std::string description;
        std::vector<SentenceRun> runs;
    };
    // The subject is "You're" for the viewer, the isolated name for a known person, and left out
    // when the creator is unset or not among the snapshot's people. The clause is the trimmed
    // title, then the trimmed description, then "an unstated assumption". A clause that already
    // ends in "?" or "!" gets no full stop after it.
    const std::vector<Case> cases{
        {"viewer", viewer, "Budget holds", "", {SentenceRun::run("You're", true), SentenceRun::run(" proceeding as if Budget holds.")}},
        {"named", PersonID("person.ada"), "Is it ready?", "",
         {SentenceRun::run("\u2068Ada\u2069", true), SentenceRun::run(" is proceeding as if Is it ready?")}},
        {"unknown person", PersonID("person.ghost"), "", "  falls back ",
         {SentenceRun::run("Proceeding as if falls back.")}},
        {"no creator", std::nullopt, " ", "\n", {SentenceRun::run("Proceeding as if an unstated assumption.")}},
        {"exclamation kept", std::nullopt, "Go!", "", {SentenceRun::run("Proceeding as if Go!")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = affecting("a", AssumptionState::operating(), {}, {viewer}, c.createdBy);
        a.title = c.title;
        a.description = c.description;
        SnapshotBuilder builder;
        builder.add(person("person.ada", "Ada")).add(a);
        EXPECT_EQ(only(itemsOf(builder.build())).sentence().runs(), c.runs);
    }
}

TEST(HeadsUpProjection, BlockerSelectionIgnoresTaskStateAndPresence) {
    SnapshotBuilder builder;
    // Just the person a blocker waits on decides whether it is listed. A complete task and one
    // absent from the snapshot both appear, while a blocker on someone else or on nobody does not.
    builder.add(task("done", WorkStatus::complete))
        .block("done", blocker(BlockerKind::dependency, "", viewer))
        .block("missing", blocker(BlockerKind::review, "", viewer))
        .block("theirs", blocker(BlockerKind::review, "", PersonID("person.other")))
        .block("nobody", blocker(BlockerKind::review, ""));
    const auto items = itemsOf(builder.build());
    // Neither blocker has a date and both have zero impact, so the id text decides the order and
    // "done" comes before "missing".
    EXPECT_EQ(ids(items), (std::vector<std::string>{"blocker:done", "blocker:missing"}));
    EXPECT_EQ(items[1].sentence().plainText(), "Review requested by a teammate");
}

TEST(HeadsUpProjection, BlockerItemByKind) {
    struct Case {
        BlockerKind kind;
        std::string reason;
        std::string sentence;
        std::string prompt;
        std::optional<std::string> detail;
    };
    // The kind chooses both the opening words and the detail prompt. The prompt is set even when
    // there is no reason to show under it, as in the decision and meeting cases, where an empty or
    // blank reason leaves the detail absent.
    const std::vector<Case> cases{
        {BlockerKind::dependency, " Waiting on API \n", "Action needed for \u201CShip it\u201D", "What needs attention",
         "Waiting on API"},
        {BlockerKind::decision, "", "Decision needed for \u201CShip it\u201D", "What decision is needed",
         std::nullopt},
        {BlockerKind::meeting, "  ", "Meeting needed for \u201CShip it\u201D", "What needs discussing", std::nullopt},
        {BlockerKind::review, "Check copy", "Review needed for \u201CShip it\u201D", "What needs reviewing",
         "Check copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.kind));
        SnapshotBuilder builder;
        builder.add(task("w", WorkStatus::waiting, now, "  Ship it ")).block("w", blocker(c.kind, c.reason, viewer));
        const auto item = only(itemsOf(builder.build()));
        EXPECT_EQ(item.kind(), HeadsUpItemKind::blocker);
        EXPECT_EQ(item.sentence().plainText(), c.sentence);
        EXPECT_EQ(item.sentence().runs().back(), SentenceRun::run("\u201CShip it\u201D", true));
        EXPECT_EQ(item.detailPrompt(), c.prompt);
        EXPECT_EQ(item.detail(), c.detail);
        // The blocker was given no date, so there is no "Waiting" fragment and no waitingSince.
        // Blockers carry an impact of zero, which puts them after assumptions with the same date.
        EXPECT_EQ(item.metaFragments(), std::vector<std::string>{"1 task waiting"});
        EXPECT_EQ(item.waitingSince(), std::nullopt);
        EXPECT_EQ(item.impact(), 0);
    }
}

TEST(HeadsUpProjection, BlockerSubjects) {
    const WorkItemID w("w");
    struct Case {
        const char* name;
        bool taskPresent;
        std::string taskTitle;
        std::string blockerTitle;
        std::optional<std::string> ownerName;
        HU::BlockerSubject subject;
        std::vector<SentenceRun> runs;
    };
    // The subject is picked in a fixed order: a non-empty owner name, then the trimmed task title,
    // then the trimmed blocker title, then "This task". An owner name is used exactly as given, so
    // " Mira " keeps its spaces. Without the task in the snapshot the blocker's own title is
    // passed over and the sentence speaks of a teammate.
    const std::vector<Case> cases{
        {"owner name wins, untrimmed", true, "T", "", " Mira ", HU::BlockerSubject::named(" Mira "),
         {SentenceRun::run("Decision requested by "), SentenceRun::run("\u2068 Mira \u2069", true)}},
        {"empty owner name ignored", true, "T", "", "", HU::BlockerSubject::task("T"),
         {SentenceRun::run("Decision needed for "), SentenceRun::run("\u201CT\u201D", true)}},
        {"blank task title uses blocker title", true, " ", " Copied ", std::nullopt,
         HU::BlockerSubject::task("Copied"),
         {SentenceRun::run("Decision needed for "), SentenceRun::run("\u201CCopied\u201D", true)}},
        {"both titles blank", true, "", " ", std::nullopt, HU::BlockerSubject::task("This task"),
         {SentenceRun::run("Decision needed for "), SentenceRun::run("\u201CThis task\u201D", true)}},
        {"missing task", false, "", "Copied", std::nullopt, HU::BlockerSubject::teammate(),
         {SentenceRun::run("Decision requested by a teammate")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        if (c.taskPresent) {
            auto item = task("w", WorkStatus::waiting);
            item.title = c.taskTitle;
            builder.add(item);
        }
        // This blocker is handed straight to the two functions and not added to the snapshot,
        // which supplies just the task. Checking the subject beside the sentence shows whether a
        // failure lies in the choice or in the wording.
        auto b = blocker(BlockerKind::decision, "", viewer);
        b.title = c.blockerTitle;
        const auto snapshot = builder.build();
        EXPECT_EQ(HU::blockerSubject(w, b, snapshot, c.ownerName), c.subject);
        EXPECT_EQ(HU::blockerSentence(w, b, snapshot, c.ownerName).runs(), c.runs);
    }
}

TEST(HeadsUpProjection, BlockerOwnerNamesComeFromTheGivenMap) {
    SnapshotBuilder builder;
    builder.add(task("w", WorkStatus::waiting)).block("w", blocker(BlockerKind::dependency, "", viewer));
    // The map is keyed by the id of the blocked task. The name found there replaces the task
    // title, so the wording changes from "needed for" to "requested by".
    const auto item = only(itemsOf(builder.build(), {{WorkItemID("w"), "Mira"}}));
    EXPECT_EQ(item.sentence().plainText(), "Action requested by \u2068Mira\u2069");
}

TEST(HeadsUpProjection, BeingWorkedOnNeedsAnOpenUnblockingTask) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, WorkStatus>> unblockers;  // unblocking task id and status
        std::vector<std::string> linksFromMissing;
        bool workedOn;
    };
    // One open unblocking task is enough, whatever else is linked: complete beside open counts,
    // and so does a backlog task. A complete task does not count, nor does a link whose source is
    // absent from the snapshot.
    const std::vector<Case> cases{
        {"complete and open", {{"u1", WorkStatus::complete}, {"u2", WorkStatus::inMotion}}, {}, true},
        {"two open", {{"u1", WorkStatus::backlog}, {"u2", WorkStatus::inMotion}}, {}, true},
        {"only complete or missing", {{"u1", WorkStatus::complete}}, {"gone"}, false},
        {"none", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        builder.add(task("w", WorkStatus::waiting))
            .block("w", blocker(BlockerKind::dependency, "", viewer, hoursBefore(5)));
        // The first id names the task that does the unblocking, the second the task being
        // unblocked. Swapping them would leave w with no unblockers and no "Being worked on".
        for (const auto& [id, status] : c.unblockers) builder.add(task(id, status)).link(id, "w");
        for (const auto& id : c.linksFromMissing) builder.link(id, "w");
        // An open task unblocking some other task does not count.
        builder.add(task("elsewhere", WorkStatus::inMotion)).link("elsewhere", "other");
        // The order is part of the expectation: age, then the count of waiting tasks, then the
        // note on progress. The age appears because this blocker was given a date five hours back.
        std::vector<std::string> expected{"Waiting 5h", "1 task waiting"};
        if (c.workedOn) expected.emplace_back("Being worked on");
        EXPECT_EQ(only(itemsOf(builder.build())).metaFragments(), expected);
    }
}

TEST(HeadsUpProjection, WaitingAgeText) {
    struct Case {
        double hoursAgo;
        std::string text;
    };
    // Ages are rounded down: 23 hours 59 minutes is still "23h", 24 hours turns into "1d", 47
    // hours stays at "1d", and 245 hours is "10d". Less than an hour reads "<1h", and so does a
    // start three hours in the future.
    const std::vector<Case> cases{
        {0.5, "Waiting <1h"},      {-3, "Waiting <1h"},      {1, "Waiting 1h"},   {23.0 + 59.0 / 60, "Waiting 23h"},
        {24, "Waiting 1d"},        {47, "Waiting 1d"},       {48, "Waiting 2d"},  {24 * 10 + 5, "Waiting 10d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hoursAgo);
        EXPECT_EQ(waitingAgeText(hoursBefore(c.hoursAgo), now), c.text);
    }
    // Having no start date gives no text at all, which is how undated items come to lack the
    // fragment.
    EXPECT_EQ(waitingAgeText(std::nullopt, now), std::nullopt);
}

TEST(HeadsUpProjection, ChallengeResponseSelection) {
    struct Case {
        const char* name;
        AssumptionState state;
        std::optional<PersonID> createdBy;
        bool listed;
    };
    // A response is asked for when the state is challenged, the type is hard and the viewer
    // created the assumption. All three must hold, so an escalated hard challenge is left out even
    // when it is the viewer's own.
    const std::vector<Case> cases{
        {"hard, own", AssumptionState::challenged(ChallengeType::hard), viewer, true},
        {"hard, someone else's", AssumptionState::challenged(ChallengeType::hard), PersonID("person.other"), false},
        {"soft", AssumptionState::challenged(ChallengeType::soft), viewer, false},
        {"redirect", AssumptionState::challenged(ChallengeType::redirect), viewer, false},
        {"coordination", AssumptionState::challenged(ChallengeType::coordination), viewer, false},
        {"escalated hard", AssumptionState::escalated(ChallengeType::hard), viewer, false},
        {"resolved", AssumptionState::resolved(AssumptionResolutionOutcome::stopped), viewer, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        // The viewer is also affected in each case. An unlisted case therefore shows that the
        // assumption does not come back as a plain assumption item either.
        builder.add(affecting("a", c.state, {}, {viewer}, c.createdBy));
        EXPECT_EQ(ids(itemsOf(builder.build())),
                  c.listed ? std::vector<std::string>{"challenge:a"} : std::vector<std::string>{});
    }
}

// The display name is the same for each member, so the email is the one thing left that can tell
// them apart.
SharedWorkspaceMember annMember(std::string email, std::string personID) {
    SharedWorkspaceMember made;
    made.email = std::move(email);
    made.displayName = "Ann Rivera";
    made.personID = PersonID(std::move(personID));
    return made;
}

// Two members named "Ann Rivera" and a person of no account named "Ann  Rivera": the
// inbox names whoever proceeds on an assumption, or challenged the viewer's, apart.
TEST(HeadsUpProjection, PeopleOfOneNameAreNamedApart) {
    SnapshotBuilder builder;
    builder.add(person("person.ann", "Ann Rivera"))
        .add(person("person.annr", "Ann Rivera"))
        .add(person("person.local", "Ann  Rivera"))
        .add(affecting("from-ann", AssumptionState::operating(), {}, {viewer}, PersonID("person.ann")))
        .add(affecting("from-annr", AssumptionState::operating(), {}, {viewer}, PersonID("person.annr")))
        .add(affecting("from-local", AssumptionState::operating(), {}, {viewer}, PersonID("person.local")));
    // The viewer is the creator but is not affected, so this assumption can enter the list just as
    // a challenge response. Its subject is then the challenger named in the recorded event.
    auto mine = affecting("mine", AssumptionState::challenged(ChallengeType::hard), {}, {}, viewer);
    mine.title = "Launch in May";
    builder.add(mine).record(challenge("event.c", "mine", hoursBefore(1), PersonID("person.annr")));
    const auto snapshot = builder.build();
    // Told-apart names are worked out from the snapshot's people together with the member list.
    // Members get their email added, and the person without an account gets "(not a member)",
    // although that name has two spaces between its words where the others have one.
    const auto apart = PersonNamePresentation::Names(
                           snapshot.people, {annMember("ann@example.com", "person.ann"),
                                             annMember("ann.r@example.com", "person.annr")})
                           .toldApartTexts();
    const auto found = HU::items(snapshot, viewer, now, {}, apart);
    // The first run holds the person's name in these sentences. An id that is not in the list
    // gives nullopt, so a missing item fails the comparison below instead of being skipped.
    const auto subjectOf = [&](const std::string& id) -> std::optional<std::string> {
        for (const auto& item : found) {
            if (item.id() == id) return item.sentence().runs().front().text;
        }
        return std::nullopt;
    };
    struct Case {
        const char* id;
        std::string subject;
    };
    const std::vector<Case> cases = {
        {"assumption:from-ann", "Ann Rivera (ann@example.com)"},
        {"assumption:from-annr", "Ann Rivera (ann.r@example.com)"},
        {"assumption:from-local", "Ann  Rivera (not a member)"},
        {"challenge:mine", "Ann Rivera (ann.r@example.com)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(subjectOf(c.id), IsolatedText::bounded(c.subject));
    }
    EXPECT_EQ(HU::assumptionRaisedContext(snapshot.assumptions.at(AssumptionID("from-local")), snapshot, viewer, apart),
              "Raised by " + IsolatedText::bounded("Ann  Rivera (not a member)") + " from a task draft");
    // Without members no one is told apart.
    const auto local = HU::items(snapshot, viewer, now, {});
    // Leaving out the told-apart names changes the wording and not the selection: the same number
    // of items comes back, and no subject carries a bracketed addition.
    EXPECT_EQ(local.size(), found.size());
    for (const auto& item : local) EXPECT_EQ(item.sentence().runs().front().text.find('('), std::string::npos);
}

TEST(HeadsUpProjection, ChallengeResponseItemUsesLatestChallenge) {
    SnapshotBuilder builder;
    auto a = affecting("a", AssumptionState::challenged(ChallengeType::hard), {WorkItemID("w")}, {}, viewer);
    a.title = "Launch in May";
    builder.add(person("person.ada", "Ada"))
        .add(person("person.lin", "Lin"))
        .add(a)
        .record(challenge("event.b", "a", hoursBefore(3), PersonID("person.ada"), "first"))
        .record(challenge("event.c", "a", hoursBefore(3), PersonID("person.lin"), "same time, greater id"))
        .record(challenge("event.a", "a", hoursBefore(3), PersonID("person.ada"), "same time, smaller id"))
        .record(challenge("event.z", "other", hoursBefore(1), PersonID("person.ada"), "other assumption"));
    const auto snapshot = builder.build();
    // Three events for this assumption share one time, so the greater event id wins and event.c
    // beats event.b and event.a, though it was recorded between them. The newer event.z belongs to
    // another assumption and must not be considered.
    const auto latest = HU::latestChallenge(AssumptionID("a"), snapshot);
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->reason, "same time, greater id");

    const auto item = only(itemsOf(snapshot));
    EXPECT_EQ(item.id(), "challenge:a");
    EXPECT_EQ(item.kind(), HeadsUpItemKind::assumption);
    EXPECT_EQ(item.sentence().runs(),
              (std::vector<SentenceRun>{SentenceRun::run("\u2068Lin\u2069", true), SentenceRun::run(" challenged your assumption that Launch in May.")}));
    // The wait runs from the challenge, not from the assumption's creation. The assumption was
    // created at now, so measuring from there would have given "Waiting <1h" instead of "Waiting
    // 3h".
    EXPECT_EQ(item.metaFragments(), (std::vector<std::string>{"Waiting 3h", "needs your response"}));
    EXPECT_EQ(item.waitingSince(), hoursBefore(3));
    EXPECT_EQ(item.detailPrompt(), std::nullopt);
    EXPECT_EQ(item.impact(), 35 + 12);  // the linked task is not in the snapshot
}

TEST(HeadsUpProjection, LatestChallengeKeepsFirstOfIdenticalPairsAndLaterTimeWins) {
    SnapshotBuilder builder;
    // The time is compared before the id, so event.z loses despite its greater id because it is
    // three hours older. The last two events tie on both time and id, and the one recorded first
    // is kept.
    builder.record(challenge("event.z", "a", hoursBefore(5), std::nullopt, "older, greater id"))
        .record(challenge("event.a", "a", hoursBefore(2), std::nullopt, "first"))
        .record(challenge("event.a", "a", hoursBefore(2), std::nullopt, "second"));
    const auto latest = HU::latestChallenge(AssumptionID("a"), builder.build());
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->reason, "first");
    EXPECT_EQ(HU::latestChallenge(AssumptionID("b"), builder.build()), std::nullopt);
}

TEST(HeadsUpProjection, ChallengeResponseWithoutKnownChallenger) {
    SnapshotBuilder builder;
    auto a = affecting("a", AssumptionState::challenged(ChallengeType::hard), {}, {}, viewer);
    a.title = "Launch in May";
    builder.add(a);
    // With no challenge event there is neither a challenger nor a date. The sentence turns to
    // "Your assumption", the age fragment goes, and the item still asks for a response.
    auto noEvent = only(itemsOf(builder.build()));
    EXPECT_EQ(noEvent.sentence().runs(),
              (std::vector<SentenceRun>{SentenceRun::run("Your assumption", true), SentenceRun::run(" that Launch in May was challenged.")}));
    EXPECT_EQ(noEvent.metaFragments(), std::vector<std::string>{"needs your response"});
    EXPECT_EQ(noEvent.waitingSince(), std::nullopt);

    // The event names a person who is not among the snapshot's people, so the sentence falls back
    // to the same subject as with no event. The builder can be added to and built again after an
    // earlier build.
    builder.record(challenge("event.1", "a", hoursBefore(2), PersonID("person.ghost")));
    EXPECT_EQ(only(itemsOf(builder.build())).sentence().runs().front(), SentenceRun::run("Your assumption", true));
}

TEST(HeadsUpProjection, HeadsUpOrder) {
    SnapshotBuilder builder;
    // Undated: a challenge without an event. Dated equal: impact then id decide.
    builder.add(task("w", WorkStatus::waiting, now, "W"))
        .add(affecting("undated", AssumptionState::challenged(ChallengeType::hard), {}, {}, viewer))
        .add(affecting("newer", AssumptionState::operating(), {}, {viewer}, std::nullopt, hoursBefore(1)))
        .add(affecting("oldest", AssumptionState::operating(), {}, {viewer}, std::nullopt, hoursBefore(9)))
        .add(affecting("heavy", AssumptionState::operating(), {}, {viewer, PersonID("x")}, std::nullopt,
                       hoursBefore(4)))
        .add(affecting("light", AssumptionState::operating(), {}, {viewer}, std::nullopt, hoursBefore(4)))
        .block("w", blocker(BlockerKind::decision, "", viewer, hoursBefore(4)))
        .block("w2", blocker(BlockerKind::decision, "", viewer));
    // Longest waiting comes first and undated items go last. Three items share the four-hour mark:
    // heavy scores 35 + 2 × 6 = 47, light 35 + 6 = 41, and the blocker 0, so they follow in that
    // order. Of the two undated items, the challenge scores 35 and the blocker 0.
    EXPECT_EQ(ids(itemsOf(builder.build())),
              (std::vector<std::string>{"assumption:oldest", "assumption:heavy", "assumption:light", "blocker:w",
                                        "assumption:newer", "challenge:undated", "blocker:w2"}));
}

TEST(HeadsUpProjection, EqualDateAndImpactOrderByIdentifierText) {
    const auto item = [](HeadsUpItem::Ref ref) {
        return HeadsUpItem(std::move(ref), HeadsUpItemKind::assumption, HeadsUpSentence(std::vector<SentenceRun>{}), std::nullopt,
                           std::nullopt, {}, now, 50);
    };
    // The items go in as the reverse of the expected result and tie on date and impact. The whole
    // row id is then compared, prefix included, so "assumption:z" precedes "blocker:a" although z
    // comes after a.
    const auto result = HU::sorted({item(HeadsUpItem::Ref::challengeResponse(AssumptionID("a"))),
                                    item(HeadsUpItem::Ref::blocker(WorkItemID("a"))),
                                    item(HeadsUpItem::Ref::assumption(AssumptionID("z")))});
    EXPECT_EQ(ids(result), (std::vector<std::string>{"assumption:z", "blocker:a", "challenge:a"}));
}

TEST(HeadsUpProjection, MomentumImpactScore) {
    SnapshotBuilder builder;
    auto one = task("one", WorkStatus::inMotion);
    one.downstreamIDs = {WorkItemID("d1"), WorkItemID("d2")};
    auto two = task("two", WorkStatus::inMotion);
    two.downstreamIDs = {WorkItemID("d3")};
    builder.add(one).add(two);
    const auto snapshot = builder.build();
    struct Case {
        std::vector<WorkItemID> linked;
        std::size_t affected;
        std::int64_t score;
    };
    // The base is 35. Linking "one" with one affected person gives 35 + 12 + 6, and its two
    // downstream ids add 9 each, making 71. Two absent tasks add 12 between them, not 12 each,
    // which gives 47. The last case would reach 35 + 24 + 12 + 12 + 27 = 110 and is held at 100.
    const std::vector<Case> cases{
        {{}, 0, 35},
        {{WorkItemID("one")}, 1, 71},
        {{WorkItemID("gone"), WorkItemID("gone2")}, 0, 47},
        {{WorkItemID("one"), WorkItemID("two"), WorkItemID("gone")}, 2, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        auto a = assumption("a", AssumptionState::operating(), c.linked);
        a.affectedPersonIDs.assign(c.affected, PersonID("p"));
        EXPECT_EQ(AssumptionProjectionFactory::momentumImpactScore(a, snapshot), c.score);
    }
}

// ---- Inbox ----

TEST(HeadsUpInbox, ResolvesTheViewerOrSaysNobody) {
    using Account = WorkspaceViewer::AccountContext;
    SnapshotBuilder builder;
    builder.add(person("person.viewer", "  Vi  ", "vi@example.com"))
        .add(person("person.blank", " "))
        .add(affecting("a", AssumptionState::operating(), {}, {viewer}));
    const auto snapshot = builder.build();

    // An empty account has nothing to match against an empty snapshot. The result is its own form,
    // distinct from a known viewer with nothing waiting.
    EXPECT_EQ(ProjectionFactory::headsUp(WorkspaceSnapshot{}, now, Account{}, "en_US"),
              HeadsUpInboxProjection::viewerUnresolved());
    // The account's person id is not in the snapshot, though its email matches person.viewer. An
    // id that is present but unknown ends the search, so the inbox does not fall back to the email
    // and show another person's items.
    EXPECT_EQ(ProjectionFactory::headsUp(snapshot, now, Account{PersonID("person.gone"), "vi@example.com"}, "en_US"),
              HeadsUpInboxProjection::viewerUnresolved());

    // Without a person id the email is used, and it matches whatever the letter case. The viewer's
    // display name comes out trimmed, from "  Vi  " to "Vi".
    const auto inbox = ProjectionFactory::headsUp(snapshot, now, Account{std::nullopt, "VI@example.com"}, "en_US");
    const auto* waiting = std::get_if<HeadsUpInboxProjection::WaitingOn>(&inbox.value);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->viewer, (PersonReferenceProjection{viewer, "Vi"}));
    EXPECT_EQ(waiting->resolvedBy, WorkspaceViewer::Resolution::accountEmailPerson);
    EXPECT_EQ(ids(waiting->items), std::vector<std::string>{"assumption:a"});
    EXPECT_EQ(waiting->kindOptions,
              (std::vector<HeadsUpKindOptionProjection>{{HeadsUpItemKind::assumption, "Assumptions"},
                                                        {HeadsUpItemKind::blocker, "Blockers"}}));

    // A viewer whose name is blank is still resolved and is shown by id. An empty item list does
    // not remove the kind options, so both filters remain on offer.
    const auto blank = ProjectionFactory::headsUp(snapshot, now, Account{PersonID("person.blank"), std::nullopt}, "en_US");
    const auto* blankWaiting = std::get_if<HeadsUpInboxProjection::WaitingOn>(&blank.value);
    ASSERT_NE(blankWaiting, nullptr);
    EXPECT_EQ(blankWaiting->viewer.displayName, "person.blank");
    EXPECT_TRUE(blankWaiting->items.empty());
    EXPECT_EQ(blankWaiting->kindOptions.size(), 2u);
}

TEST(HeadsUpInbox, IgnoresOutsideOwnerNames) {
    SnapshotBuilder builder;
    builder.add(person("person.viewer", "Vi"))
        .add(task("w", WorkStatus::waiting, now, "Ship"))
        .block("w", blocker(BlockerKind::review, "", viewer));
    // No owner names are passed in here, so the sentence takes the task title, where itemsOf with
    // a map would name an owner.
    const auto inbox =
        ProjectionFactory::headsUp(builder.build(), now, WorkspaceViewer::AccountContext{viewer, std::nullopt}, "en_US");
    const auto& waiting = std::get<HeadsUpInboxProjection::WaitingOn>(inbox.value);
    EXPECT_EQ(only(waiting.items).sentence().plainText(), "Review needed for \u201CShip\u201D");
}

TEST(HeadsUpInboxJson, Forms) {
    // A case without values is written as its key with an empty object, so each form of the inbox
    // is an object with one key.
    EXPECT_EQ(testing::canonicalJSON(HeadsUpInboxProjection::viewerUnresolved()), R"({"viewerUnresolved":{}})");
    EXPECT_EQ(testing::canonicalJSON(HeadsUpKindOptionProjection::of(HeadsUpItemKind::blocker)),
              R"({"id":"blocker","title":"Blockers"})");
    // The kind options list a single kind, unlike an inbox built from a snapshot, which offers
    // both. The round trip therefore shows that the options are read from the text and not filled
    // in again.
    const auto waiting = HeadsUpInboxProjection::waitingOn(HeadsUpInboxProjection::WaitingOn{
        PersonReferenceProjection{viewer, "Vi"},
        WorkspaceViewer::Resolution::accountMember,
        {plainItem({"1 task waiting"}, "What decision is needed", "Pick")},
        {HeadsUpKindOptionProjection::of(HeadsUpItemKind::assumption)}});
    EXPECT_EQ(testing::roundTrip(waiting), waiting);
    const auto text = testing::canonicalJSON(waiting);
    EXPECT_NE(text.find(R"("resolvedBy":"accountMember")"), std::string::npos);

    const std::string wrongCount = "Invalid number of keys found, expected one.";
    EXPECT_EQ(testing::decodingFailure<HeadsUpInboxProjection>("{}"), wrongCount);
    EXPECT_EQ(testing::decodingFailure<HeadsUpInboxProjection>(R"({"waitingOn":{},"viewerUnresolved":{}})"),
              wrongCount);
    // Unknown keys are ignored both beside the case and inside it.
    const auto unresolved = json::decodeText<HeadsUpInboxProjection>(R"({"viewerUnresolved":{"x":1},"extra":2})");
    ASSERT_TRUE(unresolved.has_value());
    EXPECT_EQ(*unresolved, HeadsUpInboxProjection::viewerUnresolved());
    // The value under the case key must still be an object, even though nothing in it is read, so
    // a number fails.
    EXPECT_FALSE(testing::decodingFailure<HeadsUpInboxProjection>(R"({"viewerUnresolved":3})").empty());
    // The title is not worked out from the id when it is missing, so both keys are required. As
    // with the raw values, the id has to match in letter case.
    EXPECT_FALSE(testing::decodingFailure<HeadsUpKindOptionProjection>(R"({"id":"blocker"})").empty());
    EXPECT_FALSE(testing::decodingFailure<HeadsUpKindOptionProjection>(R"({"id":"Blocker","title":"B"})").empty());
}

}  // namespace heads_up_projection_tests
}  // namespace dovede
