#pragma once

#include <optional>
#include <string>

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

// What the command decides, as `board` shows it: the assumption, for a challenge or
// rejection, an escalation, a resolution or an expiry of one; the blocker, for a blocker
// write that gives it another holder or clears it. None for every other command (a comment, a task's
// text, a blocker's reason under the same holder): those are sent again as they are.
std::optional<DecisionBasis> basisOf(const WorkspaceCommand& command, const WorkspaceSnapshot& board);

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

}  // namespace StaleDecisionCheck

}  // namespace dovede
