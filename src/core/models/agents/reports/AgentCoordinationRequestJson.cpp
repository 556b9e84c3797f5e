#include "core/models/agents/reports/AgentCoordinationRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto agentCoordinationRequestFields = std::tuple{
    field("id", &AgentCoordinationRequest::id),
    field("sourceSessionID", &AgentCoordinationRequest::sourceSessionID),
    field("targetTaskID", &AgentCoordinationRequest::targetTaskID),
    field("targetSessionID", &AgentCoordinationRequest::targetSessionID),
    field("prompt", &AgentCoordinationRequest::prompt),
    field("blockerID", &AgentCoordinationRequest::blockerID),
    field("status", &AgentCoordinationRequest::status),
    field("createdAt", &AgentCoordinationRequest::createdAt),
    field("updatedAt", &AgentCoordinationRequest::updatedAt),
    field("receivedAt", &AgentCoordinationRequest::receivedAt),
    field("repliedAt", &AgentCoordinationRequest::repliedAt),
    field("revision", &AgentCoordinationRequest::revision),
    field("answer", &AgentCoordinationRequest::answer),
    field("outputIDs", &AgentCoordinationRequest::outputIDs),
};
}  // namespace

Json Codec<AgentCoordinationRequest>::encode(const AgentCoordinationRequest& value) { return encodeFields(value, agentCoordinationRequestFields); }

AgentCoordinationRequest Codec<AgentCoordinationRequest>::decode(const Json& json) { return decodeFields<AgentCoordinationRequest>(json, agentCoordinationRequestFields); }

AgentCoordinationRequest Codec<AgentCoordinationRequest>::decode(const TapeValue& json) { return decodeFields<AgentCoordinationRequest>(json, agentCoordinationRequestFields); }

}  // namespace dovede::json
