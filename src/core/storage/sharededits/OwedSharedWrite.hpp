#pragma once

#include <optional>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/DecisionBasis.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// A shared write of typed text that the server has not taken yet: sent again, with the
// same command (and so the same command identifier), while its project is open, until the
// server takes or refuses it.
struct OwedSharedWrite {
    WorkspaceCommand command;
    ProjectID projectID;
    // What a decision was made on, as the board showed it when its maker pressed: every
    // sending of it, after any wait or restart, is judged on this, never on the board it
    // happens to be sent from. None for a write that decides nothing, and for a decision
    // kept by an older build (handed back, never sent).
    std::optional<DecisionBasis> basis;

    friend bool operator==(const OwedSharedWrite&, const OwedSharedWrite&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(command, projectID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::OwedSharedWrite);
