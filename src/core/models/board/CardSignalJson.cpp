/*
 * Writes and reads a card signal as JSON through one shared field table.
 */
#include "core/models/board/CardSignalJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The names stand in the order of CardSignal's `members` tuple.
constexpr auto cardSignalFields = fieldsOf<CardSignal>("kind", "icon", "tone", "detail", "label");
}  // namespace

Json Codec<CardSignal>::encode(const CardSignal& value) { return encodeFields(value, cardSignalFields); }

CardSignal Codec<CardSignal>::decode(const Json& json) { return decodeFields<CardSignal>(json, cardSignalFields); }

}  // namespace dovede::json
