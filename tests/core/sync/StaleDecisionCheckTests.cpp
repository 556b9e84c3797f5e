#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/sync/StaleDecisionCheck.hpp"

// Which changes a catch-up brings make which decision stale: a decision is sent again on a
// newer board only while what it decides is as its maker saw it.
namespace dovede {
namespace stale_decision_check_tests {

using Event = WorkspaceEvent;
using Command = WorkspaceCommand;
using Act = OvertakingChange::Act;

Instant at(std::int64_t seconds) { return Instant::fromUnixSeconds(1'780'000'000 + seconds); }

const WorkItemID poster{"work.poster"};
const WorkItemID banner{"work.banner"};
const AssumptionID printer{"assumption.printer"};
const PersonID ann{"person.ann"};
const PersonID bob{"person.bob"};
const PersonID cara{"person.cara"};

int nextEvent = 0;
WorkspaceEventID eventID() { return WorkspaceEventID{"event." + std::to_string(++nextEvent)}; }
WorkspaceCommandID commandID(const std::string& name) { return WorkspaceCommandID{"command." + name}; }

WorkItem task(const WorkItemID& id) {
    WorkItem item;
    item.id = id;
    item.title = "Task " + id.rawValue;
    item.updatedAt = at(0);
    return item;
}

Blocker heldBy(std::optional<PersonID> holder, std::string reason) {
    Blocker blocker;
    blocker.kind = BlockerKind::dependency;
    blocker.reason = std::move(reason);
    blocker.ownerID = std::move(holder);
    blocker.waitingSince = at(0);
    return blocker;
}

// Cara's poster task, waiting on Ann, with an assumption cara raised and tagged Ann and
// Bob on: the board every decision here is made on (the same events each time).
std::vector<WorkspaceEvent> madeOn() {
    static const std::vector<WorkspaceEvent> events = [] {
        Assumption assumption;
        assumption.id = printer;
        assumption.title = "The printer keeps Friday";
        assumption.createdBy = cara;
        assumption.createdAt = at(1);
        assumption.linkedWorkItemIDs = {poster};
        assumption.affectedPersonIDs = {ann, bob};
        assumption.state = AssumptionState::operating();
        return std::vector<WorkspaceEvent>{
            Event::WorkItemCreated{eventID(), commandID("poster"), at(0), task(poster)},
            Event::AssumptionCreated{eventID(), commandID("raise"), at(1), assumption},
            Event::BlockerUpdated{eventID(), commandID("block"), at(2), poster, heldBy(ann, "Review needed from Ann")},
        };
    }();
    return events;
}

struct CatchUp {
    const char* name;
    std::vector<WorkspaceEvent> events;
};

Event::AssumptionChallenged challengedBy(const PersonID& who, ChallengeType type) {
    return {eventID(), commandID("challenge"), at(10), printer, ChallengeID{"challenge.1"}, type, who, "Only thirty"};
}

const std::vector<CatchUp>& catchUps() {
    static const std::vector<CatchUp> all = {
        {"nothing", {}},
        {"another task", {Event::WorkItemCreated{eventID(), commandID("banner"), at(10), task(banner)}}},
        {"a comment", {Event::AssumptionCommented{eventID(), commandID("comment"), at(10), printer,
                                                  ThreadEntryID{"thread.1"}, ann, "Counting them now"}}},
        {"ann rejects", {challengedBy(ann, ChallengeType::hard)}},
        {"ann challenges", {challengedBy(ann, ChallengeType::soft)}},
        {"cara resolves", {Event::AssumptionResolved{eventID(), commandID("resolve"), at(10), printer, cara,
                                                     AssumptionResolutionOutcome::kept, "Fine"}}},
        {"the blocker's reason", {Event::BlockerUpdated{eventID(), commandID("reword"), at(10), poster,
                                                        heldBy(ann, "Review needed from Ann: the proofs")}}},
        {"the blocker's holder", {Event::BlockerUpdated{eventID(), commandID("handover"), at(10), poster,
                                                        heldBy(cara, "Review needed from Cara")}}},
        {"the blocker cleared", {Event::BlockerCleared{eventID(), commandID("clear"), at(10), poster}}},
    };
    return all;
}

struct Decision {
    const char* name;
    Command command;
    // The catch-ups that make it stale, by name, with what the sentence says was done.
    std::vector<std::pair<std::string, Act>> staleBy;
};

const std::vector<std::pair<std::string, Act>> assumptionChanges = {
    {"ann rejects", Act::challenged}, {"ann challenges", Act::challenged}, {"cara resolves", Act::resolved}};
const std::vector<std::pair<std::string, Act>> holderChanges = {
    {"the blocker's reason", Act::changedBlocker},
    {"the blocker's holder", Act::changedBlocker},
    {"the blocker cleared", Act::clearedBlocker}};

const std::vector<Decision>& decisions() {
    static const std::vector<Decision> all = {
        {"bob confirms", Command::ResolveAssumption{commandID("bob"), printer, bob, AssumptionResolutionOutcome::kept, "Forty"},
         assumptionChanges},
        {"bob rejects", Command::ChallengeAssumption{commandID("bob"), printer, ChallengeType::hard, bob, "Broken"},
         assumptionChanges},
        {"bob challenges", Command::ChallengeAssumption{commandID("bob"), printer, ChallengeType::soft, bob, "Sure?"},
         assumptionChanges},
        {"bob escalates", Command::EscalateAssumption{commandID("bob"), printer, bob, "Ask the owner"}, assumptionChanges},
        {"bob expires it", Command::ExpireAssumption{commandID("bob"), printer, bob, ""}, assumptionChanges},
        {"bob hands the blocker to cara", Command::UpdateBlocker{commandID("bob"), poster, BlockerKind::dependency,
                                                                 "Review needed from Cara", cara},
         holderChanges},
        {"bob names cara in the blocker's fields",
         Command::UpdateBlockerFields{commandID("bob"), poster, BlockerKind::dependency,
                                      BlockerWho::person(cara, "Cara"), "the proofs"},
         holderChanges},
        // Ann, who held it, says the task waits on nobody any more.
        {"ann clears the blocker", Command::ClearBlocker{commandID("ann"), poster}, holderChanges},
        // Sent again as they are, whatever came first.
        {"bob comments", Command::CommentOnAssumption{commandID("bob"), printer, bob, "Counted forty"}, {}},
        // Words under the same holder decide on the blocker as read: that it is there, and
        // whose it is; never on its earlier words.
        {"bob rewords the blocker under the same holder",
         Command::UpdateBlocker{commandID("bob"), poster, BlockerKind::dependency, "Review needed from Ann: soon", ann},
         {{"the blocker's holder", Act::changedBlocker}, {"the blocker cleared", Act::clearedBlocker}}},
        {"bob edits the task's text", Command::UpdateWorkItemText{commandID("bob"), poster, "Print it", "Glossy"}, {}},
    };
    return all;
}

TEST(StaleDecisionCheck, ADecisionIsStaleExactlyWhenTheCatchUpChangedWhatItDecides) {
    const WorkspaceSnapshot board = WorkspaceReducer::replay(madeOn());
    for (const auto& decision : decisions()) {
        const auto basis = StaleDecisionCheck::basisOf(decision.command, board);
        if (decision.staleBy.empty()) {
            EXPECT_EQ(basis, std::nullopt) << decision.name;
            continue;
        }
        ASSERT_TRUE(basis) << decision.name;
        for (const auto& catchUp : catchUps()) {
            SCOPED_TRACE(std::string(decision.name) + " after " + catchUp.name);
            auto events = madeOn();
            events.insert(events.end(), catchUp.events.begin(), catchUp.events.end());
            const WorkspaceSnapshot now = WorkspaceReducer::replay(std::move(events));
            const auto change = StaleDecisionCheck::changeSince(*basis, now);
            const auto stale = std::ranges::find(decision.staleBy, std::string(catchUp.name),
                                                 &std::pair<std::string, Act>::first);
            if (stale == decision.staleBy.end()) {
                EXPECT_EQ(change, std::nullopt);
                continue;
            }
            ASSERT_TRUE(change);
            EXPECT_EQ(change->act, stale->second);
            // The command of the change, whose envelope names the account; an assumption's
            // event names the person itself.
            EXPECT_EQ(change->commandID, catchUp.events.back().commandID());
            if (stale->second == Act::changedBlocker || stale->second == Act::clearedBlocker) {
                EXPECT_EQ(change->actor, std::nullopt);
            } else {
                EXPECT_EQ(change->actor, std::string(catchUp.name).starts_with("ann") ? ann : cara);
            }
        }
    }
}

// The decision is judged against the board it was sent on: a board that already showed
// the challenge is no reason to hold back a decision made on it.
TEST(StaleDecisionCheck, ADecisionMadeOnTheChallengeItselfIsNotStale) {
    auto events = madeOn();
    events.push_back(challengedBy(ann, ChallengeType::hard));
    const WorkspaceSnapshot board = WorkspaceReducer::replay(events);
    const auto basis = StaleDecisionCheck::basisOf(
        Command::ResolveAssumption{commandID("cara"), printer, cara, AssumptionResolutionOutcome::changed, "Reworked"},
        board);
    ASSERT_TRUE(basis);
    events.push_back(Event::AssumptionCommented{eventID(), commandID("comment"), at(20), printer,
                                                ThreadEntryID{"thread.2"}, bob, "Agreed"});
    EXPECT_EQ(StaleDecisionCheck::changeSince(*basis, WorkspaceReducer::replay(events)), std::nullopt);
    events.push_back(challengedBy(bob, ChallengeType::hard));
    const auto change = StaleDecisionCheck::changeSince(*basis, WorkspaceReducer::replay(events));
    ASSERT_TRUE(change);
    // The state is as it was (challenged hard), but a decision was added.
    EXPECT_EQ(change->act, Act::challenged);
    EXPECT_EQ(change->actor, bob);
}

// A blocker's sentence names who changed it, isolated, and says to decide again; an
// assumption's is read from the board after the catch-up (its table is
// OvertakenDecisionPresentation's).
TEST(StaleDecisionCheck, TheSentenceNamesWhoChangedWhatIsolatedAndReadsTheBoard) {
    const Command confirm =
        Command::ResolveAssumption{commandID("bob"), printer, bob, AssumptionResolutionOutcome::kept, "Counted forty"};
    const Command bare = Command::ResolveAssumption{commandID("bob"), printer, bob, AssumptionResolutionOutcome::kept, ""};
    auto events = madeOn();
    events.push_back(challengedBy(ann, ChallengeType::hard));
    const WorkspaceSnapshot board = WorkspaceReducer::replay(events);
    const OvertakingChange challenge{Act::challenged, ann, events.back().commandID()};
    EXPECT_EQ(StaleDecisionCheck::overtakenSentence(challenge, std::string("Ann Rivera"), confirm, board, bob),
              "\u2068Ann Rivera\u2069 decided \u201C\u2068The printer keeps Friday\u2069\u201D doesn't hold a moment "
              "before your decision reached the server, so yours was not saved. The reason given: "
              "\u201C\u2068Only thirty\u2069\u201D. What you typed is below, to copy or add to the thread. It no longer waits on you.");
    // A name that would turn the sentence around is shown with its control written out.
    EXPECT_EQ(StaleDecisionCheck::overtakenSentence(challenge, std::string("\u202Eareva"), bare, board, bob).substr(0, 20),
              "\u2068[U+202E]areva\u2069 ");
    const Command handOver = Command::UpdateBlocker{commandID("bob"), poster, BlockerKind::dependency, "", cara};
    EXPECT_EQ(StaleDecisionCheck::overtakenSentence(OvertakingChange{Act::changedBlocker, std::nullopt, std::nullopt},
                                                    std::nullopt, handOver, board, bob),
              "Someone changed this blocker a moment before your change reached the server: it was not saved. The "
              "latest state is shown. Decide again.");
    // Her own change, made on another of her devices.
    EXPECT_EQ(StaleDecisionCheck::overtakenElsewhereSentence(OvertakingChange{Act::challenged, bob, std::nullopt},
                                                             confirm, WorkspaceReducer::replay(madeOn()), bob)
                  .substr(0, 12),
              "You changed ");
}

}  // namespace stale_decision_check_tests
}  // namespace dovede
