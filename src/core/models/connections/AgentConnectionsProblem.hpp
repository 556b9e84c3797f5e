#pragma once

#include <optional>
#include <string>

#include "core/models/connections/AgentReportingOff.hpp"

namespace dovede {

// Why a project's MCP setup could not be read: the sentence the connect sheet shows and,
// when the server refused because agent reporting is off, the reason.
struct AgentConnectionsProblem {
    std::string message;
    std::optional<AgentReportingOff> reportingOff;

    friend bool operator==(const AgentConnectionsProblem&, const AgentConnectionsProblem&) = default;
};

}  // namespace dovede
