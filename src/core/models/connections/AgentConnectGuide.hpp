#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/models/connections/AgentConnectorRoute.hpp"

namespace dovede {

// How the endpoint reaches the application: a connector form the user fills in, or a
// terminal command (the sheet then also offers the setup prompt).
enum class AgentConnectHandoff : std::uint8_t { form, command };

// One numbered step of the connect guide, in Markdown, with the control beside it.
struct AgentConnectStep {
    // A button that copies `value`, titled `label`.
    struct Copy {
        std::string value;
        std::string label;
        friend bool operator==(const Copy&, const Copy&) = default;
    };
    // An add button ("Add to " and the kind's title) that follows the route.
    using Accessory = std::variant<std::monostate, AgentConnectorRoute, Copy>;

    std::string text;
    Accessory accessory;

    bool isAdd() const { return std::holds_alternative<AgentConnectorRoute>(accessory); }

    friend bool operator==(const AgentConnectStep&, const AgentConnectStep&) = default;
};

// The short guide the connect sheet shows for one kind of application.
struct AgentConnectGuide {
    AgentConnectHandoff handoff = AgentConnectHandoff::form;
    std::vector<AgentConnectStep> steps;
    std::optional<std::string> footnote;

    bool offersSetupPrompt() const { return handoff == AgentConnectHandoff::command; }

    friend bool operator==(const AgentConnectGuide&, const AgentConnectGuide&) = default;
};

}  // namespace dovede
