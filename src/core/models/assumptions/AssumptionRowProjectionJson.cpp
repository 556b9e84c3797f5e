/*
 * Reads and writes a row through one shared field table, so both directions use the same keys.
 */
#include "core/models/assumptions/AssumptionRowProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

namespace {
// The names pair by position with the entries of the type's members tuple, so both must change
// together.
constexpr auto assumptionRowProjectionFields =
    fieldsOf<AssumptionRowProjection>("id", "title", "person", "state", "effect");
}  // namespace

Json Codec<AssumptionRowProjection>::encode(const AssumptionRowProjection& value) {
    return encodeFields(value, assumptionRowProjectionFields);
}

AssumptionRowProjection Codec<AssumptionRowProjection>::decode(const Json& json) {
    return decodeFields<AssumptionRowProjection>(json, assumptionRowProjectionFields);
}

}  // namespace dovede::json
