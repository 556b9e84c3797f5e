#include "core/models/teams/YondelCompanyAcceptanceResponseJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

YondelCompanyAcceptanceResponse Codec<YondelCompanyAcceptanceResponse>::decode(const Json& json) {
    expectObject(json);
    YondelCompanyAcceptanceResponse value;
    value.companyID = readRequired<UUID>(json, "company_id");
    value.replayed = readRequired<bool>(json, "replayed");
    return value;
}

}  // namespace dovede::json
