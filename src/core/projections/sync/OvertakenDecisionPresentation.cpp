/*
 * Words the notice for a decision on an assumption that another change overtook. The user's
 * command and the board's recorded events are both reduced to a Decided, a kind with its words, so
 * that the two can be compared. sentence() then joins what the first decision did, its quoted
 * words, where the user's typed text went and whether the assumption still waits on the viewer.
 * Everything is derived from the arguments, so the board passed in must already hold the
 * overtaking change, or the first decision can't be found in its history.
 */
#include "core/projections/sync/OvertakenDecisionPresentation.hpp"

#include <algorithm>
#include <string_view>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::OvertakenDecisionPresentation {

namespace {

using Command = WorkspaceCommand;
using Event = WorkspaceEvent;

// What a decision did to the assumption, as its notice words it.
enum class Kind : std::uint8_t { doesNotHold, challenged, kept, reworked, dropped, escalated, expired, changed };

// The default value, `changed` with no text, stands for a first change whose decision is not
// known.
struct Decided {
    Kind kind = Kind::changed;
    // Its reason or note, as given.
    std::string text;
};

// Only a hard challenge says the assumption doesn't hold; any other type is worded as a plain
// challenge.
Kind ofChallenge(ChallengeType type) { return type == ChallengeType::hard ? Kind::doesNotHold : Kind::challenged; }

Kind ofResolution(AssumptionResolutionOutcome outcome) {
    switch (outcome) {
        case AssumptionResolutionOutcome::kept: return Kind::kept;
        case AssumptionResolutionOutcome::changed: return Kind::reworked;
        case AssumptionResolutionOutcome::stopped: return Kind::dropped;
    }
    return Kind::changed;
}

// The assumption a command decides. It knows the same four commands as decisionOf below, so a
// command has both an assumption and a decision or neither; one added here must be added there, as
// decidedTheSameWay needs both.
std::optional<AssumptionID> decidedAssumption(const Command& command) {
    if (const auto* c = command.getIf<Command::ChallengeAssumption>()) return c->assumptionID;
    if (const auto* c = command.getIf<Command::EscalateAssumption>()) return c->assumptionID;
    if (const auto* c = command.getIf<Command::ResolveAssumption>()) return c->assumptionID;
    if (const auto* c = command.getIf<Command::ExpireAssumption>()) return c->assumptionID;
    return std::nullopt;
}

std::optional<Decided> decisionOf(const Command& command) {
    if (const auto* c = command.getIf<Command::ChallengeAssumption>()) return Decided{ofChallenge(c->type), c->reason};
    if (const auto* c = command.getIf<Command::ResolveAssumption>()) return Decided{ofResolution(c->outcome), c->note};
    if (const auto* c = command.getIf<Command::EscalateAssumption>()) return Decided{Kind::escalated, c->note};
    if (const auto* c = command.getIf<Command::ExpireAssumption>()) return Decided{Kind::expired, c->note};
    return std::nullopt;
}

// The decision an event made on the assumption; none for any other event.
std::optional<Decided> decisionOf(const Event& event, const AssumptionID& assumptionID) {
    // The history covers the whole board, so the id is tested with the type: a challenge to
    // another assumption falls through to none.
    if (const auto* e = event.getIf<Event::AssumptionChallenged>(); e && e->assumptionID == assumptionID) {
        return Decided{ofChallenge(e->type), e->reason};
    }
    if (const auto* e = event.getIf<Event::AssumptionResolved>(); e && e->assumptionID == assumptionID) {
        return Decided{ofResolution(e->outcome), e->note};
    }
    if (const auto* e = event.getIf<Event::AssumptionEscalated>(); e && e->assumptionID == assumptionID) {
        return Decided{Kind::escalated, e->note};
    }
    if (const auto* e = event.getIf<Event::AssumptionExpired>(); e && e->assumptionID == assumptionID) {
        return Decided{Kind::expired, e->note};
    }
    return std::nullopt;
}

// The decision that came first, as the board after the catch-up holds it: the event of the
// change's command, else the assumption's latest decision, else a change the board shows no
// decision for.
Decided firstDecision(const OvertakingChange& change, const AssumptionID& assumptionID, const WorkspaceSnapshot& board) {
    // This act is a plain change, so the history is not searched; an older decision found there
    // would be reported as this change.
    if (change.act == OvertakingChange::Act::changedAssumption) return Decided{};
    std::optional<Decided> latest;
    // Walks from the back, so the first decision met is the latest. Say the history holds a
    // challenge by command A, then a resolution by command B, and the change names A: the
    // resolution is kept in `latest`, the walk goes on and the challenge is returned. If no event
    // came from A, the resolution is returned at the end.
    for (auto event = board.eventHistory.rbegin(); event != board.eventHistory.rend(); ++event) {
        auto decided = decisionOf(*event, assumptionID);
        if (!decided) continue;
        // Without a command id there is nothing to match, so the latest decision is taken at once.
        if (!change.commandID || event->commandID() == *change.commandID) return std::move(*decided);
        if (!latest) latest = std::move(decided);
    }
    return latest.value_or(Decided{});
}

// What the decision did, with the assumption named: "decided “…” holds".
std::string phrase(Kind kind, const std::string& named) {
    switch (kind) {
        case Kind::doesNotHold: return "decided " + named + " doesn't hold";
        case Kind::challenged: return "challenged " + named;
        case Kind::kept: return "decided " + named + " holds";
        case Kind::reworked: return "reworked " + named + " and resumed the work";
        case Kind::dropped: return "dropped " + named + " and left the work stopped";
        case Kind::escalated: return "escalated " + named;
        case Kind::expired: return "marked " + named + " expired";
        case Kind::changed: return "changed " + named;
    }
    return "changed " + named;
}

std::string named(const AssumptionID& assumptionID, const WorkspaceSnapshot& board) {
    const auto found = board.assumptions.find(assumptionID);
    // An assumption that is gone from the board or has a blank title gets neutral words rather
    // than empty quotation marks.
    if (found == board.assumptions.end() || text::isBlank(found->second.title.view())) return "this assumption";
    return "\u201C" + IsolatedText::bounded(found->second.title.view()) + "\u201D";
}

// The first decision's own words, quoted: a challenge's reason, any other decision's note.
std::string theirWords(const Decided& first) {
    const std::string quoted = IsolatedText::quotedReason(first.text);
    // The quoted form is tested, not the raw text, so whatever quotes to nothing adds no empty
    // quotation.
    if (quoted.empty()) return {};
    const bool reason = first.kind == Kind::doesNotHold || first.kind == Kind::challenged;
    return std::string(reason ? " The reason given: \u201C" : " The note given: \u201C") + quoted + "\u201D.";
}

}  // namespace

