#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/connections/AgentConnection.hpp"
#include "core/models/connections/AgentReportingControl.hpp"
#include "core/models/connections/AgentReportingRow.hpp"
#include "core/models/connections/AgentReportingState.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede::AgentReportingRowFactory {

// The row of a project from its reporting state (none: not read yet) and the store's
// connections of the open project.
AgentReportingRow make(const std::optional<AgentReportingState>& state, const UUID& projectID,
                       const std::vector<AgentConnection>& connections, bool isOpenProject);
// Which apps are live on the project: "No app connected yet.", "Codex is connected.",
// "Claude, ChatGPT and another app are connected.".
std::string connectedLine(const UUID& projectID, const std::vector<AgentConnection>& connections);
AgentReportingControl control(const AgentReportingRow& row, std::string_view projectName, bool isTurningOn,
                              bool isSignedIn);

}  // namespace dovede::AgentReportingRowFactory
