/*
 * Reads and writes an AgentConsentCallback as a JSON object through one shared field table.
 */
#include "core/models/connections/AgentConsentCallbackJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys stand in the order of `AgentConsentCallback::members`; keep both in step when a member
// is added.
constexpr auto agentConsentCallbackFields = fieldsOf<AgentConsentCallback>("redirect_to", "expires_at");
}  // namespace

Json Codec<AgentConsentCallback>::encode(const AgentConsentCallback& value) {
    return encodeFields(value, agentConsentCallbackFields);
}

AgentConsentCallback Codec<AgentConsentCallback>::decode(const Json& json) {
    return decodeFields<AgentConsentCallback>(json, agentConsentCallbackFields);
}

}  // namespace dovede::json
