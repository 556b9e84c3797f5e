// The store's side of the access rules: each answer is the rule of WorkspaceAccessPolicy
// read over the store as it is now, and a refusal also shows its sentence in `lastError`.
#include "core/projections/WorkspaceAccessPolicy.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"

namespace dovede {

namespace {

namespace policy = WorkspaceAccessPolicy;

WorkspaceAccessContext contextOf(const WorkspaceStore& store) {
    return WorkspaceAccessContext{.snapshot = store.snapshot(),
                                  .projects = store.projects().list(),
                                  .activeProjectID = store.activeProjectID(),
                                  .session = store.loadedSession(),
                                  .accountEmail = store.loadedAccountEmail(),
                                  .locale = store.projectionLocale(),
                                  .bindings = store.sharedProjectBindings(),
                                  .workspaces = store.sharedWorkspaces(),
                                  .responsibility = store.sharedTaskResponsibilityState(),
                                  .separatesAgentTasks = store.separatesAgentTasks()};
}

}  // namespace

std::string WorkspaceStore::ownerOnlyExplanation(bool isAvailable) { return policy::ownerOnlyExplanation(isAvailable); }

// --- Viewer

std::optional<UUID> WorkspaceStore::activeAuthUserID() const { return policy::activeAuthUserID(contextOf(*this)); }
std::optional<WorkspaceViewer::Resolved> WorkspaceStore::viewer() const { return policy::viewer(contextOf(*this)); }
std::optional<PersonID> WorkspaceStore::viewerPersonID() const { return policy::viewerPersonID(contextOf(*this)); }
std::optional<PersonID> WorkspaceStore::attributableViewerID() const {
    return policy::attributableViewerID(contextOf(*this));
}
std::optional<WorkspaceViewer::Resolved> WorkspaceStore::accountGroundedViewer() const {
    return policy::accountGroundedViewer(contextOf(*this));
}
std::vector<Person> WorkspaceStore::teamPeople() const { return policy::teamPeople(contextOf(*this)); }

// --- Shared project facts

std::optional<SharedWorkspaceProjectBinding> WorkspaceStore::activeSharedProjectBinding() const {
    return policy::activeSharedProjectBinding(contextOf(*this));
}
std::optional<SharedWorkspaceProjectBinding> WorkspaceStore::sharedProjectBinding(const ProjectID& projectID) const {
    return policy::sharedProjectBinding(contextOf(*this), projectID);
}
bool WorkspaceStore::isActiveProjectShared() const { return activeSharedProjectBinding().has_value(); }
std::optional<SharedWorkspace> WorkspaceStore::activeSharedWorkspace() const {
    return policy::activeSharedWorkspace(contextOf(*this));
}
std::vector<SharedWorkspaceMember> WorkspaceStore::activeSharedMembers() const {
    return policy::activeSharedMembers(contextOf(*this));
}
std::optional<SharedWorkspaceMember> WorkspaceStore::activeSharedMemberForCurrentAccount() const {
    return policy::activeSharedMemberForCurrentAccount(contextOf(*this));
}
std::optional<ProjectMembership> WorkspaceStore::activeProjectMembership() const {
    return policy::activeProjectMembership(contextOf(*this));
}
std::optional<ProjectMembership> WorkspaceStore::claimCountingMembership() const {
    return policy::claimCountingMembership(contextOf(*this));
}
std::optional<AgentOwnershipBasis::Collective> WorkspaceStore::ownershipBasis() const {
    return policy::ownershipBasis(contextOf(*this));
}

// --- Counted responsibility, owners, creators and names

std::optional<CountedResponsibility> WorkspaceStore::countedResponsibility(const WorkItemID& itemID) const {
    return policy::countedResponsibility(contextOf(*this), itemID);
}
std::unordered_map<WorkItemID, CountedResponsibility> WorkspaceStore::countedSharedResponsibilities() const {
    return policy::countedSharedResponsibilities(contextOf(*this));
}
std::optional<UUID> WorkspaceStore::sharedTaskOwner(const WorkItemID& itemID) const {
    return policy::sharedTaskOwner(contextOf(*this), itemID);
}
std::optional<UUID> WorkspaceStore::sharedTaskCreator(const WorkItemID& itemID) const {
    return policy::sharedTaskCreator(contextOf(*this), itemID);
}
std::unordered_map<WorkItemID, UUID> WorkspaceStore::collectiveCreators() const {
    return policy::collectiveCreators(contextOf(*this));
}
std::optional<std::string> WorkspaceStore::sharedMemberName(const UUID& userID) const {
    return policy::sharedMemberName(contextOf(*this), userID);
}

// --- Edit permission

std::optional<bool> WorkspaceStore::editPermission(const WorkItemID& itemID) const {
    return policy::editPermission(contextOf(*this), itemID);
}
bool WorkspaceStore::mayEditWorkItem(const WorkItemID& itemID) const { return editPermission(itemID).value_or(true); }
std::unordered_map<WorkItemID, bool> WorkspaceStore::collectiveEditPermissions() const {
    return policy::collectiveEditPermissions(contextOf(*this));
}

// --- Context-only and tracked tasks

std::unordered_set<WorkItemID> WorkspaceStore::contextOnlyWorkItemIDs() const {
    return policy::contextOnlyWorkItemIDs(contextOf(*this));
}
bool WorkspaceStore::isContextOnlyWorkItem(const WorkItemID& itemID) const {
    return policy::isContextOnlyWorkItem(contextOf(*this), itemID);
}
std::unordered_set<WorkItemID> WorkspaceStore::trackedContextWorkItemIDs() const {
    return policy::trackedContextWorkItemIDs(contextOf(*this));
}
bool WorkspaceStore::isContextWorkItemTracked(const WorkItemID& itemID) const {
    return trackedContextWorkItemIDs().contains(itemID);
}
bool WorkspaceStore::canTrackContextWorkItem(const WorkItemID& itemID) const {
    return policy::canTrackContextWorkItem(contextOf(*this), itemID);
}

// --- Refusals

std::optional<std::string> WorkspaceStore::contextOnlyRefusal(const WorkItemID& itemID) const {
    return policy::contextWorkItemRefusal(contextOf(*this), itemID);
}

bool WorkspaceStore::refuseContextWorkItemMutation(const WorkItemID& itemID) {
    auto refusal = policy::contextWorkItemRefusal(contextOf(*this), itemID);
    if (!refusal) return false;
    setLastError(std::move(refusal));
    return true;
}

bool WorkspaceStore::refuseNonOwnerMutation(const WorkItemID& itemID) {
    auto refusal = policy::nonOwnerRefusal(contextOf(*this), itemID);
    if (!refusal) return false;
    setLastError(std::move(refusal));
    return true;
}

std::optional<std::string> WorkspaceStore::ownerOnlyRefusal(const WorkspaceCommand& command) const {
    return policy::ownerOnlyRefusal(contextOf(*this), command);
}
std::optional<std::string> WorkspaceStore::enrolledOwnerRefusal(const WorkspaceCommand& command) const {
    return policy::enrolledOwnerRefusal(contextOf(*this), command);
}
std::optional<std::string> WorkspaceStore::claimRefusal(const WorkItemID& itemID) const {
    return policy::claimRefusal(contextOf(*this), itemID);
}
bool WorkspaceStore::mayDecideAssumption(const AssumptionID& assumptionID) const {
    return policy::mayDecideAssumption(contextOf(*this), assumptionID);
}
bool WorkspaceStore::isHumanSelectable(const WorkItemID& itemID) const {
    return policy::isHumanSelectable(contextOf(*this), itemID);
}
std::unordered_map<WorkItemID, std::string> WorkspaceStore::blockerOwnerNames() const {
    return policy::blockerOwnerNames(contextOf(*this));
}

}  // namespace dovede
