#pragma once

#include <tuple>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// A shared write of typed text that the server has not taken yet: sent again, with the
// same command (and so the same command identifier), while its project is open, until the
// server takes or refuses it.
struct OwedSharedWrite {
    WorkspaceCommand command;
    ProjectID projectID;
    static constexpr auto members = std::tuple{&OwedSharedWrite::command, &OwedSharedWrite::projectID};

    friend bool operator==(const OwedSharedWrite&, const OwedSharedWrite&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::OwedSharedWrite);
