#include "core/services/workspaceapi/records/WorkspaceCreateRequestJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"

namespace dovede::json {

Json Codec<WorkspaceCreateRequest>::encode(const WorkspaceCreateRequest& value) {
    Json out = Json::object();
    write(out, "name", value.name);
    write(out, "board_mode", value.boardMode);
    write(out, "client_creation_id", value.clientCreationID);
    writeIfPresent(out, "owner_team_id", value.ownerTeamID);
    return out;
}

}  // namespace dovede::json
