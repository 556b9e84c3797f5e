/*
 * Writes an AgentExecutor as JSON and reads it back from either parsed form, using one key table
 * for all three functions.
 */
#include "core/models/agents/reports/AgentExecutorJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys follow the order of AgentExecutor::members, so change both together.
constexpr auto agentExecutorFields = fieldsOf<AgentExecutor>("id", "label", "provider");
}  // namespace

Json Codec<AgentExecutor>::encode(const AgentExecutor& value) { return encodeFields(value, agentExecutorFields); }

AgentExecutor Codec<AgentExecutor>::decode(const Json& json) {
    return decodeFields<AgentExecutor>(json, agentExecutorFields);
}

AgentExecutor Codec<AgentExecutor>::decode(const TapeValue& json) {
    return decodeFields<AgentExecutor>(json, agentExecutorFields);
}

}  // namespace dovede::json
