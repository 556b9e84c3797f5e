/*
 * Turns a privacy status into JSON and back, with one key table serving both directions.
 */
#include "core/models/momentum/server/DovedeMomentumPrivacyStatusJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The order must follow the members tuple. The first three fields are all integers, so swapped
// keys would still compile and silently trade their values.
constexpr auto dovedeMomentumPrivacyStatusFields = fieldsOf<DovedeMomentumPrivacyStatus>(
    "status_code",
    "requested_count",
    "suppressed_count",
    "suppressed",
    "reasons");
}  // namespace

Json Codec<DovedeMomentumPrivacyStatus>::encode(const DovedeMomentumPrivacyStatus& value) { return encodeFields(value, dovedeMomentumPrivacyStatusFields); }

DovedeMomentumPrivacyStatus Codec<DovedeMomentumPrivacyStatus>::decode(const Json& json) {
    return decodeFields<DovedeMomentumPrivacyStatus>(json, dovedeMomentumPrivacyStatusFields);
}

}  // namespace dovede::json
