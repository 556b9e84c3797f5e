/*
 * Converts an AgentWaitingOn to and from JSON through one field table shared by the encoder and
 * both decoders.
 */
#include "core/models/agents/reports/AgentWaitingOnJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// In the order of AgentWaitingOn::members; both are optional strings, so swapped names would
// compile and turn notes into task ids.
constexpr auto agentWaitingOnFields = fieldsOf<AgentWaitingOn>("taskID", "note");
}  // namespace

Json Codec<AgentWaitingOn>::encode(const AgentWaitingOn& value) { return encodeFields(value, agentWaitingOnFields); }

AgentWaitingOn Codec<AgentWaitingOn>::decode(const Json& json) {
    return decodeFields<AgentWaitingOn>(json, agentWaitingOnFields);
}

AgentWaitingOn Codec<AgentWaitingOn>::decode(const TapeValue& json) {
    return decodeFields<AgentWaitingOn>(json, agentWaitingOnFields);
}

}  // namespace dovede::json
