#include "core/services/momentum/DovedeMomentumPrivacyStatusJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

DovedeMomentumPrivacyStatus Codec<DovedeMomentumPrivacyStatus>::decode(const Json& json) {
    expectObject(json);
    DovedeMomentumPrivacyStatus value;
    value.statusCode = readRequired<std::int64_t>(json, "status_code");
    value.requestedCount = readRequired<std::int64_t>(json, "requested_count");
    value.suppressedCount = readRequired<std::int64_t>(json, "suppressed_count");
    value.suppressed = readRequired<bool>(json, "suppressed");
    value.reasons = readRequired<std::vector<std::string>>(json, "reasons");
    return value;
}

}  // namespace dovede::json
