#include "core/models/AgentMentionJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {
namespace {

std::optional<std::string> lenientText(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace

Json Codec<AgentMention>::encode(const AgentMention& value) {
    Json out = Json::object();
    writeIfPresent(out, "taskID", value.taskID);
    writeIfPresent(out, "agentID", value.agentID);
    return out;
}

AgentMention Codec<AgentMention>::decode(const Json& json) {
    if (!json.is_object()) return AgentMention{};
    return AgentMention{lenientText(json, "taskID"), lenientText(json, "agentID")};
}

}  // namespace dovede::json
