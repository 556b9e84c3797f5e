#include "core/models/agents/reports/AgentSessionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto agentSessionFields = std::tuple{
    field("id", &AgentSession::id),
    field("ownerID", &AgentSession::ownerID),
    field("namespace", &AgentSession::namespace_),
    field("conversationID", &AgentSession::conversationID),
    field("subagentID", &AgentSession::subagentID),
    field("subagentName", &AgentSession::subagentName),
    field("chatTitle", &AgentSession::chatTitle),
    field("environment", &AgentSession::environment),
    field("reportedAt", &AgentSession::reportedAt),
};
}  // namespace

Json Codec<AgentSession>::encode(const AgentSession& value) { return encodeFields(value, agentSessionFields); }

AgentSession Codec<AgentSession>::decode(const Json& json) { return decodeFields<AgentSession>(json, agentSessionFields); }

AgentSession Codec<AgentSession>::decode(const TapeValue& json) { return decodeFields<AgentSession>(json, agentSessionFields); }

}  // namespace dovede::json
