/*
 * Writes and reads a board column as JSON through one shared field table, so both directions use
 * the same names.
 */
#include "core/models/board/BoardColumnProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/board/WorkItemCardProjectionJson.hpp"
#include "core/models/board/WorkLaneJson.hpp"

namespace dovede::json {

namespace {
// The names stand in the order of the struct's `members` tuple; keep the two in step.
constexpr auto boardColumnProjectionFields =
    fieldsOf<BoardColumnProjection>("id", "title", "activeItems", "blockedItems");
}  // namespace

Json Codec<BoardColumnProjection>::encode(const BoardColumnProjection& value) {
    return encodeFields(value, boardColumnProjectionFields);
}

BoardColumnProjection Codec<BoardColumnProjection>::decode(const Json& json) {
    return decodeFields<BoardColumnProjection>(json, boardColumnProjectionFields);
}

}  // namespace dovede::json
