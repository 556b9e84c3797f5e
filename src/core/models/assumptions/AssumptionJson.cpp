#include "core/models/assumptions/AssumptionJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/agents/reports/AgentMentionJson.hpp"
#include "core/models/assumptions/AssumptionStateJson.hpp"

namespace dovede::json {

namespace {
constexpr auto assumptionFields = std::tuple{
    field("id", &Assumption::id),
    field("title", &Assumption::title),
    field("description", &Assumption::description),
    field("createdBy", &Assumption::createdBy),
    field("createdAt", &Assumption::createdAt),
    field("linkedWorkItemIDs", &Assumption::linkedWorkItemIDs),
    field("linkedMeetingID", &Assumption::linkedMeetingID),
    field("affectedPersonIDs", &Assumption::affectedPersonIDs),
    field("expiresAt", &Assumption::expiresAt),
    field("state", &Assumption::state),
    field("mentions", &Assumption::mentions),
};
}  // namespace

Json Codec<Assumption>::encode(const Assumption& value) { return encodeFields(value, assumptionFields); }

Assumption Codec<Assumption>::decode(const Json& json) { return decodeFields<Assumption>(json, assumptionFields); }

Assumption Codec<Assumption>::decode(const TapeValue& json) { return decodeFields<Assumption>(json, assumptionFields); }

}  // namespace dovede::json
