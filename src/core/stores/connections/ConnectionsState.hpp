#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"
#include "core/models/connections/AgentReportingState.hpp"
#include "core/models/connections/AvailabilityLoadState.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// What the connections store keeps: the signed-in user's agent connections and how their
// load went, the agent-reporting state per project and the projects whose turning on the
// user confirmed, with the revisions that drop answers to requests made before.
struct ConnectionsState {
    std::vector<AgentConnection> connections;
    AvailabilityLoadState connectionsLoadState = AvailabilityLoadState::idle();
    std::int64_t connectionsRevision = 0;
    std::unordered_map<UUID, AgentReportingState> reportingStates;
    std::int64_t reportingRevision = 0;
    std::unordered_set<UUID> confirmedOn;

    friend bool operator==(const ConnectionsState&, const ConnectionsState&) = default;
};

}  // namespace dovede
