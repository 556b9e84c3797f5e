#pragma once

#include <cstdint>
#include <tuple>

#include "core/support/identity/Hashing.hpp"

namespace dovede {

// The answer to turning agent reporting on: the project's event contract after the change.
struct AgentEnablementResult {
    std::int64_t eventContractVersion = 0;

    static constexpr auto members = std::tuple{&AgentEnablementResult::eventContractVersion};

    friend bool operator==(const AgentEnablementResult&, const AgentEnablementResult&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentEnablementResult);
