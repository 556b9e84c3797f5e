/*
 * Writes an AgentCheckpoint as JSON and reads it back through one key table, shared by encoding
 * and both decoders, so a key changed there changes for writing and reading alike.
 */
#include "core/models/agents/reports/AgentCheckpointJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto agentCheckpointFields = fieldsOf<AgentCheckpoint>("id", "title", "status");
}  // namespace

Json Codec<AgentCheckpoint>::encode(const AgentCheckpoint& value) { return encodeFields(value, agentCheckpointFields); }

AgentCheckpoint Codec<AgentCheckpoint>::decode(const Json& json) {
    return decodeFields<AgentCheckpoint>(json, agentCheckpointFields);
}

AgentCheckpoint Codec<AgentCheckpoint>::decode(const TapeValue& json) {
    return decodeFields<AgentCheckpoint>(json, agentCheckpointFields);
}

}  // namespace dovede::json
