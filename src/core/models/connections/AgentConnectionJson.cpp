#include "core/models/connections/AgentConnectionJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/connections/AgentConnectionAgentJson.hpp"
#include "core/models/connections/AgentConnectionStatusJson.hpp"

namespace dovede::json {

Json Codec<AgentConnection>::encode(const AgentConnection& value) {
    Json out = Json::object();
    write(out, "connection_id", value.id);
    write(out, "client_kind", value.clientKind);
    write(out, "label", value.label);
    writeIfPresent(out, "agent", value.agent);
    write(out, "workspace_id", value.workspaceID);
    write(out, "project_id", value.projectID);
    writeIfPresent(out, "project_name", value.projectName);
    write(out, "scopes", value.scopes);
    write(out, "status", value.status);
    write(out, "created_at", value.createdAt);
    writeIfPresent(out, "verified_at", value.verifiedAt);
    writeIfPresent(out, "last_used_at", value.lastUsedAt);
    writeIfPresent(out, "refresh_expires_at", value.refreshExpiresAt);
    writeIfPresent(out, "revoked_at", value.revokedAt);
    writeIfPresent(out, "revoked_reason", value.revokedReason);
    write(out, "mcp_url", value.mcpURL);
    return out;
}

AgentConnection Codec<AgentConnection>::decode(const Json& json) {
    expectObject(json);
    AgentConnection value;
    value.id = readRequired<UUID>(json, "connection_id");
    value.clientKind = readLenient<AgentConnectionClientKind>(json, "client_kind").value_or(AgentConnectionClientKind::other);
    value.label = readRequired<std::string>(json, "label");
    value.agent = readOptional<AgentConnectionAgent>(json, "agent");
    value.workspaceID = readRequired<UUID>(json, "workspace_id");
    value.projectID = readRequired<UUID>(json, "project_id");
    value.projectName = readOptional<std::string>(json, "project_name");
    value.scopes = readOr<std::vector<std::string>>(json, "scopes", {});
    value.status = readRequired<AgentConnectionStatus>(json, "status");
    value.createdAt = readRequired<Instant>(json, "created_at");
    value.verifiedAt = readOptional<Instant>(json, "verified_at");
    value.lastUsedAt = readOptional<Instant>(json, "last_used_at");
    value.refreshExpiresAt = readOptional<Instant>(json, "refresh_expires_at");
    value.revokedAt = readOptional<Instant>(json, "revoked_at");
    value.revokedReason = readOptional<std::string>(json, "revoked_reason");
    value.mcpURL = readOr<std::string>(json, "mcp_url", "");
    return value;
}

}  // namespace dovede::json
