#pragma once

#include <cstdint>
#include <string>

#include "core/models/connections/AgentConnectionAction.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// What the Connections pane shows for the selected connection.
struct AgentConnectionDetail {
    // The colour of the status.
    enum class Tone : std::uint8_t { good, attention, quiet };

    std::string appTitle;
    std::string projectName;
    std::string status;
    Tone tone = Tone::quiet;
    std::string lastUsed;
    // When it was verified, or created when never verified.
    Instant connectedOn;
    // `connectedOn` as an abbreviated date in the user's locale and zone.
    std::string connected;
    std::string capabilities;
    AgentConnectionAction action = AgentConnectionAction::none;
    bool canDisconnect = false;

    friend bool operator==(const AgentConnectionDetail&, const AgentConnectionDetail&) = default;
};

}  // namespace dovede
