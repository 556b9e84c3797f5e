/*
 * Maps the whole momentum reply to JSON and back through one table of snake_case keys that both
 * directions share, so a renamed key changes in encode and decode together. The codecs of the two
 * row types, the team summary and the privacy status are included for the nested values.
 */
#include "core/models/momentum/server/DovedeMomentumFacadeResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/models/momentum/server/DovedeMomentumPrivacyStatusJson.hpp"
#include "core/models/momentum/server/DovedeMomentumTaskRowJson.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamMemberRowJson.hpp"
#include "core/models/momentum/server/DovedeMomentumTeamSummaryJson.hpp"

namespace dovede::json {

namespace {
// Keys pair by position with the type's members tuple: "tasks_blocking_you" is fourth here because
// tasksBlockingYou is fourth there.
constexpr auto dovedeMomentumFacadeResponseFields = fieldsOf<DovedeMomentumFacadeResponse>(
    "workspace_id",
    "project_id",
    "as_of",
    "tasks_blocking_you",
    "tasks_youre_blocking",
    "team_members",
    "team_summary",
    "privacy");
}  // namespace

Json Codec<DovedeMomentumFacadeResponse>::encode(const DovedeMomentumFacadeResponse& value) { return encodeFields(value, dovedeMomentumFacadeResponseFields); }

DovedeMomentumFacadeResponse Codec<DovedeMomentumFacadeResponse>::decode(const Json& json) {
    return decodeFields<DovedeMomentumFacadeResponse>(json, dovedeMomentumFacadeResponseFields);
}

}  // namespace dovede::json
