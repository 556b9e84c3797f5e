/*
 * Compares what a board showed when a decision was made with what it shows later, and words the
 * outcome for the person. basisOf records a command's target as seen: an assumption's state and
 * decision count, or a blocker's holder and reason. changeSince holds that basis against a later
 * snapshot and yields the overtaking change, or nothing when the decision still stands; the
 * sentence functions turn a change into text. Everything is computed from the arguments, with no
 * state kept between calls. Whoever builds a basis sets seenThrough itself, as the write queue
 * does with its cursor.
 */
#include "core/sync/StaleDecisionCheck.hpp"

#include <span>
#include <string_view>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/projections/sync/OvertakenDecisionPresentation.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::StaleDecisionCheck {

namespace {

using Command = WorkspaceCommand;
using Event = WorkspaceEvent;
using Act = OvertakingChange::Act;

// The four commands that decide an assumption, and the test by which the rest of the code chooses
// between the assumption path and the blocker path. A fifth such command has to be added here, and
// its event in both decisionOf and decidedIn, or its decisions go uncounted.
std::optional<AssumptionID> decidedAssumption(const WorkspaceCommand& command) {
    if (const auto* c = command.getIf<Command::ChallengeAssumption>()) return c->assumptionID;
    if (const auto* c = command.getIf<Command::EscalateAssumption>()) return c->assumptionID;
    if (const auto* c = command.getIf<Command::ResolveAssumption>()) return c->assumptionID;
    if (const auto* c = command.getIf<Command::ExpireAssumption>()) return c->assumptionID;
    return std::nullopt;
}

// The blocker write's task and the holder it gives the blocker.
struct HolderWrite {
    WorkItemID itemID;
    std::optional<PersonID> holder;
};

// ClearBlocker is left out because it gives no holder; callers test for it separately.
std::optional<HolderWrite> holderWrite(const WorkspaceCommand& command) {
    if (const auto* c = command.getIf<Command::UpdateBlocker>()) return HolderWrite{c->itemID, c->ownerID};
    if (const auto* c = command.getIf<Command::UpdateBlockerFields>()) {
        // A missing who and a who without a person both become an empty holder, which compares
        // equal to a blocker that nobody holds.
        return HolderWrite{c->itemID, c->who ? c->who->personID() : std::nullopt};
    }
    return std::nullopt;
}

// What a decision event about an assumption did; none for any other event (comments too).
std::optional<OvertakingChange> decisionOf(const WorkspaceEvent& event) {
    if (const auto* e = event.getIf<Event::AssumptionChallenged>()) return OvertakingChange{Act::challenged, e->actorID, e->commandID};
    if (const auto* e = event.getIf<Event::AssumptionEscalated>()) return OvertakingChange{Act::escalated, e->actorID, e->commandID};
    if (const auto* e = event.getIf<Event::AssumptionResolved>()) return OvertakingChange{Act::resolved, e->actorID, e->commandID};
    if (const auto* e = event.getIf<Event::AssumptionExpired>()) return OvertakingChange{Act::expired, e->actorID, e->commandID};
    return std::nullopt;
}

// Covers the same four events as decisionOf, so an event counted through this one can always be
// described by that one. The pointer reaches into the event and lives no longer than it does.
const AssumptionID* decidedIn(const WorkspaceEvent& event) {
    if (const auto* e = event.getIf<Event::AssumptionChallenged>()) return &e->assumptionID;
    if (const auto* e = event.getIf<Event::AssumptionEscalated>()) return &e->assumptionID;
    if (const auto* e = event.getIf<Event::AssumptionResolved>()) return &e->assumptionID;
    if (const auto* e = event.getIf<Event::AssumptionExpired>()) return &e->assumptionID;
    return nullptr;
}

// The assumption's decisions in the board's history, oldest first: read through the
// history's index when it covers the history, else by walking it.
std::vector<const WorkspaceEvent*> decisionsOn(const WorkspaceSnapshot& board, const AssumptionID& assumptionID) {
    // Pointers into the board's own history: they hold only while that snapshot is alive and its
    // history unchanged.
    std::vector<const WorkspaceEvent*> decisions;
    const auto& history = board.eventHistory;
    const auto take = [&](const WorkspaceEvent& event) {
        // Positions from the index pass the same filter as a full walk, so both paths give the
        // same count for the same history. That matters because a basis may be counted by one path
        // and checked by the other.
        if (const AssumptionID* decided = decidedIn(event); decided && *decided == assumptionID) {
            decisions.push_back(&event);
        }
    };
    if (board.taskHistory.covers(history)) {
        for (const auto position : board.taskHistory.actingOn(assumptionID)) take(history[position]);
    } else {
        for (const auto& event : history) take(event);
    }
    return decisions;
}

// The latest event that changed or cleared the task's blocker.
const WorkspaceEvent* latestBlockerEvent(const WorkspaceSnapshot& board, const WorkItemID& itemID) {
    const auto& history = board.eventHistory;
    const auto isBlockerEvent = [&](const WorkspaceEvent& event) {
        if (const auto* e = event.getIf<Event::BlockerUpdated>()) return e->itemID == itemID;
        if (const auto* e = event.getIf<Event::BlockerCleared>()) return e->itemID == itemID;
        return false;
    };
    if (board.taskHistory.covers(history)) {
        // Read from the back, so the first match is the latest one; this relies on the index
        // listing positions in ascending order.
        const auto positions = board.taskHistory.naming(itemID);
        for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
            if (isBlockerEvent(history[*position])) return &history[*position];
        }
        return nullptr;
    }
    for (auto event = history.rbegin(); event != history.rend(); ++event) {
        if (isBlockerEvent(*event)) return &*event;
    }
    return nullptr;
}

