#include "core/models/connections/AgentConnectionsResponseJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/connections/AgentConnectionJson.hpp"

namespace dovede::json {

Json Codec<AgentConnectionsResponse>::encode(const AgentConnectionsResponse& value) {
    Json out = Json::object();
    write(out, "connections", value.connections);
    return out;
}

AgentConnectionsResponse Codec<AgentConnectionsResponse>::decode(const Json& json) {
    expectObject(json);
    AgentConnectionsResponse value;
    value.connections = readRequired<std::vector<AgentConnection>>(json, "connections");
    return value;
}

}  // namespace dovede::json
