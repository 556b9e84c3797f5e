// Who the viewer is, which shared project and membership are active, who holds each task,
// and the refusals that come before any write. Nothing is cached: every answer reads the
// store as it is now. These answers shape what the client offers; the server decides on
// its own whether a write is allowed.
#include <algorithm>

#include "core/models/TaskOwnership.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/LocalizedText.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

const std::unordered_set<WorkItemID>& introductionStoryTaskIDs() {
    static const std::unordered_set<WorkItemID> ids{IntroductionWorkspaceFactory::completedItemID,
                                                    IntroductionWorkspaceFactory::blockedItemID};
    return ids;
}

constexpr std::string_view readOnlyRest =
    " is read-only. You can track its progress, but only its owner can edit or move it.";

std::vector<WorkItemID> sortedByText(const std::set<WorkItemID>& ids) {
    // std::set of identifiers already orders by raw text.
    return {ids.begin(), ids.end()};
}

}  // namespace

std::string WorkspaceStore::ownerOnlyExplanation(bool isAvailable) {
    return isAvailable ? "Only this task's owner can change it. Take the task to make it yours."
                       : "Only this task's owner can change it.";
}

// --- Viewer

std::optional<UUID> WorkspaceStore::activeAuthUserID() const {
    if (!loadedSession) return std::nullopt;
    return loadedSession->user.id;
}

std::optional<WorkspaceViewer::Resolved> WorkspaceStore::viewer() const {
    WorkspaceViewer::AccountContext account;
    if (auto member = activeSharedMemberForCurrentAccount()) account.rosterPersonID = member->personID;
    account.email = loadedAccountEmail_;
    return WorkspaceViewer::resolve(snapshot_, account, projectionLocale_);
}

std::optional<PersonID> WorkspaceStore::viewerPersonID() const {
    auto resolved = viewer();
    if (!resolved) return std::nullopt;
    return resolved->personID;
}

std::optional<PersonID> WorkspaceStore::attributableViewerID() const {
    auto resolved = viewer();
    if (!resolved || !resolved->person) return std::nullopt;
    return resolved->person->id;
}

std::optional<WorkspaceViewer::Resolved> WorkspaceStore::accountGroundedViewer() const {
    auto resolved = viewer();
    if (!resolved || !isAccountGrounded(resolved->resolution)) return std::nullopt;
    return resolved;
}

std::vector<Person> WorkspaceStore::teamPeople() const {
    return WorkspaceViewer::orderedPeople(snapshot_, projectionLocale_);
}

// --- Shared project facts

std::optional<SharedWorkspaceProjectBinding> WorkspaceStore::activeSharedProjectBinding() const {
    return sharedProjectBinding(activeProjectID_);
}

std::optional<SharedWorkspaceProjectBinding> WorkspaceStore::sharedProjectBinding(const ProjectID& projectID) const {
    for (const auto& binding : sharedProjectBindings_) {
        if (binding.localProjectID == projectID) return binding;
    }
    return std::nullopt;
}

bool WorkspaceStore::isActiveProjectShared() const { return activeSharedProjectBinding().has_value(); }

std::optional<WorkspaceProject> WorkspaceStore::activeProject() const {
    for (const auto& project : projects_) {
        if (project.id == activeProjectID_) return project;
    }
    return std::nullopt;
}

std::optional<SharedWorkspace> WorkspaceStore::activeSharedWorkspace() const {
    auto binding = activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    for (const auto& workspace : sharedWorkspaces_) {
        if (workspace.id == binding->workspaceID) return workspace;
    }
    return std::nullopt;
}

std::vector<SharedWorkspaceMember> WorkspaceStore::activeSharedMembers() const {
    auto workspace = activeSharedWorkspace();
    if (!workspace) return {};
    std::vector<SharedWorkspaceMember> members = workspace->members;
    std::stable_sort(members.begin(), members.end(), [](const auto& lhs, const auto& rhs) {
        const auto order = text::localizedCaseInsensitiveCompare(lhs.email, rhs.email);
        if (order != 0) return order < 0;
        return lhs.id.uuidString() < rhs.id.uuidString();
    });
    return members;
}

std::optional<SharedWorkspaceMember> WorkspaceStore::activeSharedMemberForCurrentAccount() const {
    auto userID = activeAuthUserID();
    if (!userID) return std::nullopt;
    for (const auto& member : activeSharedMembers()) {
        if (member.userID == *userID) return member;
    }
    return std::nullopt;
}

std::optional<ProjectMembership> WorkspaceStore::activeProjectMembership() const {
    auto workspace = activeSharedWorkspace();
    if (!workspace) return std::nullopt;
    ProjectMembership membership;
    for (const auto& member : workspace->members) membership.activeMemberUserIDs.insert(member.userID);
    membership.ownerUserID = workspace->ownerUserID;
    return membership;
}

std::optional<ProjectMembership> WorkspaceStore::claimCountingMembership() const {
    auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    return activeProjectMembership();
}

