#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "core/json/Iso8601.hpp"
#include "devserver/ApiReply.hpp"
#include "devserver/RouteFields.hpp"
#include "devserver/WorkspaceArea.hpp"
#include "devserver/WorkspaceAreaContext.hpp"
#include "devserver/WorkspaceRouteAreas.hpp"

namespace dovede::devserver {
namespace {

using Json = nlohmann::json;
using httplib::Request;
using httplib::Response;
using ApiReply::answer;
using ApiReply::fail;
using ApiReply::timestamp;

// A workspace's momentum views, as far as this server computes them.
class MomentumEndpoints : public WorkspaceArea {
public:
    using WorkspaceArea::WorkspaceArea;

    // The server computes no momentum: its answer for a project is the empty one, with
    // every view reported as computed over nothing.
    void momentum(const StoredUser& user, const Request& request, Response& response) {
        auto granted = shared.access(request.matches[1], user, response);
        if (!granted) return;
        auto projectID = recordID(request.get_param_value("project_id"));
        std::optional<StoredProject> found;
        for (auto& candidate : db.projects(granted->workspace.id)) {
            if (projectID && candidate.id == *projectID) found = candidate;
        }
        if (!found) return fail(response, 404, "Project not found.", "PROJECT_NOT_FOUND");
        std::string asOf = timestamp(shared.now());
        if (request.has_param("as_of")) {
            auto parsed = iso8601::parseInternetDateTime(request.get_param_value("as_of"), false);
            if (!parsed) return fail(response, 422, "as_of must be a date and time.", "COMMAND_INVALID");
            asOf = iso8601::format(*parsed);
        }
        Json privacy = Json::object();
        for (const char* view : {"self_or_task_view", "team_pressure_view", "team_summary_view"}) {
            privacy[view] = {{"status_code", 200},
                             {"requested_count", 0},
                             {"suppressed_count", 0},
                             {"suppressed", false},
                             {"reasons", Json::array()}};
        }
        answer(response, {{"workspace_id", granted->workspace.id},
                          {"project_id", found->id},
                          {"as_of", asOf},
                          {"tasks_blocking_you", Json::array()},
                          {"tasks_youre_blocking", Json::array()},
                          {"team_members", Json::array()},
                          {"privacy", privacy}});
    }
};

}  // namespace

void installMomentumEndpoints(httplib::Server& server, WorkspaceAreaContext& shared) {
    const auto area = std::make_shared<MomentumEndpoints>(shared);
    const auto on = [&](auto handler) { return shared.authenticated(area, handler); };
    server.Get(workspacePattern + "/world-model/momentum", on(&MomentumEndpoints::momentum));
}

}  // namespace dovede::devserver
