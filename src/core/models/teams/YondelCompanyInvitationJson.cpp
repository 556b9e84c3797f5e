/*
 * Reads a company invitation from JSON through a field table.
 */
#include "core/models/teams/YondelCompanyInvitationJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The six keys follow the order of YondelCompanyInvitation::members; swapping "expires_at" and
// "created_at" would still compile, since both are Instants.
constexpr auto yondelCompanyInvitationFields =
    fieldsOf<YondelCompanyInvitation>("id", "company_id", "company_name", "invited_email", "expires_at", "created_at");
}  // namespace

YondelCompanyInvitation Codec<YondelCompanyInvitation>::decode(const Json& json) {
    return decodeFields<YondelCompanyInvitation>(json, yondelCompanyInvitationFields);
}

}  // namespace dovede::json