std::optional<AgentOwnershipBasis::Collective> WorkspaceStore::ownershipBasis() const {
    auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    if (sharedTaskResponsibilityState.isSeeded) return std::nullopt;
    auto membership = activeProjectMembership();
    if (!membership) return std::nullopt;
    return AgentOwnershipBasis::Collective{sharedTaskResponsibilityState, *membership};
}

// --- Counted responsibility, owners, creators and names

std::optional<CountedResponsibility> WorkspaceStore::countedResponsibility(const WorkItemID& itemID) const {
    auto binding = activeSharedProjectBinding();
    const ProjectBoardMode mode = binding ? binding->boardMode : ProjectBoardMode::personal;
    return TaskOwnership::countedResponsibility(sharedTaskResponsibilityState, itemID, mode, claimCountingMembership());
}

std::unordered_map<WorkItemID, CountedResponsibility> WorkspaceStore::countedSharedResponsibilities() const {
    auto binding = activeSharedProjectBinding();
    const ProjectBoardMode mode = binding ? binding->boardMode : ProjectBoardMode::personal;
    return TaskOwnership::countedResponsibilities(sharedTaskResponsibilityState, mode, claimCountingMembership());
}

std::optional<UUID> WorkspaceStore::sharedTaskOwner(const WorkItemID& itemID) const {
    auto basis = ownershipBasis();
    if (!basis) return std::nullopt;
    return TaskOwnership::owner(basis->state, itemID, ProjectBoardMode::collective, basis->membership);
}

std::optional<UUID> WorkspaceStore::sharedTaskCreator(const WorkItemID& itemID) const {
    auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return std::nullopt;
    if (sharedTaskResponsibilityState.isSeeded) return std::nullopt;
    return sharedTaskResponsibilityState.creator(itemID);
}

std::unordered_map<WorkItemID, UUID> WorkspaceStore::collectiveCreators() const {
    std::unordered_map<WorkItemID, UUID> creators;
    for (const auto& [id, item] : snapshot_.workItems) {
        if (auto creator = sharedTaskCreator(id)) creators.emplace(id, *creator);
    }
    return creators;
}

