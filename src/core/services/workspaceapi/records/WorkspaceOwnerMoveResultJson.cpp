#include "core/services/workspaceapi/records/WorkspaceOwnerMoveResultJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

WorkspaceOwnerMoveResult Codec<WorkspaceOwnerMoveResult>::decode(const Json& json) {
    expectObject(json);
    WorkspaceOwnerMoveResult value;
    value.workspaceID = readRequired<UUID>(json, "workspace_id");
    value.ownerTeamID = readOptional<UUID>(json, "owner_team_id");
    value.attachmentsDeleted = readRequired<std::int64_t>(json, "attachments_deleted");
    return value;
}

}  // namespace dovede::json
