/*
 * Writes the invitation body as a JSON object with the single key "email", leaving the address
 * text as the request holds it.
 */
#include "core/services/workspaceapi/records/SharedInviteCreateRequestJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto sharedInviteCreateRequestFields = fieldsOf<SharedInviteCreateRequest>("email");
}  // namespace

Json Codec<SharedInviteCreateRequest>::encode(const SharedInviteCreateRequest& value) {
    return encodeFields(value, sharedInviteCreateRequestFields);
}

}  // namespace dovede::json
