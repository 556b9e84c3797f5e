/*
 * Reads the invitation listing from JSON: the field table finds the array, and the included
 * invitation codec serves its elements.
 */
#include "core/models/teams/YondelCompanyInvitationListJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/teams/YondelCompanyInvitationJson.hpp"

namespace dovede::json {

namespace {
// One key for the one entry of the members tuple.
constexpr auto yondelCompanyInvitationListFields = fieldsOf<YondelCompanyInvitationList>("invitations");
}  // namespace

YondelCompanyInvitationList Codec<YondelCompanyInvitationList>::decode(const Json& json) {
    return decodeFields<YondelCompanyInvitationList>(json, yondelCompanyInvitationListFields);
}

}  // namespace dovede::json
