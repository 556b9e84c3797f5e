#include "core/models/teams/YondelCompanyInvitationJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

YondelCompanyInvitation Codec<YondelCompanyInvitation>::decode(const Json& json) {
    expectObject(json);
    YondelCompanyInvitation value;
    value.id = readRequired<UUID>(json, "id");
    value.companyID = readRequired<UUID>(json, "company_id");
    value.companyName = readRequired<std::string>(json, "company_name");
    value.invitedEmail = readRequired<std::string>(json, "invited_email");
    value.expiresAt = readRequired<Instant>(json, "expires_at");
    value.createdAt = readRequired<Instant>(json, "created_at");
    return value;
}

}  // namespace dovede::json
