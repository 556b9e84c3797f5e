/*
 * Converts the acknowledgement to and from JSON, as an object with one key.
 */
#include "core/models/auth/MessageResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Shared by encode and decode, so a change of the key affects both directions.
constexpr auto messageResponseFields = fieldsOf<MessageResponse>("message");
}  // namespace

Json Codec<MessageResponse>::encode(const MessageResponse& value) { return encodeFields(value, messageResponseFields); }

MessageResponse Codec<MessageResponse>::decode(const Json& json) {
    return decodeFields<MessageResponse>(json, messageResponseFields);
}

}  // namespace dovede::json
