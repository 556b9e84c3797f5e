/*
 * Builds small boards by replaying events and checks the sentence for a person whose decision came
 * second. boardWith puts the rival events after a task and an assumption and hands them to
 * WorkspaceReducer::replay; rejected and kept make those events, while confirm, reject and rework
 * make the command that lost. sentence then takes the change, who made it, the losing command, the
 * board and the viewer. The change names the rival event by its command id, so the ids in the
 * helpers and in the tests must agree.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/sync/OvertakenDecisionPresentation.hpp"
#include "core/reducers/WorkspaceReducer.hpp"

// What the person whose decision on an assumption lost a race reads, from the board after
// the catch-up: the assumption by its title, whose decision came first with its outcome and
// reason, where her text is, and whether she can decide again.
namespace dovede {
namespace overtaken_decision_presentation_tests {

using Event = WorkspaceEvent;
using Command = WorkspaceCommand;
using Act = OvertakingChange::Act;
using ChangedBy = OvertakenDecisionPresentation::ChangedBy;

// A fixed base keeps the histories the same on each run. The offsets give their order: the task at
// 0, the assumption at 1, the rival decisions at 10.
Instant at(std::int64_t seconds) { return Instant::fromUnixSeconds(1'780'000'000 + seconds); }

const WorkItemID poster{"work.poster"};
const AssumptionID printer{"assumption.printer"};
const PersonID ann{"person.ann"};
const PersonID bob{"person.bob"};
const PersonID cara{"person.cara"};
const std::string title = "The printer keeps Friday";
// Inside the curly quotes the title is wrapped in U+2068 and U+2069, the Unicode marks that open
// and close an isolate. They keep the writing direction of a title from affecting the words around
// it.
const std::string shownTitle = "\u201C\u2068The printer keeps Friday\u2069\u201D";

WorkItem task() {
    WorkItem item;
    item.id = poster;
    item.title = "Print the poster";
    item.updatedAt = at(0);
    return item;
}

// Cara's poster task and the assumption she raised on it, tagging Ann and Bob, with what
// reached the server first after it.
WorkspaceSnapshot boardWith(std::vector<Event> first, const std::string& assumptionTitle = title) {
    Assumption assumption;
    assumption.id = printer;
    assumption.title = assumptionTitle;
    assumption.createdBy = cara;
    assumption.createdAt = at(1);
    assumption.linkedWorkItemIDs = {poster};
    // Ann and Bob are tagged and Cara, the author, is not. The waiting rules depend on this split:
    // the tagged are asked while the assumption holds, the author once it is challenged.
    assumption.affectedPersonIDs = {ann, bob};
    assumption.state = AssumptionState::operating();
    // The task comes before the assumption that links to it, and the rival events are appended
    // last because they act on that assumption.
    std::vector<Event> events{Event::WorkItemCreated{WorkspaceEventID("e.task"), WorkspaceCommandID("c.task"), at(0), task()},
                              Event::AssumptionCreated{WorkspaceEventID("e.raise"), WorkspaceCommandID("c.raise"), at(1),
                                                       assumption}};
    events.insert(events.end(), first.begin(), first.end());
    return WorkspaceReducer::replay(std::move(events));
}

// The event and challenge ids are built from the command id: "c.first" gives "e.c.first" and
// "challenge.c.first". Two rejections on one board therefore need different commands, as with
// "c.before". Both carry the time at(10), so only their place in the list puts one before the
// other.
Event rejected(const PersonID& who, std::string reason, const char* command = "c.first") {
    return Event::AssumptionChallenged{WorkspaceEventID(std::string("e.") + command), WorkspaceCommandID(command), at(10),
                                       printer, ChallengeID{std::string("challenge.") + command}, ChallengeType::hard,
                                       who, std::move(reason)};
}
// Uses the same command id as the default of rejected, so a change naming "c.first" points at the
// rival event whichever helper made it.
Event kept(const PersonID& who, std::string note) {
    return Event::AssumptionResolved{WorkspaceEventID("e.first"), WorkspaceCommandID("c.first"), at(10), printer, who,
                                     AssumptionResolutionOutcome::kept, std::move(note)};
}

// The losing commands carry "c.mine", which keeps them distinct from the rival's "c.first". They
// are not replayed into the board, just as the server did not save them.
Command confirm(const PersonID& who, std::string note) {
    return Command::ResolveAssumption{WorkspaceCommandID("c.mine"), printer, who, AssumptionResolutionOutcome::kept,
                                      std::move(note)};
}
Command reject(const PersonID& who, std::string reason) {
    return Command::ChallengeAssumption{WorkspaceCommandID("c.mine"), printer, ChallengeType::hard, who,
                                        std::move(reason)};
}
// The author's answer to a challenge, which is why the person is fixed to Cara and the outcome is
// changed rather than kept.
Command rework(std::string note) {
    return Command::ResolveAssumption{WorkspaceCommandID("c.mine"), printer, cara, AssumptionResolutionOutcome::changed,
                                      std::move(note)};
}

struct Case {
    const char* name;
    WorkspaceSnapshot board;
    // Must describe an event that is on the board: challenged goes with rejected, resolved with
    // kept, and the command id is that event's.
    OvertakingChange change;
    ChangedBy changedBy;
    // The name to show for the other person. It is nullopt for an unknown teammate, who becomes
    // "Someone", and also when the viewer decided on another device, where the sentence says
    // "You".
    std::optional<std::string> who;
    // Besides the viewer's decision this holds her own text. If that text is more than blanks, the
    // sentence adds that it is below; confirm(bob, "  ") counts as having none.
    Command command;
    // Settles the closing words on whether the assumption still waits on her, which appear only
    // when her decision was lost to a different one.
    PersonID viewer;
    std::string sentence;
};

TEST(OvertakenDecisionPresentation, TheLoserReadsWhatCameFirstWhereHerTextIsAndWhatSheCanDo) {
    const OvertakingChange annRejects{Act::challenged, ann, WorkspaceCommandID("c.first")};
    const OvertakingChange annKeeps{Act::resolved, ann, WorkspaceCommandID("c.first")};
    // The shared middle of the rows in which a teammate's act differs from the viewer's. Where
    // both decided alike nothing of the decision is lost, so those rows say that it stands.
    const std::string lost = " a moment before your decision reached the server, so yours was not saved.";
    // In the rework row two challenges are on the board and the change names "c.first", so the
    // reason quoted is "The ink is late" and not "Only thirty"; the viewer is the author of a
    // challenged assumption, so she is told to decide again. A rival's empty reason or note adds
    // no sentence. In the last row U+202E, which would reverse the text after it, is spelled out
    // as "[U+202E]".
    const std::vector<Case> cases{
        {"a confirm with a note, after a teammate's rejection with a reason",
         boardWith({rejected(ann, "Only thirty are usable")}), annRejects, ChangedBy::teammate, "Ann Rivera",
         confirm(bob, "Counted forty"), bob,
         "\u2068Ann Rivera\u2069 decided " + shownTitle + " doesn't hold" + lost +
             " The reason given: \u201C\u2068Only thirty are usable\u2069\u201D. What you typed is below, to copy or add to the thread. It no "
             "longer waits on you."},
        {"a bare confirm says nothing of a text", boardWith({rejected(ann, "Only thirty are usable")}), annRejects,
         ChangedBy::teammate, "Ann Rivera", confirm(bob, "  "), bob,
         "\u2068Ann Rivera\u2069 decided " + shownTitle + " doesn't hold" + lost +
             " The reason given: \u201C\u2068Only thirty are usable\u2069\u201D. It no longer waits on you."},
        {"both kept it: it stands, and the note is kept to copy or add to the thread", boardWith({kept(ann, "")}),
         annKeeps, ChangedBy::teammate, "Ann Rivera", confirm(bob, "Counted forty"), bob,
         "\u2068Ann Rivera\u2069 also decided " + shownTitle +
             " holds a moment before your decision reached the server: it stands as you decided. Your note was not "
             "added: it is below, to copy or add to the thread."},
        {"both kept it, the first with a note of its own", boardWith({kept(ann, "Counted them too")}), annKeeps,
         ChangedBy::teammate, "Ann Rivera", confirm(bob, ""), bob,
         "\u2068Ann Rivera\u2069 also decided " + shownTitle +
             " holds a moment before your decision reached the server: it stands as you decided. The note given: "
             "\u201C\u2068Counted them too\u2069\u201D."},
        {"both said it doesn't hold", boardWith({rejected(ann, "")}), annRejects, ChangedBy::teammate, "Ann Rivera",
         reject(bob, "Broken"), bob,
         "\u2068Ann Rivera\u2069 also decided " + shownTitle +
             " doesn't hold a moment before your decision reached the server: it stands as you decided. Your reason "
             "was not added: it is below, to copy or add to the thread."},
        {"a rework after another challenge: it still waits on its author",
         boardWith({rejected(ann, "Only thirty", "c.before"), rejected(bob, "The ink is late")}),
         OvertakingChange{Act::challenged, bob, WorkspaceCommandID("c.first")}, ChangedBy::teammate, "Bob Lee",
         rework("Booked a second printer"), cara,
         "\u2068Bob Lee\u2069 decided " + shownTitle + " doesn't hold" + lost +
             " The reason given: \u201C\u2068The ink is late\u2069\u201D. What you typed is below, to copy or add to the thread. It still "
             "waits on you: decide again."},
        {"her own decision on another device, the same way", boardWith({kept(bob, "")}),
         OvertakingChange{Act::resolved, bob, WorkspaceCommandID("c.first")}, ChangedBy::herselfElsewhere, std::nullopt,
         confirm(bob, "Counted forty"), bob,
         "You already decided " + shownTitle +
             " holds on another device: it stands as you decided, and this decision was not needed. Your note was not "
             "added: it is below, to copy or add to the thread."},
        {"her own decision on another device, the other way", boardWith({rejected(bob, "")}),
         OvertakingChange{Act::challenged, bob, WorkspaceCommandID("c.first")}, ChangedBy::herselfElsewhere, std::nullopt,
         confirm(bob, ""), bob,
         "You decided " + shownTitle +
             " doesn't hold on another device a moment before this decision reached the server, so this one was not "
             "saved. It no longer waits on you."},
        {"an unknown teammate, a title that would turn the sentence round",
         boardWith({rejected(ann, "")}, "\u202Eyadirf"), annRejects, ChangedBy::teammate, std::nullopt, confirm(bob, ""),
         bob,
         "Someone decided \u201C\u2068[U+202E]yadirf\u2069\u201D doesn't hold" + lost + " It no longer waits on you."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OvertakenDecisionPresentation::sentence(c.change, c.changedBy, c.who, c.command, c.board, c.viewer),
                  c.sentence);
    }
}

TEST(OvertakenDecisionPresentation, ALongTitleIsBoundedAndAMissingOneIsNamedPlainly) {
    // The title alone is 5000 bytes, so a sentence under 700 proves that it was cut.
    const std::string page(5000, 'x');
    const auto longOne = OvertakenDecisionPresentation::sentence(
        OvertakingChange{Act::challenged, ann, WorkspaceCommandID("c.first")}, ChangedBy::teammate, "Ann",
        confirm(bob, ""), boardWith({rejected(ann, "")}, page), bob);
    EXPECT_LT(longOne.size(), 700u);
    // The ellipsis must be followed directly by U+2069 and the closing quote: the cut is made
    // inside the isolate, so the isolate is still closed and the app's own words follow unharmed.
    EXPECT_NE(longOne.find("\u2026\u2069\u201D doesn't hold"), std::string::npos) << longOne;

    // The command names "assumption.gone" while the board holds only "assumption.printer", so
    // there is no title to quote and the sentence says "this assumption". The change has neither a
    // person nor a command id, so no reason is given either. An assumption that cannot be found
    // waits on nobody.
    const auto missing = OvertakenDecisionPresentation::sentence(
        OvertakingChange{Act::changedAssumption, std::nullopt, std::nullopt}, ChangedBy::teammate, "Ann",
        Command::ResolveAssumption{WorkspaceCommandID("c.mine"), AssumptionID("assumption.gone"), bob,
                                   AssumptionResolutionOutcome::kept, ""},
        boardWith({}), bob);
    EXPECT_EQ(missing, "\u2068Ann\u2069 changed this assumption a moment before your decision reached the server, so "
                       "yours was not saved. It no longer waits on you.");
}

TEST(OvertakenDecisionPresentation, ItWaitsOnTheTaggedWhileItHoldsAndOnItsAuthorWhileChallenged) {
    // With no rival event the assumption keeps the operating state it was created with.
    const auto operating = boardWith({});
    EXPECT_TRUE(OvertakenDecisionPresentation::waitsOn(printer, operating, bob));
    EXPECT_FALSE(OvertakenDecisionPresentation::waitsOn(printer, operating, cara));
    // Without a known viewer there is nobody for it to wait on.
    EXPECT_FALSE(OvertakenDecisionPresentation::waitsOn(printer, operating, std::nullopt));
    const auto challenged = boardWith({rejected(ann, "")});
    // A single challenge, here Ann's, releases the other tagged person as well and passes the turn
    // to the author.
    EXPECT_FALSE(OvertakenDecisionPresentation::waitsOn(printer, challenged, bob));
    EXPECT_TRUE(OvertakenDecisionPresentation::waitsOn(printer, challenged, cara));
    // Bob is still tagged, but once Ann's decision has settled the assumption as kept he is no
    // longer asked.
    EXPECT_FALSE(OvertakenDecisionPresentation::waitsOn(printer, boardWith({kept(ann, "")}), bob));
}

}  // namespace overtaken_decision_presentation_tests
}  // namespace dovede
