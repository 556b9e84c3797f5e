#include "core/services/workspaceapi/records/SharedTeamPolicyUpdateRequestJson.hpp"

#include "core/json/JsonCoding.hpp"

namespace dovede::json {

Json Codec<SharedTeamPolicyUpdateRequest>::encode(const SharedTeamPolicyUpdateRequest& value) {
    Json out = Json::object();
    write(out, "project_creation_policy", value.projectCreationPolicy);
    return out;
}

}  // namespace dovede::json
