#pragma once

#include <cstdint>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What a connection's follow-up button does.
struct AgentConnectionActionEffect {
    enum class Kind : std::uint8_t {
        // Open the connect-an-app sheet for `clientKind` and `projectID`.
        connect,
        none,
        // Read the connections again.
        refresh,
    };
    Kind kind = Kind::none;
    AgentConnectionClientKind clientKind = AgentConnectionClientKind::other;
    UUID projectID;

    friend bool operator==(const AgentConnectionActionEffect&, const AgentConnectionActionEffect&) = default;
};

}  // namespace dovede
