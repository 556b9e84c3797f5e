#include "core/models/teams/YondelCompanyInvitationListJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/teams/YondelCompanyInvitationJson.hpp"

namespace dovede::json {

YondelCompanyInvitationList Codec<YondelCompanyInvitationList>::decode(const Json& json) {
    expectObject(json);
    YondelCompanyInvitationList value;
    value.invitations = readRequired<std::vector<YondelCompanyInvitation>>(json, "invitations");
    return value;
}

}  // namespace dovede::json
