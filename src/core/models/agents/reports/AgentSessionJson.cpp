/*
 * Converts an AgentSession to and from JSON through one field table; the session's rules are not
 * run here but in AgentSession::validated.
 */
#include "core/models/agents/reports/AgentSessionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// In the order of AgentSession::members, where "namespace" stands for `namespace_`. These keys
// differ from the snake-case ones that the identity size counts.
constexpr auto agentSessionFields = fieldsOf<AgentSession>(
    "id",
    "ownerID",
    "namespace",
    "conversationID",
    "subagentID",
    "subagentName",
    "chatTitle",
    "environment",
    "reportedAt");
}  // namespace

Json Codec<AgentSession>::encode(const AgentSession& value) { return encodeFields(value, agentSessionFields); }

AgentSession Codec<AgentSession>::decode(const Json& json) { return decodeFields<AgentSession>(json, agentSessionFields); }

AgentSession Codec<AgentSession>::decode(const TapeValue& json) { return decodeFields<AgentSession>(json, agentSessionFields); }

}  // namespace dovede::json
