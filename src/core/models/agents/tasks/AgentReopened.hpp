#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// When and why a completed task was last reopened.
struct AgentReopened {
    Instant at;
    std::optional<std::string> reason;

    static constexpr auto members = std::tuple{&AgentReopened::at, &AgentReopened::reason};

    friend bool operator==(const AgentReopened&, const AgentReopened&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentReopened);