// Whether the assumption now waits on the viewer. In operation it waits on the people it affects;
// under a hard challenge it waits on its creator. With no viewer, with the assumption gone or in
// any other state, the answer is no.
bool waitsOn(const AssumptionID& assumptionID, const WorkspaceSnapshot& board, const std::optional<PersonID>& viewer) {
    if (!viewer) return false;
    const auto found = board.assumptions.find(assumptionID);
    if (found == board.assumptions.end()) return false;
    const Assumption& assumption = found->second;
    if (assumption.state == AssumptionState::operating()) {
        // Returns for every viewer, so the creator of an operating assumption counts only when
        // among the affected people.
        return std::ranges::find(assumption.affectedPersonIDs, *viewer) != assumption.affectedPersonIDs.end();
    }
    return assumption.createdBy == viewer && assumption.state == AssumptionState::challenged(ChallengeType::hard);
}

// Compares kinds alone, not words: two hard challenges with different reasons are the same
// decision, while a hard and a milder challenge are not. A first kind of `changed` never matches,
// because it means no decision is known.
bool decidedTheSameWay(const OvertakingChange& change, const WorkspaceCommand& command, const WorkspaceSnapshot& board) {
    const auto assumptionID = decidedAssumption(command);
    const auto mine = decisionOf(command);
    if (!assumptionID || !mine) return false;
    const Decided first = firstDecision(change, *assumptionID, board);
    return first.kind != Kind::changed && first.kind == mine->kind;
}

std::string sentence(const OvertakingChange& change, ChangedBy changedBy, const std::optional<std::string>& who,
                     const WorkspaceCommand& command, const WorkspaceSnapshot& board,
                     const std::optional<PersonID>& viewer) {
    const AssumptionID assumptionID = decidedAssumption(command).value_or(AssumptionID(""));
    const Decided first = firstDecision(change, assumptionID, board);
    // decidedTheSameWay looks up the first decision again from the same arguments, so `same` and
    // `first` agree.
    const bool same = decidedTheSameWay(change, command, board);
    // A verb and its object without a subject, so that it can follow "You already", a name or
    // "also".
    const std::string what = phrase(first.kind, named(assumptionID, board));
    const bool herself = changedBy == ChangedBy::herselfElsewhere;

    std::string sentence;
    // Her own change is told to her as "You", and `who` is not used.
    if (herself) {
        sentence = same ? "You already " + what + " on another device: it stands as you decided, and this decision "
                                                  "was not needed."
                        : "You " + what + " on another device a moment before this decision reached the server, so "
                                          "this one was not saved.";
    } else {
        // A missing or blank name becomes "Someone", as in "Someone also challenged this
        // assumption a moment before…".
        sentence = who && !text::isBlank(*who) ? IsolatedText::bounded(*who) : std::string("Someone");
        sentence += same ? " also " + what + " a moment before your decision reached the server: it stands as you "
                                             "decided."
                         : " " + what + " a moment before your decision reached the server, so yours was not saved.";
    }
    // Adds nothing when the first decision gave no words. Each part from here on starts with its
    // own space, so any of them can be left out.
    sentence += theirWords(first);

    // The text is in the notice that shows this sentence, beneath it; it goes into the
    // decision's editor only when the assumption still waits there, and the notice with it.
    const auto typed = SharedTypedWrite::typed(command);
    // A command without typed text, or with only white space in it, gets no line about copying.
    if (typed && !text::isBlank(typed->text)) {
        // The notice offers the thread while the assumption stands.
        const std::string_view uses =
            board.assumptions.contains(assumptionID) ? "to copy or add to the thread." : "to copy.";
        sentence += same ? " Your " + std::string(typed->noun) + " was not added: it is below, " + std::string(uses)
                         : " What you typed is below, " + std::string(uses);
    }
    // When both decided alike there is nothing left to decide, so the line on waiting is left out.
    // Otherwise the board as it now stands settles it: after a first decision that left the
    // assumption operating, an affected viewer is asked to decide again.
    if (!same) {
        sentence += waitsOn(assumptionID, board, viewer) ? " It still waits on you: decide again."
                                                         : " It no longer waits on you.";
    }
    return sentence;
}

}  // namespace dovede::OvertakenDecisionPresentation
