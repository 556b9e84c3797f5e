/*
 * Turns a team role update into its JSON request body through a compile-time field table.
 */
#include "core/services/workspaceapi/records/SharedTeamRoleUpdateRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Keys pair with the record's members by position, not by name.
constexpr auto sharedTeamRoleUpdateRequestFields = fieldsOf<SharedTeamRoleUpdateRequest>("role");
}  // namespace

Json Codec<SharedTeamRoleUpdateRequest>::encode(const SharedTeamRoleUpdateRequest& value) {
    return encodeFields(value, sharedTeamRoleUpdateRequestFields);
}

}  // namespace dovede::json
