/*
 * Converts the server's connection list to and from JSON. The table names just the outer key; each
 * element goes through the connection codec included above.
 */
#include "core/models/connections/AgentConnectionsResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/connections/AgentConnectionJson.hpp"

namespace dovede::json {

namespace {
// A plain key, without the empty fallback that "scopes" has in a connection record.
constexpr auto agentConnectionsResponseFields = fieldsOf<AgentConnectionsResponse>("connections");
}  // namespace

Json Codec<AgentConnectionsResponse>::encode(const AgentConnectionsResponse& value) {
    return encodeFields(value, agentConnectionsResponseFields);
}

AgentConnectionsResponse Codec<AgentConnectionsResponse>::decode(const Json& json) {
    return decodeFields<AgentConnectionsResponse>(json, agentConnectionsResponseFields);
}

}  // namespace dovede::json
