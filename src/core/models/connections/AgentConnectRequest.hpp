#pragma once

#include <optional>
#include <tuple>

#include "core/models/connections/AgentConnectionClientKind.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// A request to show the connect-an-app sheet. Each request has a fresh random `id`, so
// choosing the same app twice shows a new sheet with its state started over.
struct AgentConnectRequest {
    UUID id;
    AgentConnectionClientKind kind = AgentConnectionClientKind::claude;
    // The server project to connect the app to; none means the open shared project.
    std::optional<UUID> projectID;

    static AgentConnectRequest make(AgentConnectionClientKind kind, std::optional<UUID> projectID = std::nullopt) {
        return AgentConnectRequest{UUID::random(), kind, projectID};
    }

    static constexpr auto members =
        std::tuple{&AgentConnectRequest::id, &AgentConnectRequest::kind, &AgentConnectRequest::projectID};

    friend bool operator==(const AgentConnectRequest&, const AgentConnectRequest&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::AgentConnectRequest);
