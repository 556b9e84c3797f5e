/*
 * Turns the JSON answer for a project's momentum into a `DovedeMomentumFacadeResponse`. The
 * decoder requires an object at the root, then fills the value key by key, leaving the nested
 * rows, summary and privacy entries to the codecs of their own types.
 */
#include "core/services/DovedeMomentumFacadeResponseJson.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/services/DovedeMomentumTaskRowJson.hpp"
#include "core/services/DovedeMomentumTeamMemberRowJson.hpp"
#include "core/services/DovedeMomentumTeamSummaryJson.hpp"
#include "core/services/DovedeMomentumPrivacyStatusJson.hpp"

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
    // The one key read as optional: an answer without a team summary is not refused for that.
    value.teamSummary = readOptional<DovedeMomentumTeamSummary>(json, "team_summary");
    // Keyed by plain strings, so the set of privacy names is not fixed here.
    value.privacy = readRequired<std::map<std::string, DovedeMomentumPrivacyStatus>>(json, "privacy");
    return value;
}

}  // namespace dovede::json
