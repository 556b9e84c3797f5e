/*
 * Converts one connection record to and from JSON through a single field table. The agent and
 * status headers are included so that those nested members use their own codecs.
 */
#include "core/models/connections/AgentConnectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/connections/AgentConnectionAgentJson.hpp"
#include "core/models/connections/AgentConnectionStatusJson.hpp"

namespace dovede::json {

namespace {
// Sixteen keys for sixteen `members`, matched by position. Swapping two of the same type, such as
// "workspace_id" and "project_id", would still compile.
constexpr auto agentConnectionFields = fieldsOf<AgentConnection>(
    "connection_id", lenientKeyOr("client_kind", AgentConnectionClientKind::other), "label", "agent", "workspace_id",
    "project_id", "project_name", keyOrEmpty("scopes"), "status", "created_at", "verified_at", "last_used_at",
    "refresh_expires_at", "revoked_at", "revoked_reason", keyOrEmpty("mcp_url"));
}  // namespace

Json Codec<AgentConnection>::encode(const AgentConnection& value) { return encodeFields(value, agentConnectionFields); }

AgentConnection Codec<AgentConnection>::decode(const Json& json) {
    return decodeFields<AgentConnection>(json, agentConnectionFields);
}

}  // namespace dovede::json
