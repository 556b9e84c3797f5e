/*
 * Decodes the privacy status through a key table instead of separate reads.
 */
#include "core/services/momentum/DovedeMomentumPrivacyStatusJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Keys are given without their members, so keep their order when changing the struct.
constexpr auto dovedeMomentumPrivacyStatusFields = fieldsOf<DovedeMomentumPrivacyStatus>(
    "status_code",
    "requested_count",
    "suppressed_count",
    "suppressed",
    "reasons");
}  // namespace

DovedeMomentumPrivacyStatus Codec<DovedeMomentumPrivacyStatus>::decode(const Json& json) {
    return decodeFields<DovedeMomentumPrivacyStatus>(json, dovedeMomentumPrivacyStatusFields);
}

}  // namespace dovede::json
