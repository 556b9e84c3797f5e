/*
 * Holds a new team's name and an optional id chosen by the client.
 */
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The body of creating a team.
struct SharedTeamCreateRequest {
    std::string name;
    // Empty when the caller supplies no id; equality and the hash take it into account.
    std::optional<UUID> clientCreationID;

    // Matched by position with the names in the JSON table.
    static constexpr auto members = std::tuple{
        &SharedTeamCreateRequest::name, &SharedTeamCreateRequest::clientCreationID
    };

    friend bool operator==(const SharedTeamCreateRequest&, const SharedTeamCreateRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::SharedTeamCreateRequest);
