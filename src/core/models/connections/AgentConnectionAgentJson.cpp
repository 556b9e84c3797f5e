/*
 * Converts a connection's agent to and from JSON, with both directions driven by one field table
 * so that they can't drift apart.
 */
#include "core/models/connections/AgentConnectionAgentJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Keys pair with `members` by position: "agent_id" goes with `agentID`.
constexpr auto agentConnectionAgentFields = fieldsOf<AgentConnectionAgent>("agent_id", "label", "provider");
}  // namespace

Json Codec<AgentConnectionAgent>::encode(const AgentConnectionAgent& value) {
    return encodeFields(value, agentConnectionAgentFields);
}

AgentConnectionAgent Codec<AgentConnectionAgent>::decode(const Json& json) {
    return decodeFields<AgentConnectionAgent>(json, agentConnectionAgentFields);
}

}  // namespace dovede::json
