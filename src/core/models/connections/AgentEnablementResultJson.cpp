/*
 * Maps the answer to turning reporting on to and from JSON, using the same table approach as the
 * other flat records.
 */
#include "core/models/connections/AgentEnablementResultJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// One key for the one entry in `AgentEnablementResult::members`; a new member needs its key here.
constexpr auto agentEnablementResultFields = fieldsOf<AgentEnablementResult>("event_contract_version");
}  // namespace

Json Codec<AgentEnablementResult>::encode(const AgentEnablementResult& value) {
    return encodeFields(value, agentEnablementResultFields);
}

AgentEnablementResult Codec<AgentEnablementResult>::decode(const Json& json) {
    return decodeFields<AgentEnablementResult>(json, agentEnablementResultFields);
}

}  // namespace dovede::json
