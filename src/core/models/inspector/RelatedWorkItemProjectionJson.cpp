/*
 * Reads and writes a related-task row through one field table, so both directions use the same
 * keys.
 */
#include "core/models/inspector/RelatedWorkItemProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// Keep the names in the order of the type's `members` tuple; "id" and "title" come first.
constexpr auto relatedWorkItemProjectionFields =
    fieldsOf<RelatedWorkItemProjection>("id", "title", "summary", "isUnresolved");
}  // namespace

Json Codec<RelatedWorkItemProjection>::encode(const RelatedWorkItemProjection& value) {
    return encodeFields(value, relatedWorkItemProjectionFields);
}

RelatedWorkItemProjection Codec<RelatedWorkItemProjection>::decode(const Json& json) {
    return decodeFields<RelatedWorkItemProjection>(json, relatedWorkItemProjectionFields);
}

}  // namespace dovede::json
