/*
 * Decodes the whole momentum answer from one table of keys; the included codecs serve the nested
 * rows, summary and privacy status.
 */
#include "core/services/momentum/DovedeMomentumFacadeResponseJson.hpp"

#include <tuple>

#include "core/json/FieldTable.hpp"
#include "core/services/momentum/DovedeMomentumPrivacyStatusJson.hpp"
#include "core/services/momentum/DovedeMomentumTaskRowJson.hpp"
#include "core/services/momentum/DovedeMomentumTeamMemberRowJson.hpp"
#include "core/services/momentum/DovedeMomentumTeamSummaryJson.hpp"

namespace dovede::json {

namespace {
// Only keys stand here, with no member named beside them, so their order matters: keep it in step
// with the struct.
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

DovedeMomentumFacadeResponse Codec<DovedeMomentumFacadeResponse>::decode(const Json& json) {
    return decodeFields<DovedeMomentumFacadeResponse>(json, dovedeMomentumFacadeResponseFields);
}

}  // namespace dovede::json
