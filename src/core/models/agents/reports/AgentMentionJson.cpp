#include "core/models/agents/reports/AgentMentionJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: an odd mention reads as an empty one, and a member that is not text as absent, never failing
namespace dovede::json {
namespace {

template <JsonValue V>
std::optional<std::string> lenientText(const V& object, const char* key) {
    const auto it = value::member(object, key);
    if (!it || !value::isString(*it)) return std::nullopt;
    return std::string(value::text(*it));
}

}  // namespace

Json Codec<AgentMention>::encode(const AgentMention& value) {
    Json out = Json::object();
    writeIfPresent(out, "taskID", value.taskID);
    writeIfPresent(out, "agentID", value.agentID);
    return out;
}

namespace {
template <JsonValue V>
AgentMention decodeAgentMentionValue(const V& json) {
    if (!value::isObject(json)) return AgentMention{};
    return AgentMention{lenientText(json, "taskID"), lenientText(json, "agentID")};
}
}  // namespace

AgentMention Codec<AgentMention>::decode(const Json& json) { return decodeAgentMentionValue(json); }

AgentMention Codec<AgentMention>::decode(const TapeValue& json) { return decodeAgentMentionValue(json); }

}  // namespace dovede::json
