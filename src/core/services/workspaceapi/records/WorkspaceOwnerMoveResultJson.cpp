/*
 * Reads the reply to an owner move from JSON into its record, by way of a key table.
 */
#include "core/services/workspaceapi/records/WorkspaceOwnerMoveResultJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Each key fills the member at the same position in members.
constexpr auto workspaceOwnerMoveResultFields =
    fieldsOf<WorkspaceOwnerMoveResult>("workspace_id", "owner_team_id", "attachments_deleted");
}  // namespace

WorkspaceOwnerMoveResult Codec<WorkspaceOwnerMoveResult>::decode(const Json& json) {
    return decodeFields<WorkspaceOwnerMoveResult>(json, workspaceOwnerMoveResultFields);
}

}  // namespace dovede::json
