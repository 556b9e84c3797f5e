#pragma once

#include <cstdint>
#include <optional>

#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/people/PersonID.hpp"

namespace dovede {

// A change that reached the server between the board a decision was made on and the
// decision itself, to what the decision was about: what was done, by whom when the board
// says, and the command that did it (its server envelope names the account).
struct OvertakingChange {
    enum class Act : std::uint8_t {
        challenged,
        escalated,
        resolved,
        expired,
        // The assumption's state changed without a decision the board shows.
        changedAssumption,
        changedBlocker,
        clearedBlocker,
    };

    Act act = Act::changedAssumption;
    // The person the change's event names; none for a blocker's change.
    std::optional<PersonID> actor;
    // The command of the latest such change; none when the board shows no event for it.
    std::optional<WorkspaceCommandID> commandID;

    friend bool operator==(const OvertakingChange&, const OvertakingChange&) = default;
};

}  // namespace dovede
