#include "core/models/AgentReopenNoteJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentReopenNote>::encode(const AgentReopenNote& value) {
    if (!value.text) return nullptr;
    return *value.text;
}

AgentReopenNote Codec<AgentReopenNote>::decode(const Json& json) {
    if (!json.is_string()) return AgentReopenNote{};
    return AgentReopenNote{AgentReopenNote::meaningful(json.get_ref<const std::string&>())};
}

}  // namespace dovede::json
