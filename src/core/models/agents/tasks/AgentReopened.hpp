#pragma once

#include <optional>
#include <string>

#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// When and why a completed task was last reopened.
struct AgentReopened {
    Instant at;
    std::optional<std::string> reason;

    friend bool operator==(const AgentReopened&, const AgentReopened&) = default;
    std::size_t hashValue() const { return Hasher{}.combineAll(at, reason).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentReopened);
