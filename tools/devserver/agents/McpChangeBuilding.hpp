#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <variant>

#include "core/models/agents/reports/AgentExecutor.hpp"
#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "devserver/agents/McpArgumentRules.hpp"
#include "devserver/agents/McpTool.hpp"

namespace dovede::devserver {

// The change a reporting tool records, built from the call's arguments by the tool's
// record fields: each field read from its argument with the field's own codec, or stamped
// by the server. The arguments have met the tool's check; a value that still does not read
// as its field (a rule of the record beyond the schema) is a misfit naming the argument.
namespace McpChangeBuilding {

std::variant<AgentTaskChange, McpArgumentMisfit> change(const McpTool& tool, const nlohmann::json& arguments,
                                                        const AgentExecutor& reporter);

}  // namespace McpChangeBuilding

}  // namespace dovede::devserver
