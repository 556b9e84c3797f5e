/*
 * Writes the team creation body as JSON, with the name first and the client's creation id second.
 */
#include "core/services/workspaceapi/records/SharedTeamCreateRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedTeamCreateRequestFields = fieldsOf<SharedTeamCreateRequest>("name", "client_creation_id");
}  // namespace

Json Codec<SharedTeamCreateRequest>::encode(const SharedTeamCreateRequest& value) {
    return encodeFields(value, sharedTeamCreateRequestFields);
}

}  // namespace dovede::json