// Empty when the board has no such assumption. An assumption absent both times therefore compares
// as unchanged, and one that appeared or vanished as changed.
std::optional<AssumptionState> stateOf(const WorkspaceSnapshot& board, const AssumptionID& assumptionID) {
    const auto found = board.assumptions.find(assumptionID);
    if (found == board.assumptions.end()) return std::nullopt;
    return found->second.state;
}

// Copies the holder and the reason out of the board, so a basis can outlive the snapshot it was
// read from. Empty means the task has no blocker.
std::optional<DecisionBasis::OnBlocker::Read> blockerOf(const WorkspaceSnapshot& board, const WorkItemID& itemID) {
    const auto found = board.blockers.find(itemID);
    if (found == board.blockers.end()) return std::nullopt;
    return DecisionBasis::OnBlocker::Read{found->second.ownerID, found->second.reason.str()};
}

std::string_view actText(Act act) {
    switch (act) {
        case Act::challenged: return "challenged this";
        case Act::escalated: return "escalated this";
        case Act::resolved: return "resolved this";
        case Act::expired: return "marked this expired";
        case Act::changedAssumption: return "changed this";
        case Act::changedBlocker: return "changed this blocker";
        case Act::clearedBlocker: return "cleared this blocker";
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new act lacks its words.
    return "changed this";
}

// The sentence's end: that it was not saved, and what the person finds where.
std::string finished(std::string sentence, bool onBlocker, const WorkspaceCommand& command) {
    // For example, "Someone cleared this blocker" becomes "Someone cleared this blocker a moment
    // before your change reached the server: it was not saved. The latest state is shown. Decide
    // again."
    sentence += " a moment before your ";
    sentence += onBlocker ? "change" : "decision";
    sentence += " reached the server: it was not saved. The latest state is shown";
    const auto typed = SharedTypedWrite::typed(command);
    // Blank text is not promised back, as the person would find nothing there.
    if (typed && !text::isBlank(typed->text)) sentence += " and what you typed is back where you typed it";
    sentence += ". Decide again.";
    return sentence;
}

}  // namespace

// True for exactly the commands to which basisOf gives a basis; the two must keep covering the
// same kinds.
bool decides(const WorkspaceCommand& command) {
    return decidedAssumption(command).has_value() || command.is<Command::ClearBlocker>() || holderWrite(command).has_value();
}

