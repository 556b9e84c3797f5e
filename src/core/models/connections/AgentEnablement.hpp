#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Whether agent reporting is on for a shared project, and when it is off whether the user
// may turn it on now or the server's reason why not.
struct AgentEnablement {
    bool enabled = false;
    // Off, and the signed-in user may turn it on now.
    bool eligible = false;
    // "not_owner", "has_history", "yondel_bound" or a code this client does not know.
    std::optional<std::string> reasonCode;

    static constexpr auto members = std::tuple{
        &AgentEnablement::enabled, &AgentEnablement::eligible, &AgentEnablement::reasonCode
    };

    friend bool operator==(const AgentEnablement&, const AgentEnablement&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentEnablement);
