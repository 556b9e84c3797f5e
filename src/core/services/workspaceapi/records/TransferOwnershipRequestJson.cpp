/*
 * Builds the JSON body that hands a workspace to another member, using a table of keys.
 */
#include "core/services/workspaceapi/records/TransferOwnershipRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Same order as members: the user identifier first, then the leave flag.
constexpr auto transferOwnershipRequestFields = fieldsOf<TransferOwnershipRequest>("new_owner_user_id", "leave");
}  // namespace

Json Codec<TransferOwnershipRequest>::encode(const TransferOwnershipRequest& value) {
    return encodeFields(value, transferOwnershipRequestFields);
}

}  // namespace dovede::json
