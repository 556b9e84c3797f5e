/*
 * Reads and writes the export state as JSON through one table of field names, shared by both
 * decoders.
 */
#include "core/models/worldmodel/WorldModelExportStateJson.hpp"

#include "core/json/FieldTable.hpp"

namespace dovede::json {

namespace {
// The names stand in the order of `WorldModelExportState::members`; a member added or moved there
// needs the same change here.
constexpr auto stateFields = fieldsOf<WorldModelExportState>(
    "isEnabled", "lastSuccessfullyExportedSourceEventID", "lastAttemptedSourceEventID", "pendingRetrySourceEventIDs",
    "lastAttemptedAt", "lastSucceededAt", "lastError");
}  // namespace

Json Codec<WorldModelExportState>::encode(const WorldModelExportState& value) { return encodeFields(value, stateFields); }
WorldModelExportState Codec<WorldModelExportState>::decode(const Json& json) {
    return decodeFields<WorldModelExportState>(json, stateFields);
}
WorldModelExportState Codec<WorldModelExportState>::decode(const TapeValue& json) {
    return decodeFields<WorldModelExportState>(json, stateFields);
}

}  // namespace dovede::json
