/*
 * Converts an AgentPlan to and from JSON through one field table, so writing and both ways of
 * reading use the same names.
 */
#include "core/models/agents/reports/AgentPlanJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentCheckpointJson.hpp"

namespace dovede::json {

namespace {
// In the order of AgentPlan::members; the elements of "checkpoints" have their own codec, included
// above.
constexpr auto agentPlanFields = fieldsOf<AgentPlan>("summary", "checkpoints", "coverage");
}  // namespace

Json Codec<AgentPlan>::encode(const AgentPlan& value) { return encodeFields(value, agentPlanFields); }

AgentPlan Codec<AgentPlan>::decode(const Json& json) { return decodeFields<AgentPlan>(json, agentPlanFields); }

AgentPlan Codec<AgentPlan>::decode(const TapeValue& json) { return decodeFields<AgentPlan>(json, agentPlanFields); }

}  // namespace dovede::json
