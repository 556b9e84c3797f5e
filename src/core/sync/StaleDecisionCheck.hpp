#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/sync/OvertakingChange.hpp"

namespace dovede {

struct WorkspaceSnapshot;

// Whether a decision refused for a stale base may be sent again on the board the catch-up
// brought: only while what it decides is as its maker saw it. A confirm sent on an
// assumption that a teammate challenged meanwhile would otherwise be stored over the
// challenge, and neither of them would know.
namespace StaleDecisionCheck {

// Whether the command is a decision: a challenge or rejection, an escalation, a resolution
// or an expiry of an assumption; a blocker's clearing, or any write of a blocker (its holder
// or its words).
bool decides(const WorkspaceCommand& command);

// What the command decides, as `board` shows it: the assumption, for a decision on one; the
// blocker as read (whether it is there, its holder and, for a write that hands it on or
// clears it, its words), for a blocker write. None for every other command (a comment, a
// task's text): those are sent again as they are. `seenThrough` is left for the caller.
std::optional<DecisionBasis> basisOf(const WorkspaceCommand& command, const WorkspaceSnapshot& board);

// The basis of a blocker write made on `asRead` (a blocker as read, from `basisOf` a clearing
// of it): as `basisOf` would read it then for this command. None for any other command, or
// another task's blocker.
std::optional<DecisionBasis> basisAsRead(const WorkspaceCommand& command, const DecisionBasis& asRead);

// Whether the basis is of what the command decides (the same assumption, the same task's
// blocker).
bool sameTarget(const DecisionBasis& basis, const WorkspaceCommand& command);

// The latest change `now` shows to what the decision was made on; none while it is as it
// was.
std::optional<OvertakingChange> changeSince(const DecisionBasis& basis, const WorkspaceSnapshot& now);

// The sentence the decision goes back with: who changed what (`who`, the changer's shown
// name, isolated here; "Someone" when unknown) and that it was not saved. For a decision on
// an assumption it is read from `board`, the board after the catch-up, whichever road told
// of the change (`OvertakenDecisionPresentation`: the assumption by its title, the first
// decision's outcome and reason, where the text is, whether it can be decided again);
// `viewer` is the person deciding. A blocker's says the latest state is shown to decide on
// again.
std::string overtakenSentence(const OvertakingChange& change, const std::optional<std::string>& who,
                              const WorkspaceCommand& command, const WorkspaceSnapshot& board,
                              const std::optional<PersonID>& viewer);

// The same when the change was the person's own, made on another of her devices.
std::string overtakenElsewhereSentence(const OvertakingChange& change, const WorkspaceCommand& command,
                                       const WorkspaceSnapshot& board, const std::optional<PersonID>& viewer);

// The sentence of a decision kept by an older build without its basis: it is handed back,
// never sent, since nothing can tell whether it was overtaken.
std::string unjudgedSentence(const WorkspaceCommand& command);

// The change's act as the wire names it ("challenged", "clearedBlocker", …), and back.
std::string_view actName(OvertakingChange::Act act);
std::optional<OvertakingChange::Act> actNamed(std::string_view name);

}  // namespace StaleDecisionCheck

}  // namespace dovede
