/*
 * Encodes and decodes the blocker detail through a single field table, so both directions use the
 * same keys.
 */
#include "core/models/blockers/BlockerDetailProjectionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/blockers/BlockerWhoJson.hpp"
#include "core/models/people/PersonReferenceProjectionJson.hpp"

namespace dovede::json {

namespace {
// Listed in the order of `BlockerDetailProjection::members`; a new member needs its key at the
// same position.
constexpr auto blockerDetailProjectionFields = fieldsOf<BlockerDetailProjection>(
    "kind",
    "kindTitle",
    "reason",
    "owner",
    "who",
    "what",
    "reasonIsCustom");
}  // namespace

Json Codec<BlockerDetailProjection>::encode(const BlockerDetailProjection& value) { return encodeFields(value, blockerDetailProjectionFields); }

BlockerDetailProjection Codec<BlockerDetailProjection>::decode(const Json& json) { return decodeFields<BlockerDetailProjection>(json, blockerDetailProjectionFields); }

}  // namespace dovede::json
