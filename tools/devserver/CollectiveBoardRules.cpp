#include "devserver/CollectiveBoardRules.hpp"

#include <string>
#include <vector>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/responsibility/TaskMoveResponsibilityDecision.hpp"
#include "core/models/responsibility/TaskOwnership.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/projections/board/BoardDeletePolicy.hpp"
#include "core/reducers/TaskMoveResponsibilityPolicy.hpp"
#include "core/projections/access/WorkspaceAccessContext.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"

namespace dovede::devserver::CollectiveBoardRules {
namespace {

namespace access = WorkspaceAccessPolicy;
using Decision = TaskMoveResponsibilityDecision;

constexpr ProjectBoardMode collective = ProjectBoardMode::collective;

AppendRefusal ruleRefusal(int status, const char* code, std::string message) {
    return AppendRefusal{status, code, std::move(message), std::nullopt};
}

// A move or creation refused for who holds the task, in the code each refusal has.
std::optional<AppendRefusal> moveRefusal(Decision decision) {
    const auto message = refusalMessage(decision);
    if (!message) return std::nullopt;
    switch (decision) {
        case Decision::claimRequired: return ruleRefusal(409, "TASK_CLAIM_REQUIRED", std::string(*message));
        case Decision::assignedToAnother:
            return ruleRefusal(409, "TASK_MOVE_REQUIRES_CLAIMANT", std::string(*message));
        case Decision::ownerRequired: return ruleRefusal(403, "TASK_OWNER_REQUIRED", std::string(*message));
        // The server always knows the actor; a task without a counted responsibility is
        // unknown to the board, which the reducer refuses in its own words.
        default: return std::nullopt;
    }
}

// The move policy as the app asks it: the owner it is given is the actor unless the
// collective ownership rules name someone else.
Decision moveDecision(const WorkspaceAccessContext& context, const WorkItemStatusMove& move, const UUID& actor) {
    const auto responsibility = access::countedResponsibility(context, move.itemID);
    const auto membership = access::activeProjectMembership(context);
    const std::optional<UUID> projectOwner = membership ? membership->ownerUserID : std::nullopt;
    std::optional<UUID> owner = actor;
    if (const auto basis = access::ownershipBasis(context);
        basis && basis->mayEdit(move.itemID, actor) == std::optional<bool>(false)) {
        owner = TaskOwnership::owner(basis->state, move.itemID, collective, basis->membership);
    }
    return TaskMoveResponsibilityPolicy::decision(collective, move.currentStatus, move.targetStatus, responsibility,
                                                  actor, owner, projectOwner);
}

std::optional<AssumptionID> decidedAssumption(const WorkspaceCommand& command) {
    if (const auto* resolve = command.getIf<WorkspaceCommand::ResolveAssumption>()) return resolve->assumptionID;
    if (const auto* expire = command.getIf<WorkspaceCommand::ExpireAssumption>()) return expire->assumptionID;
    return std::nullopt;
}

}  // namespace

std::optional<AppendRefusal> refusal(const WorkspaceCommand& command, const WorkspaceSnapshot& snapshot,
                                     const TaskResponsibilityState& responsibility, const SharedWorkspace& workspace,
                                     const UUID& serverProjectID, const UUID& actorUserID) {
    // The rules read the server's board as the actor's app would hold it: this project
    // bound to the workspace, the actor signed in with their own role.
    const ProjectID projectID{serverProjectID.lowercaseString()};
    const std::vector<WorkspaceProject> projects;
    const std::optional<AuthSession> session = AuthSession{AuthUser{actorUserID, {}, {}, {}}, {}};
    const std::optional<std::string> email;
    const std::string locale = "en_US";
    const auto role = workspace.ownerUserID == actorUserID ? SharedWorkspaceRole::owner : SharedWorkspaceRole::member;
    const std::vector<SharedWorkspaceProjectBinding> bindings{SharedWorkspaceProjectBinding(
        projectID, workspace.id, serverProjectID, workspace.name, {}, role, 0, collective)};
    const std::vector<SharedWorkspace> workspaces{workspace};
    const WorkspaceAccessContext context{snapshot, projects, projectID, session, email, locale, bindings, workspaces,
                                         responsibility};

    if (const auto assumption = decidedAssumption(command);
        assumption && !access::mayDecideAssumption(context, *assumption)) {
        return ruleRefusal(403, "ASSUMPTION_DECISION_FORBIDDEN", std::string(access::assumptionDecisionExplanation));
    }
    if (auto sentence = access::ownerOnlyRefusal(context, command)) {
        return ruleRefusal(403, "TASK_OWNER_REQUIRED", std::move(*sentence));
    }
    if (const auto* deletion = command.getIf<WorkspaceCommand::DeleteCompletedWorkItem>()) {
        if (!BoardDeletePolicy::canDeleteCompletedTask(access::isContextOnlyWorkItem(context, deletion->itemID),
                                                       bindings.front(),
                                                       access::countedResponsibility(context, deletion->itemID),
                                                       actorUserID)) {
            return ruleRefusal(403, "COMPLETED_DELETE_FORBIDDEN",
                               "Only the person holding this completed task can delete it.");
        }
    }
    // A creating command is judged as a creation only, never as a move.
    if (const auto status = command.createdStatus()) {
        return moveRefusal(TaskMoveResponsibilityPolicy::decisionCreatingInto(*status, collective, actorUserID));
    }
    if (const auto move = command.statusMove(snapshot)) return moveRefusal(moveDecision(context, *move, actorUserID));
    return std::nullopt;
}

}  // namespace dovede::devserver::CollectiveBoardRules
