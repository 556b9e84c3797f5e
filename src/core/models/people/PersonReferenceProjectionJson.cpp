/*
 * Turns a person reference into JSON and back through one table of camelCase keys. Decoding takes
 * displayName as stored and does not apply the fallback to the identifier that
 * PersonReferenceProjection::of makes.
 */
#include "core/models/people/PersonReferenceProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto personReferenceProjectionFields = fieldsOf<PersonReferenceProjection>("id", "displayName");
}  // namespace

Json Codec<PersonReferenceProjection>::encode(const PersonReferenceProjection& value) {
    return encodeFields(value, personReferenceProjectionFields);
}

PersonReferenceProjection Codec<PersonReferenceProjection>::decode(const Json& json) {
    return decodeFields<PersonReferenceProjection>(json, personReferenceProjectionFields);
}

}  // namespace dovede::json
