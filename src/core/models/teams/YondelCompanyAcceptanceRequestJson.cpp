/*
 * Writes the acceptance request as a JSON object with the single key "request_id", through a field
 * table.
 */
#include "core/models/teams/YondelCompanyAcceptanceRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Pairs with the one entry of the struct's members tuple.
constexpr auto yondelCompanyAcceptanceRequestFields = fieldsOf<YondelCompanyAcceptanceRequest>("request_id");
}  // namespace

Json Codec<YondelCompanyAcceptanceRequest>::encode(const YondelCompanyAcceptanceRequest& value) {
    return encodeFields(value, yondelCompanyAcceptanceRequestFields);
}

}  // namespace dovede::json
