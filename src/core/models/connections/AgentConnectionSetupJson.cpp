#include "core/models/connections/AgentConnectionSetupJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentConnectionSetup>::encode(const AgentConnectionSetup& value) {
    Json out = Json::object();
    write(out, "mcp_url", value.mcpURL);
    write(out, "server_name", value.serverName);
    write(out, "project_name", value.projectName);
    write(out, "clients", value.clients);
    write(out, "install_links", value.installLinks);
    return out;
}

AgentConnectionSetup Codec<AgentConnectionSetup>::decode(const Json& json) {
    expectObject(json);
    AgentConnectionSetup value;
    value.mcpURL = readRequired<std::string>(json, "mcp_url");
    value.serverName = readRequired<std::string>(json, "server_name");
    value.projectName = readRequired<std::string>(json, "project_name");
    value.clients = readRequired<std::map<std::string, std::vector<std::string>>>(json, "clients");
    value.installLinks = readOr<std::map<std::string, std::string>>(json, "install_links", {});
    return value;
}

}  // namespace dovede::json
