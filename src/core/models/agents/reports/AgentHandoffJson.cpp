/*
 * Writes a task's AgentHandoff as one flat JSON record and reads it back with the same key table.
 */
#include "core/models/agents/reports/AgentHandoffJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The order is that of AgentHandoff::members: the six inherited report fields, then the two
// stamps.
constexpr auto agentHandoffFields = fieldsOf<AgentHandoff>(
    "branch",
    "headSHA",
    "worktree",
    "prURL",
    "nextSteps",
    "notes",
    "reportedAt",
    "attemptNumber");
}  // namespace

Json Codec<AgentHandoff>::encode(const AgentHandoff& value) { return encodeFields(value, agentHandoffFields); }

AgentHandoff Codec<AgentHandoff>::decode(const Json& json) { return decodeFields<AgentHandoff>(json, agentHandoffFields); }

}  // namespace dovede::json
