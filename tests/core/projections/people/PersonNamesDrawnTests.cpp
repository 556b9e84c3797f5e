// A person's name is theirs: whatever it holds, every text the app draws it in keeps it
// isolated, with its controls written out, and bounded in length.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/models/board/CollectiveTaskCardPresentation.hpp"
#include "core/models/momentum/MomentumTeamPressureSummary.hpp"
#include "core/projections/assumptions/AssumptionsEditorSectionPresentation.hpp"
#include "core/projections/board/ProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpInspectorPresentation.hpp"
#include "core/projections/headsup/HeadsUpProjectionFactory.hpp"
#include "core/projections/inspector/TaskRelationshipsProjection.hpp"
#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/projections/people/PersonAutocompleteFieldPresentation.hpp"
#include "core/projections/SnapshotBuilder.hpp"
#include "core/projections/vizaduze/VizaduzePresentation.hpp"
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "support/MomentumHistoryBuilder.hpp"

namespace dovede {
namespace person_names_drawn_tests {

using testing::snapshots::blocker;
using testing::snapshots::person;
using testing::snapshots::referenceNow;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;
using testing::momentum::day;
using testing::momentum::MomentumHistoryBuilder;

// Shared by the snapshot cases, so the blocker's start and the card projection are measured from
// the same instant.
const Instant now = referenceNow;

// The label goes into the failure trace in place of the name, which may hold control characters or
// run to 100000 letters.
struct HostileName {
    const char* label;
    std::string name;
};

// Names a person could give themselves, or that were stored before the server refused
// them: each would reorder, break, colour or swamp the text around it if drawn as it is.
const std::vector<HostileName>& hostileNames() {
    static const std::vector<HostileName> names = {
        {"right-to-left override", "\u202Eanneb ydnA"},
        {"control characters", "Ann\tBell\nCarr\x07"},
        {"terminal escape", "\x1B[31mRed\x1B[0m\x1B]0;title\x07"},
        {"line separator", "Spring\u2028catalogue"},
        {"paragraph separator", "One\u2029Two"},
        {"very long", std::string(100000, 'W')},
        {"look-alike letters", "\u0410dmin \u0421\u0435rg\u0435y"},
    };
    return names;
}

// Searches for the raw marks one by one. U+2068 and U+2069, the first-strong isolate and its
// closing mark, are not in the list, so a text wrapped in that pair still passes, while
// embeddings, overrides and line separators do not.
bool holdsARawControl(const std::string& text) {
    for (const char* control : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066", "\u2067", "\u200E",
                                "\u200F", "\u2028", "\u2029", "\t", "\n", "\r", "\x1B", "\x07"}) {
        if (text.find(control) != std::string::npos) return true;
    }
    return false;
}

// Counts characters instead of bytes by skipping UTF-8 continuation bytes, whose top two bits are
// 10. "É" is C3 89: C3 counts, 89 masks to 80 and does not, so the result is 1. It assumes valid
// UTF-8.
std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// What every drawn text must be of a name: the name in its bounded isolate, no raw
// control anywhere, and no longer than the bound and the app's own words.
void expectHeld(const std::string& drawn, const std::string& name) {
    // The excerpt in the failure message is cut at 200 bytes, so a 100000-letter name that slipped
    // through does not flood the log.
    EXPECT_NE(drawn.find(IsolatedText::bounded(name)), std::string::npos) << drawn.substr(0, 200);
    EXPECT_FALSE(holdsARawControl(drawn)) << drawn.substr(0, 200);
    EXPECT_LE(codePoints(drawn), IsolatedText::boundedLength + 200);
}

// The snapshot of most cases: a task held by a blocker whose owner bears the name, a
// task the person is stalled on, and an assumption the person raised.
WorkspaceSnapshot snapshotNaming(const std::string& name, BlockerKind kind) {
    auto held = task("held", WorkStatus::inMotion, now, "Ship the catalogue");
    // The same person is affected by the task and owns its blocker, so one snapshot puts the name
    // on both the blocker and the stalled-people signals of a card.
    held.affectedPersonIDs = {PersonID("p.named")};
    auto snapshot = SnapshotBuilder()
                        .add(person("p.named", name))
                        .add(person("p.viewer", "Viewer"))
                        .add(held)
                        .block("held", blocker(kind, "", PersonID("p.named"), now.addingSeconds(-3 * 86400.0)))
                        .build();
    return snapshot;
}

// Runs the hostile names against four blocker kinds and checks the name in the flow row, the
// headline, the waiting-on row and its accessible name.
TEST(PersonNamesDrawn, VizaduzeRowsHeadlineAndFlowLinesHoldTheName) {
    const TimeZone utc = TimeZone::utc();
    const Instant today = day(10);
    for (const auto& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        for (const BlockerKind kind : {BlockerKind::dependency, BlockerKind::decision, BlockerKind::meeting,
                                       BlockerKind::review}) {
            SCOPED_TRACE(static_cast<int>(kind));
            MomentumHistoryBuilder history;
            history.person("named", hostile.name, day(0)).person("viewer", "Viewer", day(0));
            // Blocked on day 7 and looked at on day 10, the stall falls inside the seven-day
            // range. Its owner is someone other than the viewer, which puts it under waitingOn.
            history.create("held", day(3)).block("held", day(7), kind, "named", day(7));
            const auto snapshot = history.snapshot();
            const auto model = MomentumAnalyticsProjectionFactory::analytics(snapshot, MomentumTimeRange::sevenDays,
                                                                             today, utc, PersonID("viewer"));
            // The size and has_value checks are fatal ASSERTs because front() on an empty
            // container and -> on an empty optional are undefined behaviour.
            ASSERT_EQ(model.flowRows.size(), 1u);
            ASSERT_TRUE(model.flowRows.front().stall.has_value());
            expectHeld(model.flowRows.front().stall->annotation, hostile.name);
            expectHeld(model.headline.sentence().remainder, hostile.name);

            ASSERT_EQ(model.waitingOn.size(), 1u);
            expectHeld(model.waitingOn.front().shownName(), hostile.name);
            expectHeld(VizaduzePresentation::waitingOnAccessibleName(model.waitingOn.front()), hostile.name);
            // The avatar's letters are never a control.
            EXPECT_FALSE(holdsARawControl(VizaduzePresentation::initials(model.waitingOn.front().shownName())));
        }

        // This row is filled by hand and depends on no blocker kind, so it sits outside the inner
        // loop.
        MomentumTeamPressurePersonRow pressure;
        pressure.name = hostile.name;
        expectHeld(pressure.shownName(), hostile.name);
    }
}

// Turns the roles round: the blocker is on the viewer, and the named person stands in the list
// given to the task. The name therefore reaches the annotation through the people affected, not
// through the blocker's owner.
TEST(PersonNamesDrawn, TheViewersOwnRowsNameTheOthersTheyAffect) {
    const TimeZone utc = TimeZone::utc();
    for (const auto& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        MomentumHistoryBuilder history;
        history.person("named", hostile.name, day(0)).person("viewer", "Viewer", day(0));
        history.create("mine", day(1), WorkStatus::inMotion, "", {PersonID("named")});
        history.block("mine", day(6), BlockerKind::decision, "viewer", day(6));
        const auto model = MomentumAnalyticsProjectionFactory::analytics(history.snapshot(), MomentumTimeRange::sevenDays,
                                                                         day(10), utc, PersonID("viewer"));
        ASSERT_EQ(model.waitingOnYouRows.size(), 1u);
        ASSERT_TRUE(model.waitingOnYouRows.front().stall.has_value());
        expectHeld(model.waitingOnYouRows.front().stall->annotation, hostile.name);
    }
}

// Goes through heads-up sentences and labels that name a person, compared as plain text. Some are
// handed the name as an argument, and others find it in the snapshot through an ID.
TEST(PersonNamesDrawn, HeadsUpRowsAndTheirInspectorsHoldTheName) {
    for (const auto& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        const auto snapshot = snapshotNaming(hostile.name, BlockerKind::review);
        const Blocker& held = snapshot.blockers.at(WorkItemID("held"));
        const std::optional<std::string> owner = hostile.name;
        expectHeld(HeadsUpProjectionFactory::blockerSentence(WorkItemID("held"), held, snapshot, owner).plainText(),
                   hostile.name);
        expectHeld(HeadsUpInspectorPresentation::clearedLabel(
                       HeadsUpProjectionFactory::blockerSubject(WorkItemID("held"), held, snapshot, owner)),
                   hostile.name);
        // The assumption is empty here, so the name in this sentence can come from the owner
        // argument alone.
        expectHeld(HeadsUpProjectionFactory::challengeResponseSentence(owner, Assumption{}).plainText(), hostile.name);

        Assumption raised;
        // Holds just the ID, so the two calls below must look the name up in the snapshot. The
        // viewer is p.viewer, someone other than the raiser.
        raised.createdBy = PersonID("p.named");
        expectHeld(HeadsUpProjectionFactory::assumptionSentence(raised, snapshot, PersonID("p.viewer")).plainText(),
                   hostile.name);
        expectHeld(HeadsUpProjectionFactory::assumptionRaisedContext(raised, snapshot, PersonID("p.viewer")),
                   hostile.name);
    }
}

// Cards and relationship lines are built from a snapshot for two blocker kinds. The offer, chip
// and subtitle texts take the name directly and are checked once per name.
TEST(PersonNamesDrawn, CardsChipsAndOffersHoldTheName) {
    for (const auto& hostile : hostileNames()) {
        SCOPED_TRACE(hostile.label);
        for (const BlockerKind kind : {BlockerKind::decision, BlockerKind::review}) {
            const auto snapshot = snapshotNaming(hostile.name, kind);
            const auto card = ProjectionFactory::cardProjection(snapshot.workItems.at(WorkItemID("held")), snapshot, now);
            // The checks inside the loop run just for signals that exist. Without these flags a
            // card that lost its blocker or stalled-people signal would pass with nothing checked.
            bool sawBlocker = false;
            bool sawStalled = false;
            for (const auto& signal : card.signals) {
                if (signal.kind == CardSignal::Kind::blocker) {
                    sawBlocker = true;
                    expectHeld(signal.label, hostile.name);
                }
                if (signal.kind == CardSignal::Kind::stalledPeople) {
                    sawStalled = true;
                    expectHeld(signal.label, hostile.name);
                }
            }
            EXPECT_TRUE(sawBlocker && sawStalled);

            const auto relationships =
                TaskRelationshipsProjection::make(snapshot, snapshot.workItems.at(WorkItemID("held")));
            // front() needs at least one entry, so an empty list ends the whole test here.
            ASSERT_FALSE(relationships.people.empty());
            expectHeld(relationships.people.front().text, hostile.name);
        }

        expectHeld(CollectiveTaskCardPresentation::contextOnly(hostile.name).label, hostile.name);
        expectHeld(PersonAutocompleteFieldPresentation::shownName(hostile.name), hostile.name);
        expectHeld(PersonAutocompleteFieldPresentation::chipRemoveTooltip(hostile.name), hostile.name);
        expectHeld(AssumptionsEditorSectionPresentation::subtitle(hostile.name, AssumptionState{}), hostile.name);
    }
}

}  // namespace person_names_drawn_tests
}  // namespace dovede
