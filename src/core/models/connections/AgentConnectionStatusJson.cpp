#include "core/models/connections/AgentConnectionStatusJson.hpp"

#include "core/json/JsonCoding.hpp"

// hand-written: a scalar vocabulary whose unknown words read as unknown
namespace dovede::json {

Json Codec<AgentConnectionStatus>::encode(const AgentConnectionStatus& value) { return std::string(rawValue(value)); }

// Any text reads (a status added by a newer server is `unknown`); null or another type
// does not.
AgentConnectionStatus Codec<AgentConnectionStatus>::decode(const Json& json) {
    return fromRawValue<AgentConnectionStatus>(Codec<std::string>::decode(json)).value_or(AgentConnectionStatus::unknown);
}

}  // namespace dovede::json
