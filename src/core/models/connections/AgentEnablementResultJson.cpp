#include "core/models/connections/AgentEnablementResultJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentEnablementResult>::encode(const AgentEnablementResult& value) {
    Json out = Json::object();
    write(out, "event_contract_version", value.eventContractVersion);
    return out;
}

AgentEnablementResult Codec<AgentEnablementResult>::decode(const Json& json) {
    expectObject(json);
    AgentEnablementResult value;
    value.eventContractVersion = readRequired<std::int64_t>(json, "event_contract_version");
    return value;
}

}  // namespace dovede::json