// Reads the target from the board passed in, so the moment of the call settles what counts as
// seen. Gives nothing for a command that decides neither an assumption nor a blocker.
std::optional<DecisionBasis> basisOf(const WorkspaceCommand& command, const WorkspaceSnapshot& board) {
    if (const auto assumptionID = decidedAssumption(command)) {
        // The count stands beside the state because a state alone can hide a decision: one that
        // leaves the state as it was still raises the count, say from 1 to 2.
        return DecisionBasis{DecisionBasis::OnAssumption{*assumptionID, stateOf(board, *assumptionID),
                                                         decisionsOn(board, *assumptionID).size()}};
    }
    if (const auto* clear = command.getIf<Command::ClearBlocker>()) {
        // Clearing decides that the task waits on nobody, as the blocker stood when pressed.
        return DecisionBasis{DecisionBasis::OnBlocker{clear->itemID, blockerOf(board, clear->itemID), true}};
    }
    if (const auto write = holderWrite(command)) {
        auto blocker = blockerOf(board, write->itemID);
        // Without a blocker the holder is empty. A write naming a person on such a task thus has
        // wordsCount true, and a blocker that turns up later overtakes it.
        const std::optional<PersonID> holder = blocker ? blocker->holder : std::nullopt;
        // The same holder: an edit of the blocker's words, a decision on the blocker as read
        // all the same (that it is there, and whose it is), never on its earlier words.
        const bool wordsCount = write->holder != holder;
        return DecisionBasis{DecisionBasis::OnBlocker{write->itemID, std::move(blocker), wordsCount}};
    }
    return std::nullopt;
}

// Fits a basis already read to the command finally made from it. The blocker stays as first read,
// and no newer board is consulted; only wordsCount is worked out again, since it depends on the
// holder this command gives. An assumption basis, or a command on another task, yields nothing.
std::optional<DecisionBasis> basisAsRead(const WorkspaceCommand& command, const DecisionBasis& asRead) {
    const auto* read = std::get_if<DecisionBasis::OnBlocker>(&asRead.value);
    if (!read) return std::nullopt;
    DecisionBasis basis = asRead;
    auto& onBlocker = std::get<DecisionBasis::OnBlocker>(basis.value);
    if (const auto* clear = command.getIf<Command::ClearBlocker>()) {
        if (clear->itemID != read->itemID) return std::nullopt;
        onBlocker.wordsCount = true;
        return basis;
    }
    const auto write = holderWrite(command);
    if (!write || write->itemID != read->itemID) return std::nullopt;
    const std::optional<PersonID> holder = read->blocker ? read->blocker->holder : std::nullopt;
    onBlocker.wordsCount = write->holder != holder;
    return basis;
}

// Whether the basis is about the very assumption or task the command decides. A basis of the other
// kind does not match, nor does a command that decides nothing, as itemID then stays empty.
bool sameTarget(const DecisionBasis& basis, const WorkspaceCommand& command) {
    if (const auto assumptionID = decidedAssumption(command)) {
        const auto* seen = std::get_if<DecisionBasis::OnAssumption>(&basis.value);
        return seen && seen->assumptionID == *assumptionID;
    }
    std::optional<WorkItemID> itemID;
    if (const auto* clear = command.getIf<Command::ClearBlocker>()) itemID = clear->itemID;
    if (const auto write = holderWrite(command)) itemID = write->itemID;
    const auto* seen = std::get_if<DecisionBasis::OnBlocker>(&basis.value);
    return itemID && seen && seen->itemID == *itemID;
}

// Returns nothing when the decision still stands on this board. The basis must come from an
// earlier or equal view of the same project, because decision counts are compared as they are.
std::optional<OvertakingChange> changeSince(const DecisionBasis& basis, const WorkspaceSnapshot& now) {
    if (const auto* seen = std::get_if<DecisionBasis::OnAssumption>(&basis.value)) {
        const auto decisions = decisionsOn(now, seen->assumptionID);
        // Both must match. Seen with 1 decision and now showing 2, the assumption was overtaken
        // even if its state reads the same, and the newest of the two is reported.
        if (stateOf(now, seen->assumptionID) == seen->state && decisions.size() == seen->decisions) return std::nullopt;
        if (decisions.size() > seen->decisions) return decisionOf(*decisions.back());
        // The state differs without an added decision, or the history holds fewer than before: no
        // event can be named, so actor and command stay empty.
        return OvertakingChange{Act::changedAssumption, std::nullopt, std::nullopt};
    }
    const auto& seen = std::get<DecisionBasis::OnBlocker>(basis.value);
    const auto blocker = blockerOf(now, seen.itemID);
    // With wordsCount the whole reading must match, reason included. Without it, presence and
    // holder suffice: if P1 held the blocker and still does, a reworded reason does not overtake
    // an edit that keeps P1. Presence is compared first, so seen.blocker is set whenever it is
    // dereferenced.
    const bool same = seen.wordsCount ? blocker == seen.blocker
                                      : blocker.has_value() == seen.blocker.has_value() &&
                                            (!blocker || blocker->holder == seen.blocker->holder);
    if (same) return std::nullopt;
    // Told by what is there now: a blocker that appeared where none was seen also counts as
    // changed. The actor stays empty, and the command is filled in only if the history has an
    // event for this blocker.
    OvertakingChange change{blocker ? Act::changedBlocker : Act::clearedBlocker, std::nullopt, std::nullopt};
    if (const WorkspaceEvent* latest = latestBlockerEvent(now, seen.itemID)) change.commandID = latest->commandID();
    return change;
}