std::optional<std::string> WorkspaceStore::sharedMemberName(const UUID& userID) const {
    for (const auto& member : activeSharedMembers()) {
        if (member.userID != userID) continue;
        if (member.displayName) {
            std::string name = text::trimmed(*member.displayName);
            if (!name.empty()) return name;
        }
        std::size_t start = 0;
        const std::string& email = member.email;
        while (start <= email.size()) {
            std::size_t end = email.find('@', start);
            if (end == std::string::npos) end = email.size();
            if (end > start) return email.substr(start, end - start);
            start = end + 1;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// --- Edit permission

std::optional<bool> WorkspaceStore::editPermission(const WorkItemID& itemID) const {
    auto basis = ownershipBasis();
    if (!basis) return std::nullopt;
    return basis->mayEdit(itemID, activeAuthUserID());
}

bool WorkspaceStore::mayEditWorkItem(const WorkItemID& itemID) const { return editPermission(itemID).value_or(true); }

std::unordered_map<WorkItemID, bool> WorkspaceStore::collectiveEditPermissions() const {
    std::unordered_map<WorkItemID, bool> permissions;
    auto basis = ownershipBasis();
    if (!basis) return permissions;
    const auto viewerID = activeAuthUserID();
    for (const auto& [id, item] : snapshot_.workItems) {
        if (auto answer = basis->mayEdit(id, viewerID)) permissions.emplace(id, *answer);
    }
    return permissions;
}

// --- Context-only and tracked tasks

std::unordered_set<WorkItemID> WorkspaceStore::contextOnlyWorkItemIDs() const {
    std::unordered_set<WorkItemID> ids;
    auto project = activeProject();
    if (project && project->introductionVersion == 1) {
        for (const auto& id : introductionStoryTaskIDs()) {
            if (snapshot_.workItems.contains(id)) ids.insert(id);
        }
        return ids;
    }
    auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::personal) return ids;
    const auto viewerID = activeAuthUserID();
    for (const auto& [id, item] : snapshot_.workItems) {
        if (!viewerID) {
            ids.insert(id);
            continue;
        }
        auto responsibility = sharedTaskResponsibilityState.responsibility(id);
        const bool claimedByViewer = responsibility && responsibility->claimantUserID() == viewerID;
        if (!claimedByViewer) ids.insert(id);
    }
    return ids;
}

bool WorkspaceStore::isContextOnlyWorkItem(const WorkItemID& itemID) const {
    return contextOnlyWorkItemIDs().contains(itemID);
}

std::unordered_set<WorkItemID> WorkspaceStore::trackedContextWorkItemIDs() const {
    std::unordered_set<WorkItemID> tracked;
    auto project = activeProject();
    if (!project || !project->trackedContextItemIDs) return tracked;
    const auto contextOnly = contextOnlyWorkItemIDs();
    for (const auto& id : *project->trackedContextItemIDs) {
        if (contextOnly.contains(id)) tracked.insert(id);
    }
    return tracked;
}

bool WorkspaceStore::isContextWorkItemTracked(const WorkItemID& itemID) const {
    return trackedContextWorkItemIDs().contains(itemID);
}

bool WorkspaceStore::canTrackContextWorkItem(const WorkItemID& itemID) const {
    return snapshot_.workItems.contains(itemID) && contextOnlyWorkItemIDs().contains(itemID);
}

// --- Refusals

bool WorkspaceStore::refuseContextWorkItemMutation(const WorkItemID& itemID) {
    if (!contextOnlyWorkItemIDs().contains(itemID)) return false;
    const auto owners = blockerOwnerNames();
    auto owner = owners.find(itemID);
    std::string subject = owner != owners.end() ? owner->second + "'s task" : std::string("This teammate task");
    setLastError(subject + std::string(readOnlyRest));
    return true;
}

bool WorkspaceStore::refuseNonOwnerMutation(const WorkItemID& itemID) {
    auto basis = ownershipBasis();
    if (!basis) return false;
    auto answer = basis->mayEdit(itemID, activeAuthUserID());
    if (!answer || *answer) return false;
    auto counted = countedResponsibility(itemID);
    setLastError(ownerOnlyExplanation(counted && counted->isAvailable()));
    return true;
}

std::optional<std::string> WorkspaceStore::ownerOnlyRefusal(const WorkspaceCommand& command) const {
    const auto viewerID = activeAuthUserID();
    if (const auto* clear = command.getIf<WorkspaceCommand::ClearBlocker>()) {
        if (snapshot_.agentWorkByItemID.contains(clear->itemID)) {
            if (auto basis = ownershipBasis(); basis && basis->mayEdit(clear->itemID, viewerID) == false) {
                auto counted = countedResponsibility(clear->itemID);
                return ownerOnlyExplanation(counted && counted->isAvailable());
            }
        }
    }
    std::optional<AssumptionID> decided;
    if (const auto* resolve = command.getIf<WorkspaceCommand::ResolveAssumption>()) decided = resolve->assumptionID;
    if (const auto* expire = command.getIf<WorkspaceCommand::ExpireAssumption>()) decided = expire->assumptionID;
    if (decided && !mayDecideAssumption(*decided)) return std::string(assumptionDecisionExplanation);

    const auto binding = activeSharedProjectBinding();
    const auto membership = activeProjectMembership();
    const bool collectiveBasis = binding && binding->boardMode == ProjectBoardMode::collective &&
                                 !sharedTaskResponsibilityState.isSeeded && membership.has_value();
    for (const auto& id : sortedByText(command.ownerOnlyItemIDs(snapshot_))) {
        if (!collectiveBasis) break;
        const AgentOwnershipBasis::Collective basis{sharedTaskResponsibilityState, *membership};
        if (basis.mayEdit(id, viewerID) == false) {
            auto counted = countedResponsibility(id);
            return ownerOnlyExplanation(counted && counted->isAvailable());
        }
    }
    return enrolledOwnerRefusal(command);
}

std::optional<std::string> WorkspaceStore::enrolledOwnerRefusal(const WorkspaceCommand&) const {
    // Agent tasks are only ever someone else's on a shared board. The agent ownership
    // rules decide there; a local project has no board mode and nothing to refuse.
    return std::nullopt;
}

std::optional<std::string> WorkspaceStore::claimRefusal(const WorkItemID& itemID) const {
    static const std::string syncing = "Task responsibility is still syncing. Try again shortly.";
    auto counted = countedResponsibility(itemID);
    if (!counted) return syncing;
    if (counted->isAvailable()) return std::nullopt;
    if (!claimCountingMembership()) return syncing;
    return std::string("This task has just been taken.");
}

bool WorkspaceStore::mayDecideAssumption(const AssumptionID& assumptionID) const {
    auto binding = activeSharedProjectBinding();
    if (!binding || binding->boardMode != ProjectBoardMode::collective) return true;
    auto found = snapshot_.assumptions.find(assumptionID);
    if (found == snapshot_.assumptions.end()) return true;
    auto resolved = viewer();
    if (!resolved) return true;
    const Assumption& assumption = found->second;
    if (assumption.createdBy == resolved->personID) return true;
    if (std::find(assumption.affectedPersonIDs.begin(), assumption.affectedPersonIDs.end(), resolved->personID) !=
        assumption.affectedPersonIDs.end()) {
        return true;
    }
    if (assumption.linkedWorkItemIDs.empty()) return false;
    auto basis = ownershipBasis();
    if (!basis) return true;
    const auto viewerID = activeAuthUserID();
    for (const auto& linked : assumption.linkedWorkItemIDs) {
        if (basis->mayEdit(linked, viewerID) != false) return true;
    }
    return false;
}

bool WorkspaceStore::isHumanSelectable(const WorkItemID& itemID) const {
    if (!snapshot_.workItems.contains(itemID)) return false;
    if (!separatesAgentTasks) return true;
    return !snapshot_.agentWorkByItemID.contains(itemID);
}

std::unordered_map<WorkItemID, std::string> WorkspaceStore::blockerOwnerNames() const {
    auto project = activeProject();
    if (!project || project->introductionVersion != 1) return {};
    return {{IntroductionWorkspaceFactory::blockedItemID, "Veze"}};
}

}  // namespace dovede
