#pragma once

#include <tuple>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"

namespace dovede {

// The server's connection list: {"connections": [...]}, in the server's order. One
// element that does not read fails the whole list.
struct AgentConnectionsResponse {
    std::vector<AgentConnection> connections;

    static constexpr auto members = std::tuple{&AgentConnectionsResponse::connections};

    friend bool operator==(const AgentConnectionsResponse&, const AgentConnectionsResponse&) = default;
};

}  // namespace dovede
