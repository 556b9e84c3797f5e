#include "core/importing/csv/CSVColumnIDJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
constexpr auto cSVColumnIDFields = fieldsOf<CSVColumnID>("normalizedHeader", "occurrenceIndex", "sourceIndex");
}  // namespace

Json Codec<CSVColumnID>::encode(const CSVColumnID& value) { return encodeFields(value, cSVColumnIDFields); }

CSVColumnID Codec<CSVColumnID>::decode(const Json& json) { return decodeFields<CSVColumnID>(json, cSVColumnIDFields); }

}  // namespace dovede::json
