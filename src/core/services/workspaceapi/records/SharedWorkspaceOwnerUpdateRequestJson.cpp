#include "core/services/workspaceapi/records/SharedWorkspaceOwnerUpdateRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedWorkspaceOwnerUpdateRequest>::encode(const SharedWorkspaceOwnerUpdateRequest& value) {
    Json out = Json::object();
    out["owner_team_id"] = value.ownerTeamID ? encodeValue(*value.ownerTeamID) : Json(nullptr);
    write(out, "confirm_attachment_deletion", value.confirmAttachmentDeletion);
    return out;
}

}  // namespace dovede::json
