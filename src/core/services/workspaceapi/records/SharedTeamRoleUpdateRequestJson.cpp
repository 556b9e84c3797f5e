#include "core/services/workspaceapi/records/SharedTeamRoleUpdateRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedTeamRoleUpdateRequest>::encode(const SharedTeamRoleUpdateRequest& value) {
    Json out = Json::object();
    write(out, "role", value.role);
    return out;
}

}  // namespace dovede::json
