#pragma once

#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// One choice of owner for a new shared project: a team, or the user personally.
struct CreateProjectOwnerOption {
    // Absent for the user personally.
    std::optional<UUID> teamID;
    std::string title;

    // "personal", or the team's id in upper case.
    std::string id() const { return teamID ? teamID->uuidString() : std::string("personal"); }

    friend bool operator==(const CreateProjectOwnerOption&, const CreateProjectOwnerOption&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(teamID, title).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::CreateProjectOwnerOption);
