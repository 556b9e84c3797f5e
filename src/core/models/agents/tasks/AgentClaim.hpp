#pragma once

#include <optional>
#include <variant>

#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/reports/AgentUnclaimed.hpp"
#include "core/support/identity/Hashing.hpp"

namespace dovede {

// Who holds an agent task: an agent, or nobody (with how it became free when that is
// recognised). Derived by the work state.
struct AgentClaim {
    struct Claimed {
        AgentExecutor executor;
        friend bool operator==(const Claimed&, const Claimed&) = default;
        std::size_t hashValue() const { return executor.hashValue(); }
    };
    struct Unclaimed {
        std::optional<AgentUnclaimed::How> how;
        friend bool operator==(const Unclaimed&, const Unclaimed&) = default;
        std::size_t hashValue() const { return Hasher{}.combine(how).finalize(); }
    };

    std::variant<Claimed, Unclaimed> value;

    friend bool operator==(const AgentClaim&, const AgentClaim&) = default;
    std::size_t hashValue() const { return Hasher{}.combine(value).finalize(); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentClaim::Claimed);
DOVEDE_STD_HASH(dovede::AgentClaim::Unclaimed);
DOVEDE_STD_HASH(dovede::AgentClaim);
