#pragma once

#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// When the agents' reports of a project were last read from the server.
struct AgentReportsSync {
    ProjectID projectID;
    Instant at;
    friend bool operator==(const AgentReportsSync&, const AgentReportsSync&) = default;
};

}  // namespace dovede
