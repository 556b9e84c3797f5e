/*
 * Converts an AgentOutput to and from JSON through one field table, which both decoders and the
 * encoder share.
 */
#include "core/models/agents/reports/AgentOutputJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentOutputLocatorJson.hpp"

namespace dovede::json {

namespace {
// Names pair by position with AgentOutput::members; the first three are all strings, so a swapped
// pair would still compile.
constexpr auto agentOutputFields = fieldsOf<AgentOutput>("id", "title", "kind", "locator");
}  // namespace

Json Codec<AgentOutput>::encode(const AgentOutput& value) { return encodeFields(value, agentOutputFields); }

AgentOutput Codec<AgentOutput>::decode(const Json& json) { return decodeFields<AgentOutput>(json, agentOutputFields); }

AgentOutput Codec<AgentOutput>::decode(const TapeValue& json) {
    return decodeFields<AgentOutput>(json, agentOutputFields);
}

}  // namespace dovede::json
