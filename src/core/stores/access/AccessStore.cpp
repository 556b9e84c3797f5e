/*
 * Answers who the viewer is, who holds a task, what may be edited and why a write is refused,
 * mostly by handing one context to the access rules. The constructor builds that context from the
 * port and the given fields, and the methods read it on every call and store no result. The shared
 * board refusals at the end do more: they combine several of the readers here and pass the facts
 * to the move policy. Throughout the refusals, text means the write is turned down with that
 * sentence, and an empty optional means this rule has no objection.
 */
#include "core/stores/access/AccessStore.hpp"

#include "core/models/responsibility/TaskOwnership.hpp"
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/reducers/TaskMoveResponsibilityPolicy.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"

namespace dovede {

namespace accessRules = WorkspaceAccessPolicy;

namespace {

// Turns a policy decision into text the caller owns, by copying the message into a new string. A
// decision that has no message becomes an empty optional, which callers take as not refused.
std::optional<std::string> responsibilitySentence(TaskMoveResponsibilityDecision decision) {
    auto message = refusalMessage(decision);
    if (!message) return std::nullopt;
    return std::string(*message);
}

}  // namespace

// The readers answer references to the store's own fields, which live as long as the
// store and this front: the context reads them as they are at each question.
AccessStore::AccessStore(const WorkspaceKernelPort& port, Fields fields)
    : port_(port),
      context_{.snapshot = port.snapshot(),
               .projects = fields.projects,
               .activeProjectID = port.activeProjectID(),
               .session = fields.session,
               .accountEmail = port.loadedAccountEmail(),
               .locale = port.projectionLocale(),
               .bindings = port.sharedProjectBindings(),
               .workspaces = port.sharedWorkspaces(),
               .responsibility = fields.responsibility,
               .separatesAgentTasks = fields.separatesAgentTasks} {}

std::uint64_t AccessStore::snapshotRevision() const { return port_.snapshotRevision(); }

// --- Viewer

std::optional<WorkspaceViewer::Resolved> AccessStore::viewer() const { return accessRules::viewer(context_); }
std::optional<PersonID> AccessStore::viewerPersonID() const { return accessRules::viewerPersonID(context_); }
std::optional<PersonID> AccessStore::attributableViewerID() const {
    return accessRules::attributableViewerID(context_);
}
std::optional<WorkspaceViewer::Resolved> AccessStore::accountGroundedViewer() const {
    return accessRules::accountGroundedViewer(context_);
}
std::vector<Person> AccessStore::teamPeople() const { return accessRules::teamPeople(context_); }

// --- The active shared workspace and membership

std::optional<SharedWorkspace> AccessStore::activeSharedWorkspace() const {
    return accessRules::activeSharedWorkspace(context_);
}
std::vector<SharedWorkspaceMember> AccessStore::activeSharedMembers() const {
    return accessRules::activeSharedMembers(context_);
}
std::optional<SharedWorkspaceMember> AccessStore::activeSharedMemberForCurrentAccount() const {
    return accessRules::activeSharedMemberForCurrentAccount(context_);
}
std::optional<ProjectMembership> AccessStore::activeProjectMembership() const {
    return accessRules::activeProjectMembership(context_);
}
std::optional<ProjectMembership> AccessStore::claimCountingMembership() const {
    return accessRules::claimCountingMembership(context_);
}
std::optional<AgentOwnershipBasis::Collective> AccessStore::ownershipBasis() const {
    return accessRules::ownershipBasis(context_);
}

// --- Counted responsibility, owners, creators and names

std::optional<CountedResponsibility> AccessStore::countedResponsibility(const WorkItemID& itemID) const {
    return accessRules::countedResponsibility(context_, itemID);
}
std::unordered_map<WorkItemID, CountedResponsibility> AccessStore::countedSharedResponsibilities() const {
    return accessRules::countedSharedResponsibilities(context_);
}
std::optional<UUID> AccessStore::sharedTaskOwner(const WorkItemID& itemID) const {
    return accessRules::sharedTaskOwner(context_, itemID);
}
std::optional<UUID> AccessStore::sharedTaskCreator(const WorkItemID& itemID) const {
    return accessRules::sharedTaskCreator(context_, itemID);
}
std::unordered_map<WorkItemID, UUID> AccessStore::collectiveCreators() const {
    return accessRules::collectiveCreators(context_);
}
std::optional<std::string> AccessStore::sharedMemberName(const UUID& userID) const {
    return accessRules::sharedMemberName(context_, userID);
}
std::unordered_map<WorkItemID, std::string> AccessStore::blockerOwnerNames() const {
    return accessRules::blockerOwnerNames(context_);
}
std::unordered_map<PersonID, std::string> AccessStore::toldApartPersonNames() const {
    // A local project has no members: no one to tell apart, and no name worth comparing.
    const auto members = activeSharedMembers();
    if (members.empty()) return {};
    // The names are worked out again on each call from the snapshot's people and the roster
    // together, so a caller naming many people should take the map once and look names up in it.
    return PersonNamePresentation::Names(context_.snapshot.people, members).toldApartTexts();
}

// --- Edit permission

std::optional<bool> AccessStore::editPermission(const WorkItemID& itemID) const {
    return accessRules::editPermission(context_, itemID);
}
// The permission has three answers: true, false and empty for not known. Here empty counts as
// allowed, so only a definite false blocks the edit. A caller that must tell unknown from allowed
// has to ask editPermission instead.
bool AccessStore::mayEditWorkItem(const WorkItemID& itemID) const { return editPermission(itemID).value_or(true); }
std::unordered_map<WorkItemID, bool> AccessStore::collectiveEditPermissions() const {
    return accessRules::collectiveEditPermissions(context_);
}

// --- Context-only and tracked tasks

std::unordered_set<WorkItemID> AccessStore::contextOnlyWorkItemIDs() const {
    return accessRules::contextOnlyWorkItemIDs(context_);
}
bool AccessStore::isContextOnlyWorkItem(const WorkItemID& itemID) const {
    return accessRules::isContextOnlyWorkItem(context_, itemID);
}
std::unordered_set<WorkItemID> AccessStore::trackedContextWorkItemIDs() const {
    return accessRules::trackedContextWorkItemIDs(context_);
}
// Builds the whole set of tracked tasks to answer for one, so a loop over many tasks should fetch
// the set once.
bool AccessStore::isContextWorkItemTracked(const WorkItemID& itemID) const {
    return trackedContextWorkItemIDs().contains(itemID);
}
bool AccessStore::canTrackContextWorkItem(const WorkItemID& itemID) const {
    return accessRules::canTrackContextWorkItem(context_, itemID);
}

// --- Refusals

std::optional<std::string> AccessStore::ownerOnlyRefusal(const WorkspaceCommand& command) const {
    return accessRules::ownerOnlyRefusal(context_, command);
}
std::optional<std::string> AccessStore::enrolledOwnerRefusal(const WorkspaceCommand& command) const {
    return accessRules::enrolledOwnerRefusal(context_, command);
}
std::optional<std::string> AccessStore::claimRefusal(const WorkItemID& itemID) const {
    return accessRules::claimRefusal(context_, itemID);
}
bool AccessStore::mayDecideAssumption(const AssumptionID& assumptionID) const {
    return accessRules::mayDecideAssumption(context_, assumptionID);
}
bool AccessStore::isHumanSelectable(const WorkItemID& itemID) const {
    return accessRules::isHumanSelectable(context_, itemID);
}

// --- Shared board refusals

std::optional<std::string> AccessStore::sharedCreateRefusal(WorkStatus creatingInto) const {
    const auto binding = accessRules::activeSharedProjectBinding(context_);
    // The missing binding has to be tested first, because the mode is read through it.
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    // A creation is judged by the user making it, so with no session there is nobody to judge and
    // nothing is refused here. The move check below differs: it goes on with an empty actor.
    if (!context_.session) return std::nullopt;
    return responsibilitySentence(TaskMoveResponsibilityPolicy::decisionCreatingInto(
        creatingInto, ProjectBoardMode::collective, context_.session->user.id));
}

// Gathers the counted claims, the signed-in user, the task's owner and the project's owner, then
// leaves the verdict to the move policy. Facts that are not known are passed on as empty optionals
// and do not end the check early.
std::optional<std::string> AccessStore::sharedResponsibilityRefusal(const WorkItemID& itemID, WorkStatus from,
                                                                    WorkStatus to) const {
    const auto binding = accessRules::activeSharedProjectBinding(context_);
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;

    const auto responsibility = countedResponsibility(itemID);
    const std::optional<UUID> actor =
        context_.session ? std::optional<UUID>(context_.session->user.id) : std::nullopt;
    const auto membership = activeProjectMembership();
    const std::optional<UUID> projectOwner = membership ? membership->ownerUserID : std::nullopt;
    // The mover stands as the owner until the ownership basis says otherwise, so a task with no
    // basis or an unknown permission is judged as the mover's own. Without a session this starts
    // out empty.
    std::optional<UUID> owner = actor;
    // Only a definite false replaces the owner. If A moves a task and mayEdit answers false, the
    // owner is looked up and may be B; if it answers true or empty, the owner stays A. Testing the
    // optional for a value instead would mix up false and true.
    if (const auto basis = ownershipBasis(); basis && basis->mayEdit(itemID, actor) == std::optional<bool>(false)) {
        owner = TaskOwnership::owner(basis->state, itemID, ProjectBoardMode::collective, basis->membership);
    }
    // The actor, the owner and the project owner share one type, so swapping two of them still
    // compiles but changes the verdict; keep this order.
    return responsibilitySentence(TaskMoveResponsibilityPolicy::decision(ProjectBoardMode::collective, from, to,
                                                                         responsibility, actor, owner, projectOwner));
}

std::optional<std::string> AccessStore::sharedResponsibilityRefusal(const WorkspaceCommand& command) const {
    // A creating command is judged as a creation only, never as a move.
    if (const auto status = command.createdStatus()) return sharedCreateRefusal(*status);
    // The status being left comes from the current snapshot, so this must be asked before the
    // command is applied.
    if (const auto move = command.statusMove(context_.snapshot)) {
        return sharedResponsibilityRefusal(move->itemID, move->currentStatus, move->targetStatus);
    }
    return std::nullopt;
}

}  // namespace dovede
