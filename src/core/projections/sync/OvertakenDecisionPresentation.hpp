#pragma once

#include <optional>
#include <string>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sync/OvertakingChange.hpp"

namespace dovede {
struct WorkspaceSnapshot;
}

// What the person whose decision on an assumption lost a race reads: whose decision came
// first and what it was (its outcome and reason, read from the board after the catch-up,
// which holds it whichever road told of the race), the assumption named by its title, what
// became of hers, where her text is now, and what she can still do. The sentence is shown
// in the hand-back's notice, with her text beneath it.
namespace dovede::OvertakenDecisionPresentation {

// Where the change that came first was made.
enum class ChangedBy : std::uint8_t {
    // A teammate, named by `who` ("Someone" when unknown).
    teammate,
    // The person herself, on another of her devices.
    herselfElsewhere,
};

// Whether the assumption, as `board` holds it, still asks `viewer` to decide it: she is
// tagged and it still holds, or it is hers and stands challenged. Only then can she decide
// again.
bool waitsOn(const AssumptionID& assumptionID, const WorkspaceSnapshot& board, const std::optional<PersonID>& viewer);

// Whether the decision that came first is the one `command` makes: both kept it, both
// said it does not hold, both reworked it.
bool decidedTheSameWay(const OvertakingChange& change, const WorkspaceCommand& command, const WorkspaceSnapshot& board);

// The sentence for the decision `command` on an assumption, overtaken by `change`. `who`
// is the changer's shown name (isolated and bounded here); `viewer` the person deciding.
std::string sentence(const OvertakingChange& change, ChangedBy changedBy, const std::optional<std::string>& who,
                     const WorkspaceCommand& command, const WorkspaceSnapshot& board,
                     const std::optional<PersonID>& viewer);

}  // namespace dovede::OvertakenDecisionPresentation
