/*
 * Writes a team's project creation policy as a JSON object with one key, so the body carries no
 * other team setting.
 */
#include "core/services/workspaceapi/records/SharedTeamPolicyUpdateRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedTeamPolicyUpdateRequestFields = fieldsOf<SharedTeamPolicyUpdateRequest>("project_creation_policy");
}  // namespace

Json Codec<SharedTeamPolicyUpdateRequest>::encode(const SharedTeamPolicyUpdateRequest& value) {
    return encodeFields(value, sharedTeamPolicyUpdateRequestFields);
}

}  // namespace dovede::json
