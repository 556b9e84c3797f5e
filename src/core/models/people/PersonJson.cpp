/*
 * Writes a person as JSON and reads one from either of two parsed forms, Json or TapeValue.
 */
#include "core/models/people/PersonJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto personFields = fieldsOf<Person>("id", "name", "role", "email");
}  // namespace

Json Codec<Person>::encode(const Person& value) { return encodeFields(value, personFields); }

Person Codec<Person>::decode(const Json& json) { return decodeFields<Person>(json, personFields); }

// Uses the same key table as the Json overload, so both look for the same keys.
Person Codec<Person>::decode(const TapeValue& json) { return decodeFields<Person>(json, personFields); }

}  // namespace dovede::json
