/*
 * Reads the reply to an append from JSON, with the envelope codec handling the entries of the
 * event list.
 */
#include "core/services/workspaceapi/records/SharedCommandAppendResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"

namespace dovede::json {

namespace {
// Follows the order of `members`, so "latest_sequence" fills the second one.
constexpr auto sharedCommandAppendResponseFields = fieldsOf<SharedCommandAppendResponse>("events", "latest_sequence");
}  // namespace

SharedCommandAppendResponse Codec<SharedCommandAppendResponse>::decode(const Json& json) {
    return decodeFields<SharedCommandAppendResponse>(json, sharedCommandAppendResponseFields);
}

}  // namespace dovede::json
