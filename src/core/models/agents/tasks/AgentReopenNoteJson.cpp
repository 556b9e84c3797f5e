/*
 * Writes a note as a bare JSON string or null, and reads both JSON representations through one
 * shared template.
 */
#include "core/models/agents/tasks/AgentReopenNoteJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a scalar: the note is its bare text, or null
namespace dovede::json {

Json Codec<AgentReopenNote>::encode(const AgentReopenNote& value) {
    if (!value.text) return nullptr;
    return *value.text;
}

namespace {
template <JsonValue V>
AgentReopenNote decodeAgentReopenNoteValue(const V& json) {
    if (!value::isString(json)) return AgentReopenNote{};
    // The optional goes in as it is, so "  " gives a note without text while " a " keeps its
    // spaces.
    return AgentReopenNote{AgentReopenNote::meaningful(value::text(json))};
}
}  // namespace

AgentReopenNote Codec<AgentReopenNote>::decode(const Json& json) { return decodeAgentReopenNoteValue(json); }

AgentReopenNote Codec<AgentReopenNote>::decode(const TapeValue& json) { return decodeAgentReopenNoteValue(json); }

}  // namespace dovede::json
