#include "core/models/AgentUnclaimedJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentUnclaimed>::encode(const AgentUnclaimed& value) {
    if (value.isMalformed) return false;
    Json out = Json::object();
    writeIfPresent(out, "how", value.how);
    return out;
}

AgentUnclaimed Codec<AgentUnclaimed>::decode(const Json& json) {
    if (!json.is_object()) return AgentUnclaimed{std::nullopt, true};
    auto it = json.find("how");
    if (it == json.end() || !it->is_string()) return AgentUnclaimed{};
    return AgentUnclaimed{it->get<std::string>(), false};
}

}  // namespace dovede::json