std::string overtakenSentence(const OvertakingChange& change, const std::optional<std::string>& who,
                              const WorkspaceCommand& command, const WorkspaceSnapshot& board,
                              const std::optional<PersonID>& viewer) {
    const bool onBlocker = change.act == Act::changedBlocker || change.act == Act::clearedBlocker;
    // Both the change and the command must concern an assumption; any other pairing gets the
    // plainer sentence built below.
    if (!onBlocker && decidedAssumption(command)) {
        return OvertakenDecisionPresentation::sentence(change, OvertakenDecisionPresentation::ChangedBy::teammate, who,
                                                       command, board, viewer);
    }
    std::string sentence = who && !text::isBlank(*who) ? IsolatedText::bounded(*who) : std::string("Someone");
    sentence += " ";
    sentence += actText(change.act);
    return finished(std::move(sentence), onBlocker, command);
}

// The counterpart of overtakenSentence for a change the same person made elsewhere, so it takes no
// name and says "You".
std::string overtakenElsewhereSentence(const OvertakingChange& change, const WorkspaceCommand& command,
                                       const WorkspaceSnapshot& board, const std::optional<PersonID>& viewer) {
    const bool onBlocker = change.act == Act::changedBlocker || change.act == Act::clearedBlocker;
    if (!onBlocker && decidedAssumption(command)) {
        return OvertakenDecisionPresentation::sentence(
            change, OvertakenDecisionPresentation::ChangedBy::herselfElsewhere, std::nullopt, command, board, viewer);
    }
    std::string sentence = "You ";
    sentence += actText(change.act);
    sentence += " on another device";
    return finished(std::move(sentence), onBlocker, command);
}

// Words the case where there is no basis to compare, so it names no change and no person. Any
// command that does not decide an assumption is called a "change".
std::string unjudgedSentence(const WorkspaceCommand& command) {
    const bool onBlocker = !decidedAssumption(command).has_value();
    std::string sentence = "This ";
    sentence += onBlocker ? "change" : "decision";
    sentence += " was kept by an earlier version of Dovede without the state it was made on, so it was not sent";
    sentence += ". The latest state is shown";
    const auto typed = SharedTypedWrite::typed(command);
    if (typed && !text::isBlank(typed->text)) sentence += " and what you typed is back where you typed it";
    sentence += ". Decide again.";
    return sentence;
}

// Stable names that actNamed reads back, unlike the wording in actText. Renaming one makes names
// kept under the old spelling unreadable.
std::string_view actName(Act act) {
    switch (act) {
        case Act::challenged: return "challenged";
        case Act::escalated: return "escalated";
        case Act::resolved: return "resolved";
        case Act::expired: return "expired";
        case Act::changedAssumption: return "changedAssumption";
        case Act::changedBlocker: return "changedBlocker";
        case Act::clearedBlocker: return "clearedBlocker";
    }
    return "changedAssumption";
}

std::optional<Act> actNamed(std::string_view name) {
    // Every act must be in this list: one left out would still get a name from actName but could
    // not be read back. The match is exact, and an unknown name gives nothing rather than a
    // default act.
    for (const Act act : {Act::challenged, Act::escalated, Act::resolved, Act::expired, Act::changedAssumption,
                          Act::changedBlocker, Act::clearedBlocker}) {
        if (actName(act) == name) return act;
    }
    return std::nullopt;
}

}  // namespace dovede::StaleDecisionCheck
