/*
 * Writes an AgentCoordinationRequest as JSON and reads it back from either parsed form, with one
 * key table behind all three functions. The rules of validated() are not applied here, so a caller
 * that needs them must call it on the decoded request.
 */
#include "core/models/agents/reports/AgentCoordinationRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys stand in the order of AgentCoordinationRequest::members; keep the two lists in step
// when a field is added or moved.
constexpr auto agentCoordinationRequestFields = fieldsOf<AgentCoordinationRequest>(
    "id",
    "sourceSessionID",
    "targetTaskID",
    "targetSessionID",
    "prompt",
    "blockerID",
    "status",
    "createdAt",
    "updatedAt",
    "receivedAt",
    "repliedAt",
    "revision",
    "answer",
    "outputIDs");
}  // namespace

Json Codec<AgentCoordinationRequest>::encode(const AgentCoordinationRequest& value) { return encodeFields(value, agentCoordinationRequestFields); }

AgentCoordinationRequest Codec<AgentCoordinationRequest>::decode(const Json& json) { return decodeFields<AgentCoordinationRequest>(json, agentCoordinationRequestFields); }

AgentCoordinationRequest Codec<AgentCoordinationRequest>::decode(const TapeValue& json) { return decodeFields<AgentCoordinationRequest>(json, agentCoordinationRequestFields); }

}  // namespace dovede::json
