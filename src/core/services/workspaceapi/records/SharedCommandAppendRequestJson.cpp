#include "core/services/workspaceapi/records/SharedCommandAppendRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/commands/WorkspaceCommandJson.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedCommandAppendRequestFields =
    fieldsOf<SharedCommandAppendRequest>("base_sequence", "command", "producer_contract");
}  // namespace

Json Codec<SharedCommandAppendRequest>::encode(const SharedCommandAppendRequest& value) {
    return encodeFields(value, sharedCommandAppendRequestFields);
}

}  // namespace dovede::json
