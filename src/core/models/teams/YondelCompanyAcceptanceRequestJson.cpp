#include "core/models/teams/YondelCompanyAcceptanceRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<YondelCompanyAcceptanceRequest>::encode(const YondelCompanyAcceptanceRequest& value) {
    Json out = Json::object();
    write(out, "request_id", value.requestID);
    return out;
}

}  // namespace dovede::json
