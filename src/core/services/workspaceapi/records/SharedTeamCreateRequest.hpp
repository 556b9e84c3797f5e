#pragma once

#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of creating a team.
struct SharedTeamCreateRequest {
    std::string name;
    std::optional<UUID> clientCreationID;

    friend bool operator==(const SharedTeamCreateRequest&, const SharedTeamCreateRequest&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(name, clientCreationID).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamCreateRequest);
