/*
 * Reads the acceptance reply from JSON through a field table.
 */
#include "core/models/teams/YondelCompanyAcceptanceResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Position ties each key to the struct's members tuple: "company_id" fills companyID and
// "replayed" fills replayed.
constexpr auto yondelCompanyAcceptanceResponseFields =
    fieldsOf<YondelCompanyAcceptanceResponse>("company_id", "replayed");
}  // namespace

YondelCompanyAcceptanceResponse Codec<YondelCompanyAcceptanceResponse>::decode(const Json& json) {
    return decodeFields<YondelCompanyAcceptanceResponse>(json, yondelCompanyAcceptanceResponseFields);
}

}  // namespace dovede::json
