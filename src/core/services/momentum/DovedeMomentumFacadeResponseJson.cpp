#include "core/services/momentum/DovedeMomentumFacadeResponseJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/services/momentum/DovedeMomentumTaskRowJson.hpp"
#include "core/services/momentum/DovedeMomentumTeamMemberRowJson.hpp"
#include "core/services/momentum/DovedeMomentumTeamSummaryJson.hpp"
#include "core/services/momentum/DovedeMomentumPrivacyStatusJson.hpp"

namespace dovede::json {

DovedeMomentumFacadeResponse Codec<DovedeMomentumFacadeResponse>::decode(const Json& json) {
    expectObject(json);
    DovedeMomentumFacadeResponse value;
    value.workspaceID = readRequired<std::string>(json, "workspace_id");
    value.projectID = readRequired<std::string>(json, "project_id");
    value.asOf = readRequired<Instant>(json, "as_of");
    value.tasksBlockingYou = readRequired<std::vector<DovedeMomentumTaskRow>>(json, "tasks_blocking_you");
    value.tasksYoureBlocking = readRequired<std::vector<DovedeMomentumTaskRow>>(json, "tasks_youre_blocking");
    value.teamMembers = readRequired<std::vector<DovedeMomentumTeamMemberRow>>(json, "team_members");
    value.teamSummary = readOptional<DovedeMomentumTeamSummary>(json, "team_summary");
    value.privacy = readRequired<std::map<std::string, DovedeMomentumPrivacyStatus>>(json, "privacy");
    return value;
}

}  // namespace dovede::json
