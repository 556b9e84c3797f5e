/*
 * Reads and writes a kind filter option through one field table shared by both directions.
 */
#include "core/models/headsup/HeadsUpKindOptionProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The names follow the order of the type's `members` tuple: "id" for the kind, then "title".
constexpr auto headsUpKindOptionProjectionFields = fieldsOf<HeadsUpKindOptionProjection>("id", "title");
}  // namespace

Json Codec<HeadsUpKindOptionProjection>::encode(const HeadsUpKindOptionProjection& value) {
    return encodeFields(value, headsUpKindOptionProjectionFields);
}

HeadsUpKindOptionProjection Codec<HeadsUpKindOptionProjection>::decode(const Json& json) {
    return decodeFields<HeadsUpKindOptionProjection>(json, headsUpKindOptionProjectionFields);
}

}  // namespace dovede::json
