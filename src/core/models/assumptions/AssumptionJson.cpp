/*
 * Writes and reads assumptions through one label table, shared by the encoder and both decoders.
 */
#include "core/models/assumptions/AssumptionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentMentionJson.hpp"
#include "core/models/assumptions/AssumptionStateJson.hpp"

namespace dovede::json {

namespace {
// Labels follow the order of Assumption::members; a member added there needs its label at the same
// position here.
constexpr auto assumptionFields = fieldsOf<Assumption>(
    "id",
    "title",
    "description",
    "createdBy",
    "createdAt",
    "linkedWorkItemIDs",
    "linkedMeetingID",
    "affectedPersonIDs",
    "expiresAt",
    "state",
    "mentions");
}  // namespace

Json Codec<Assumption>::encode(const Assumption& value) { return encodeFields(value, assumptionFields); }

Assumption Codec<Assumption>::decode(const Json& json) { return decodeFields<Assumption>(json, assumptionFields); }

// Reads from a TapeValue by the same labels as from Json.
Assumption Codec<Assumption>::decode(const TapeValue& json) { return decodeFields<Assumption>(json, assumptionFields); }

}  // namespace dovede::json
