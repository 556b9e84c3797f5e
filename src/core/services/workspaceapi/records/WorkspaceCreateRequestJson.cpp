/*
 * Produces the JSON body for creating a workspace by running the record through a key table.
 */
#include "core/services/workspaceapi/records/WorkspaceCreateRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The four keys must stay in the order of members, since position alone links them.
constexpr auto workspaceCreateRequestFields =
    fieldsOf<WorkspaceCreateRequest>("name", "board_mode", "client_creation_id", "owner_team_id");
}  // namespace

Json Codec<WorkspaceCreateRequest>::encode(const WorkspaceCreateRequest& value) {
    return encodeFields(value, workspaceCreateRequestFields);
}

}  // namespace dovede::json
