/*
 * Maps an AgentEnablement to and from JSON, with one table serving both directions.
 */
#include "core/models/connections/AgentEnablementJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Same order as `AgentEnablement::members`; the key "reason" belongs to the member `reasonCode`.
constexpr auto agentEnablementFields = fieldsOf<AgentEnablement>("enabled", "eligible", "reason");
}  // namespace

Json Codec<AgentEnablement>::encode(const AgentEnablement& value) { return encodeFields(value, agentEnablementFields); }

AgentEnablement Codec<AgentEnablement>::decode(const Json& json) {
    return decodeFields<AgentEnablement>(json, agentEnablementFields);
}

}  // namespace dovede::json
