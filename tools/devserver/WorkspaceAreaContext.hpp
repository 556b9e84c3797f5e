#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "devserver/AccountDatabase.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/StoredMember.hpp"
#include "devserver/StoredProject.hpp"
#include "devserver/StoredTeam.hpp"
#include "devserver/StoredWorkspace.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "devserver/WorkspaceRoutes.hpp"

namespace dovede::devserver {

// What every area of the workspace API shares: the server around it, and the records,
// access checks and workspace creation more than one area needs.
class WorkspaceAreaContext {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    using UserHandler = std::function<void(const StoredUser&, const httplib::Request&, httplib::Response&)>;

    explicit WorkspaceAreaContext(WorkspaceRoutesContext chosen);

    WorkspaceRoutesContext context;
    WorkspaceDatabase& db;

    std::int64_t now() const { return context.now(); }
    // This server's address as the request reached it: by "localhost" or by 127.0.0.1.
    std::string baseURLFor(const httplib::Request& request) const;
    // The handler behind a bearer-token check: it runs only for a signed-in account.
    Handler authenticated(UserHandler handler);
    // The same for a handler of an area's endpoints, which live as long as the routes.
    template <typename Area>
    Handler authenticated(const std::shared_ptr<Area>& area,
                          void (Area::*handler)(const StoredUser&, const httplib::Request&, httplib::Response&)) {
        return authenticated([area, handler](const StoredUser& user, const httplib::Request& request,
                                             httplib::Response& response) { ((*area).*handler)(user, request, response); });
    }

    // Records as the client reads them.
    nlohmann::json memberJSON(const StoredMember& member);
    nlohmann::json projectJSON(const StoredProject& project);
    nlohmann::json workspaceJSON(const StoredWorkspace& workspace, const std::string& viewerID);
    void answerWorkspace(httplib::Response& response, const std::string& workspaceID, const std::string& viewerID);

    struct Access {
        StoredWorkspace workspace;
        StoredMember member;
        bool throughTeam = false;
        bool owns() const { return workspace.ownerUserID == member.userID; }
    };

    // The workspace named by the path, when the user is a member of it. Anyone else gets
    // the answer a missing workspace gets, so the route tells nothing about it.
    std::optional<Access> access(const std::string& workspaceText, const StoredUser& user,
                                 httplib::Response& response, bool allowDeleted = false);
    std::optional<Access> ownerAccess(const std::string& workspaceText, const StoredUser& user,
                                      httplib::Response& response, bool allowDeleted = false);
    std::optional<StoredProject> project(const Access& granted, const std::string& projectText,
                                         httplib::Response& response);

    struct ProjectAccess {
        Access granted;
        StoredProject project;
    };
    enum class Reach { member, owner };
    // The guard in front of every project's route: the workspace as `access` (or
    // `ownerAccess`) grants it, then its project; nothing with the refusal set otherwise.
    std::optional<ProjectAccess> projectAccess(const std::string& workspaceText, const std::string& projectText,
                                               const StoredUser& user, httplib::Response& response,
                                               Reach reach = Reach::member);
    // The same guard for the appends, the server's most frequent request: a grant is
    // remembered for as long as nothing but event writes has changed the database (any
    // change of a workspace, member, team or project forgets them all), so an append costs
    // no read; its project's `updatedAt` may be behind.
    std::optional<ProjectAccess> rememberedProjectAccess(const std::string& workspaceText,
                                                         const std::string& projectText, const StoredUser& user,
                                                         httplib::Response& response);
    void notify(const std::string& userID, const std::string& workspaceID, const std::optional<std::string>& projectID,
                const std::string& actorUserID, const std::string& type, const nlohmann::json& payload);

    struct NewWorkspace {
        StoredWorkspace workspace;
        StoredMember owner;
        StoredProject project;
        std::vector<std::string> envelopes;
    };

    // The rows of a new workspace owned by the user, with one project holding `events`
    // (already checked).
    NewWorkspace newWorkspace(const StoredUser& user, const std::string& name, const std::string& boardMode,
                              const std::string& clientProjectID, const std::string& projectName,
                              const std::vector<WorkspaceEvent>& events);
    // A new project's first events are made into envelopes and stored in parts of this many.
    static constexpr std::size_t eventsPerPart = 1024;
    // The workspace with its project holding the events (already checked), given in parts:
    // each part is let go once its envelopes are made, and all are made before the store
    // begins; the store writes them a piece at a time in short transactions, and readers
    // see the whole project or none of it (`WorkspaceTables::createWorkspaceInParts`).
    std::optional<std::string> createWorkspace(const StoredUser& user, const std::string& name,
                                               const std::string& boardMode, const std::string& clientProjectID,
                                               const std::string& projectName,
                                               const std::optional<std::string>& clientCreationID,
                                               std::vector<std::vector<WorkspaceEvent>> eventParts);

    // The account leaving the workspace, with the workspace's projects, whose claims on
    // them end with the membership.
    Departure departure(const std::string& workspaceID, const std::string& userID);

    bool activeTeam(const std::string& teamID);
    // The workspace's own members, then the owning team's members who reach it only
    // through the team.
    std::vector<StoredMember> members(const StoredWorkspace& workspace);
    // The workspace's owner and members with their persons, as a collective board's rules
    // count them.
    SharedWorkspace roster(const StoredWorkspace& workspace);
    // The account as a member of the workspace through its owning team, if it is one.
    std::optional<StoredMember> teamReachedMember(const StoredWorkspace& workspace, const std::string& userID);

    struct TeamAccess {
        StoredTeam team;
        StoredMember member;
    };

    // The team named by the path, when the user belongs to it (and owns it, if asked).
    std::optional<TeamAccess> teamAccess(const std::string& teamText, const StoredUser& user,
                                         httplib::Response& response, bool ownerOnly);
    // The team a new project is put under, when the user may create projects in it.
    std::optional<std::string> creatingTeam(const StoredUser& user, const nlohmann::json& teamText,
                                            httplib::Response& response);

private:
    struct RememberedGrants;
    std::shared_ptr<RememberedGrants> remembered_;
};

}  // namespace dovede::devserver
