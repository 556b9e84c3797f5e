/*
 * Writes the JSON body of a workspace owner move from a table of keys.
 */
#include "core/services/workspaceapi/records/SharedWorkspaceOwnerUpdateRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Keys follow the order of members; nullableKey keeps an empty ownerTeamID in the body as null.
constexpr auto sharedWorkspaceOwnerUpdateRequestFields = fieldsOf<SharedWorkspaceOwnerUpdateRequest>(
    nullableKey("owner_team_id"), "confirm_attachment_deletion");
}  // namespace

Json Codec<SharedWorkspaceOwnerUpdateRequest>::encode(const SharedWorkspaceOwnerUpdateRequest& value) {
    return encodeFields(value, sharedWorkspaceOwnerUpdateRequestFields);
}

}  // namespace dovede::json
