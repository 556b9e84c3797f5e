/*
 * Converts the MCP setup to and from JSON through one field table shared by both directions.
 */
#include "core/models/connections/AgentConnectionSetupJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Only "install_links" has an empty fallback; with an empty map `installURL` offers no link for
// any kind.
constexpr auto agentConnectionSetupFields =
    fieldsOf<AgentConnectionSetup>("mcp_url", "server_name", "project_name", "clients", keyOrEmpty("install_links"));
}  // namespace

Json Codec<AgentConnectionSetup>::encode(const AgentConnectionSetup& value) {
    return encodeFields(value, agentConnectionSetupFields);
}

AgentConnectionSetup Codec<AgentConnectionSetup>::decode(const Json& json) {
    return decodeFields<AgentConnectionSetup>(json, agentConnectionSetupFields);
}

}  // namespace dovede::json
