/*
 * Encodes and decodes the editor draft through one shared field table.
 */
#include "core/models/blockers/BlockerAutosaveDraftJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The keys follow the order of `BlockerAutosaveDraft::members`, so both lists must change
// together.
constexpr auto blockerAutosaveDraftFields = fieldsOf<BlockerAutosaveDraft>("kind", "who", "what");
}  // namespace

Json Codec<BlockerAutosaveDraft>::encode(const BlockerAutosaveDraft& value) {
    return encodeFields(value, blockerAutosaveDraftFields);
}

BlockerAutosaveDraft Codec<BlockerAutosaveDraft>::decode(const Json& json) {
    return decodeFields<BlockerAutosaveDraft>(json, blockerAutosaveDraftFields);
}

}  // namespace dovede::json
