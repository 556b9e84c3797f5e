/*
 * Writes a viewer projection as JSON and reads it back, with one field table serving both
 * directions.
 */
#include "core/models/workspace/ViewerProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

namespace {
// The names follow the order of ViewerProjection::members; reordering one list means reordering
// the other.
constexpr auto viewerProjectionFields =
    fieldsOf<ViewerProjection>("personID", "person", "resolution", "isAccountGrounded");
}  // namespace

Json Codec<ViewerProjection>::encode(const ViewerProjection& value) {
    return encodeFields(value, viewerProjectionFields);
}

ViewerProjection Codec<ViewerProjection>::decode(const Json& json) {
    return decodeFields<ViewerProjection>(json, viewerProjectionFields);
}

}  // namespace dovede::json
