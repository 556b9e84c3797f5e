#pragma once

#include <string>

namespace dovede {

// The copy button under a connection's detail.
struct AgentConnectionCopyButton {
    std::string title;
    bool isEnabled = false;
    std::string help;
    // It copies the setup prompt instead of the MCP address.
    bool copiesPrompt = false;

    friend bool operator==(const AgentConnectionCopyButton&, const AgentConnectionCopyButton&) = default;
};

}  // namespace dovede
