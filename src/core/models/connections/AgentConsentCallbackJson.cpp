#include "core/models/connections/AgentConsentCallbackJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<AgentConsentCallback>::encode(const AgentConsentCallback& value) {
    Json out = Json::object();
    write(out, "redirect_to", value.redirectTo);
    write(out, "expires_at", value.expiresAt);
    return out;
}

AgentConsentCallback Codec<AgentConsentCallback>::decode(const Json& json) {
    expectObject(json);
    AgentConsentCallback value;
    value.redirectTo = readRequired<std::string>(json, "redirect_to");
    value.expiresAt = readRequired<Instant>(json, "expires_at");
    return value;
}

}  // namespace dovede::json
