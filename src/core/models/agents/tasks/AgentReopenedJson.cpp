/*
 * Maps a reopening to a JSON object and back, with one field table serving both directions.
 */
#include "core/models/agents/tasks/AgentReopenedJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys stand in the order of AgentReopened::members.
constexpr auto agentReopenedFields = fieldsOf<AgentReopened>("at", "reason");
}  // namespace

Json Codec<AgentReopened>::encode(const AgentReopened& value) { return encodeFields(value, agentReopenedFields); }

AgentReopened Codec<AgentReopened>::decode(const Json& json) {
    return decodeFields<AgentReopened>(json, agentReopenedFields);
}

}  // namespace dovede::json
