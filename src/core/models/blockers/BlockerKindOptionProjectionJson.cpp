/*
 * Encodes and decodes a blocker kind option through one field table, so both directions use the
 * same keys.
 */
#include "core/models/blockers/BlockerKindOptionProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys stand in the order of the type's members tuple; change the two together.
constexpr auto blockerKindOptionProjectionFields = fieldsOf<BlockerKindOptionProjection>("id", "title", "takesWhat");
}  // namespace

Json Codec<BlockerKindOptionProjection>::encode(const BlockerKindOptionProjection& value) {
    return encodeFields(value, blockerKindOptionProjectionFields);
}

BlockerKindOptionProjection Codec<BlockerKindOptionProjection>::decode(const Json& json) {
    return decodeFields<BlockerKindOptionProjection>(json, blockerKindOptionProjectionFields);
}

}  // namespace dovede::json
