/*
 * Answers who the viewer is in the active project and what they may edit, take, track or decide,
 * reading only the values the context refers to. Most answers begin with the active project's
 * binding, which tells a local project from a personal or a collective board. On collective boards
 * the claims and the membership are joined into an ownership basis; while either is missing there
 * is no basis, and permission questions stay unanswered instead of being refused. Refusals return
 * the sentence to show, and an empty result means that the rule does not object. Results are
 * worked out afresh on each call, so the functions over all tasks gather the shared facts once
 * before looping.
 */
#include "core/projections/access/WorkspaceAccessPolicy.hpp"
#include "core/projections/teams/TeamMemberDisplayNames.hpp"

#include <algorithm>
#include <set>

#include "core/models/responsibility/TaskOwnership.hpp"
#include "core/projections/agents/AgentOwnership.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/support/text/IsolatedText.hpp"
#include "core/support/text/LocalizedText.hpp"
#include "core/support/text/Text.hpp"

namespace dovede::WorkspaceAccessPolicy {

namespace {

using Context = WorkspaceAccessContext;

// The tasks that count as context-only in a project with introductionVersion 1. The set is built
// on the first call and shared afterwards.
const std::unordered_set<WorkItemID>& introductionStoryTaskIDs() {
    static const std::unordered_set<WorkItemID> ids{IntroductionWorkspaceFactory::completedItemID,
                                                    IntroductionWorkspaceFactory::blockedItemID};
    return ids;
}

// Starts with a space because it is appended directly to the subject.
constexpr std::string_view readOnlyRest =
    " is read-only. You can track its progress, but only its owner can edit or move it.";

// The fixed order makes a refusal name the same task each time when a command touches several.
std::vector<WorkItemID> sortedByText(const std::set<WorkItemID>& ids) {
    // std::set of identifiers already orders by raw text.
    return {ids.begin(), ids.end()};
}

bool isCollective(const std::optional<SharedWorkspaceProjectBinding>& binding) {
    return binding && binding->boardMode == ProjectBoardMode::collective;
}

// A project without a binding counts as personal.
ProjectBoardMode boardMode(const Context& c) {
    auto binding = activeSharedProjectBinding(c);
    return binding ? binding->boardMode : ProjectBoardMode::personal;
}

// Whether the signed-in viewer holds the task; never without a viewer.
bool isClaimedBy(const Context& c, const WorkItemID& itemID, const std::optional<UUID>& viewerID) {
    // Two empty optionals compare equal, so an absent claimant must not be compared with an absent
    // viewer.
    if (!viewerID) return false;
    auto responsibility = c.responsibility.responsibility(itemID);
    return responsibility && responsibility->claimantUserID() == viewerID;
}

// When the counted responsibility is unknown, the shorter sentence is used, without the advice to
// take the task.
std::string ownerOnlySentence(const Context& c, const WorkItemID& itemID) {
    auto counted = countedResponsibility(c, itemID);
    return ownerOnlyExplanation(counted && counted->isAvailable());
}

}  // namespace

std::string ownerOnlyExplanation(bool isAvailable) {
    return isAvailable ? "Only this task's owner can change it. Take the task to make it yours."
                       : "Only this task's owner can change it.";
}

// --- Viewer

std::optional<UUID> activeAuthUserID(const Context& c) {
    if (!c.session) return std::nullopt;
    return c.session->user.id;
}

std::optional<WorkspaceViewer::Resolved> viewer(const Context& c) {
    WorkspaceViewer::AccountContext account;
    // The person comes from the member record that matches the account's user identifier. The
    // address is passed along as well, so a viewer without such a record can still be resolved by
    // it.
    if (auto member = activeSharedMemberForCurrentAccount(c)) account.rosterPersonID = member->personID;
    account.email = c.accountEmail;
    return WorkspaceViewer::resolve(c.snapshot, account, c.locale);
}

// May return an identifier that has no person in the snapshot; attributableViewerID is the
// stricter form.
std::optional<PersonID> viewerPersonID(const Context& c) {
    auto resolved = viewer(c);
    if (!resolved) return std::nullopt;
    return resolved->personID;
}

// Use this where the identifier must belong to a person present in the snapshot.
std::optional<PersonID> attributableViewerID(const Context& c) {
    auto resolved = viewer(c);
    if (!resolved || !resolved->person) return std::nullopt;
    return resolved->person->id;
}

// A viewer resolved by other means than the account is treated here as no viewer.
std::optional<WorkspaceViewer::Resolved> accountGroundedViewer(const Context& c) {
    auto resolved = viewer(c);
    if (!resolved || !isAccountGrounded(resolved->resolution)) return std::nullopt;
    return resolved;
}

std::vector<Person> teamPeople(const Context& c) { return WorkspaceViewer::orderedPeople(c.snapshot, c.locale); }

// --- Shared project facts

std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const Context& c, const ProjectID& projectID) {
    for (const auto& binding : c.bindings) {
        if (binding.localProjectID == projectID) return binding;
    }
    return std::nullopt;
}

std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding(const Context& c) {
    return sharedProjectBinding(c, c.activeProjectID);
}

std::optional<WorkspaceProject> activeProject(const Context& c) {
    for (const auto& project : c.projects) {
        if (project.id == c.activeProjectID) return project;
    }
    return std::nullopt;
}

// Empty for a local project, and also when the bound workspace is not among those listed. Callers
// that need the membership treat both as unknown.
std::optional<SharedWorkspace> activeSharedWorkspace(const Context& c) {
    auto binding = activeSharedProjectBinding(c);
    if (!binding) return std::nullopt;
    for (const auto& workspace : c.workspaces) {
        if (workspace.id == binding->workspaceID) return workspace;
    }
    return std::nullopt;
}

std::vector<SharedWorkspaceMember> activeSharedMembers(const Context& c) {
    auto workspace = activeSharedWorkspace(c);
    if (!workspace) return {};
    // Sorts a copy, since the context is read-only.
    std::vector<SharedWorkspaceMember> members = workspace->members;
    std::stable_sort(members.begin(), members.end(), [](const auto& lhs, const auto& rhs) {
        const auto order = text::localizedCaseInsensitiveCompare(lhs.email, rhs.email);
        if (order != 0) return order < 0;
        // Addresses that compare equal without regard to case are ordered by identifier, so the
        // result does not depend on the order of the listing.
        return lhs.id.uuidString() < rhs.id.uuidString();
    });
    return members;
}

// Reads the listing alone. An account known only through unlistedMembers has no record here,
// although activeProjectMembership counts it as a member.
std::optional<SharedWorkspaceMember> activeSharedMemberForCurrentAccount(const Context& c) {
    auto userID = activeAuthUserID(c);
    if (!userID) return std::nullopt;
    for (const auto& member : activeSharedMembers(c)) {
        if (member.userID == *userID) return member;
    }
    return std::nullopt;
}

// An empty result means that the membership is unknown, which differs from a membership without
// members.
std::optional<ProjectMembership> activeProjectMembership(const Context& c) {
    auto workspace = activeSharedWorkspace(c);
    if (!workspace) return std::nullopt;
    ProjectMembership membership;
    for (const auto& member : workspace->members) membership.activeMemberUserIDs.insert(member.userID);
    // Someone the listing has not seen yet may have joined after it was read: never a
    // departed member on that listing's word.
    if (const auto* unlisted = c.unlistedMembers ? c.unlistedMembers->of(workspace->id) : nullptr) {
        membership.activeMemberUserIDs.insert(unlisted->begin(), unlisted->end());
    }
    // The owner is held apart and is not added to the member set here.
    membership.ownerUserID = workspace->ownerUserID;
    return membership;
}

// Membership bears on claims only on collective boards, so it is withheld on the others even when
// the workspace is known.
std::optional<ProjectMembership> claimCountingMembership(const Context& c) {
    if (!isCollective(activeSharedProjectBinding(c))) return std::nullopt;
    return activeProjectMembership(c);
}

// A basis needs three things: a collective board, a claim state that is no longer seeded, and a
// known membership. Callers must read an empty result as not known yet or not applicable, never as
// a refusal.
std::optional<AgentOwnershipBasis::Collective> ownershipBasis(const Context& c) {
    if (!isCollective(activeSharedProjectBinding(c))) return std::nullopt;
    if (c.responsibility.isSeeded) return std::nullopt;
    auto membership = activeProjectMembership(c);
    if (!membership) return std::nullopt;
    return AgentOwnershipBasis::Collective{c.responsibility, *membership};
}

// --- Counted responsibility, owners, creators and names

std::optional<CountedResponsibility> countedResponsibility(const Context& c, const WorkItemID& itemID) {
    return TaskOwnership::countedResponsibility(c.responsibility, itemID, boardMode(c), claimCountingMembership(c));
}

std::unordered_map<WorkItemID, CountedResponsibility> countedSharedResponsibilities(const Context& c) {
    return TaskOwnership::countedResponsibilities(c.responsibility, boardMode(c), claimCountingMembership(c));
}

// Empty covers both a task without an owner and a board whose ownership is not known.
std::optional<UUID> sharedTaskOwner(const Context& c, const WorkItemID& itemID) {
    auto basis = ownershipBasis(c);
    if (!basis) return std::nullopt;
    return TaskOwnership::owner(basis->state, itemID, ProjectBoardMode::collective, basis->membership);
}

// Unlike the owner, the creator does not depend on membership, so it is still given when the
// workspace is not listed.
std::optional<UUID> sharedTaskCreator(const Context& c, const WorkItemID& itemID) {
    if (!isCollective(activeSharedProjectBinding(c))) return std::nullopt;
    if (c.responsibility.isSeeded) return std::nullopt;
    return c.responsibility.creator(itemID);
}

std::unordered_map<WorkItemID, UUID> collectiveCreators(const Context& c) {
    std::unordered_map<WorkItemID, UUID> creators;
    for (const auto& [id, item] : c.snapshot.workItems) {
        if (auto creator = sharedTaskCreator(c, id)) creators.emplace(id, *creator);
    }
    return creators;
}

std::optional<std::string> sharedMemberName(const Context& c, const UUID& userID) {
    // The reference keeps the returned vector alive to the end of the function. The whole list is
    // needed because a name is told apart from those of the other members.
    const auto& members = activeSharedMembers(c);
    for (const auto& member : members) {
        if (member.userID == userID) return TeamMemberDisplayNames::toldApartName(member, members);
    }
    return std::nullopt;
}

// --- Edit permission

std::optional<bool> editPermission(const Context& c, const WorkItemID& itemID) {
    // The answer has three values: true, false, or empty when there is no basis or the basis
    // itself gives no answer.
    auto basis = ownershipBasis(c);
    if (!basis) return std::nullopt;
    return basis->mayEdit(itemID, activeAuthUserID(c));
}

std::unordered_map<WorkItemID, bool> collectiveEditPermissions(const Context& c) {
    std::unordered_map<WorkItemID, bool> permissions;
    auto basis = ownershipBasis(c);
    if (!basis) return permissions;
    const auto viewerID = activeAuthUserID(c);
    for (const auto& [id, item] : c.snapshot.workItems) {
        // Tasks without an answer are left out, so a missing key does not mean that editing is
        // refused.
        if (auto answer = basis->mayEdit(id, viewerID)) permissions.emplace(id, *answer);
    }
    return permissions;
}

// --- Context-only and tracked tasks

std::unordered_set<WorkItemID> contextOnlyWorkItemIDs(const Context& c) {
    std::unordered_set<WorkItemID> ids;
    auto project = activeProject(c);
    // The introduction's rule comes first and returns at once, so a binding is not looked at for
    // such a project.
    if (project && project->introductionVersion == 1) {
        for (const auto& id : introductionStoryTaskIDs()) {
            if (c.snapshot.workItems.contains(id)) ids.insert(id);
        }
        return ids;
    }
    auto binding = activeSharedProjectBinding(c);
    // Only a personal board of a shared project has context tasks by claim. If the viewer holds B
    // out of A, B and C, the result is A and C; with nobody signed in it is all three.
    if (!binding || binding->boardMode != ProjectBoardMode::personal) return ids;
    const auto viewerID = activeAuthUserID(c);
    for (const auto& [id, item] : c.snapshot.workItems) {
        if (!isClaimedBy(c, id, viewerID)) ids.insert(id);
    }
    return ids;
}

// Applies the rules of contextOnlyWorkItemIDs to one task without building the set. The two must
// be kept in step.
bool isContextOnlyWorkItem(const Context& c, const WorkItemID& itemID) {
    if (!c.snapshot.workItems.contains(itemID)) return false;
    auto project = activeProject(c);
    if (project && project->introductionVersion == 1) return introductionStoryTaskIDs().contains(itemID);
    auto binding = activeSharedProjectBinding(c);
    if (!binding || binding->boardMode != ProjectBoardMode::personal) return false;
    return !isClaimedBy(c, itemID, activeAuthUserID(c));
}

// Narrows the project's stored choice to tasks that are context-only now. A task the viewer has
// since claimed drops out here while the stored list stays as it is.
std::unordered_set<WorkItemID> trackedContextWorkItemIDs(const Context& c) {
    std::unordered_set<WorkItemID> tracked;
    auto project = activeProject(c);
    if (!project || !project->trackedContextItemIDs) return tracked;
    const auto contextOnly = contextOnlyWorkItemIDs(c);
    for (const auto& id : *project->trackedContextItemIDs) {
        if (contextOnly.contains(id)) tracked.insert(id);
    }
    return tracked;
}

bool canTrackContextWorkItem(const Context& c, const WorkItemID& itemID) {
    return c.snapshot.workItems.contains(itemID) && contextOnlyWorkItemIDs(c).contains(itemID);
}

// --- Refusals

std::optional<std::string> contextWorkItemRefusal(const Context& c, const WorkItemID& itemID) {
    if (!contextOnlyWorkItemIDs(c).contains(itemID)) return std::nullopt;
    // No name is found when nobody holds the task or the holder is not in the member listing; the
    // general subject then stands.
    const auto owner = blockerOwnerName(c, itemID);
    std::string subject("This teammate task");
    if (owner) {
        // The introduction's teammate is the app's own word; a member's name is hers and may
        // hold anything, so it stands isolated and bounded.
        const auto project = activeProject(c);
        const bool introduction = project && project->introductionVersion == 1;
        // For the introduction's blocked task the sentence begins "Veze's task is read-only."
        subject = (introduction ? *owner : IsolatedText::bounded(*owner)) + "'s task";
    }
    return subject + std::string(readOnlyRest);
}

std::optional<std::string> nonOwnerRefusal(const Context& c, const WorkItemID& itemID) {
    auto basis = ownershipBasis(c);
    if (!basis) return std::nullopt;
    auto answer = basis->mayEdit(itemID, activeAuthUserID(c));
    // An unknown answer lets the action pass this rule; only a definite no is refused.
    if (!answer || *answer) return std::nullopt;
    return ownerOnlySentence(c, itemID);
}

// Tries the rules in turn and returns the first objection: clearing a blocker on an agent task,
// deciding an assumption, changing tasks that only their owner may change, and last the rule for
// enrolled agent tasks.
std::optional<std::string> ownerOnlyRefusal(const Context& c, const WorkspaceCommand& command) {
    const auto viewerID = activeAuthUserID(c);
    if (const auto* clear = command.getIf<WorkspaceCommand::ClearBlocker>()) {
        if (c.snapshot.agentWorkByItemID.contains(clear->itemID)) {
            // Comparing with false matters, because mayEdit returns an optional: an empty answer
            // is not equal to false and so does not refuse.
            if (auto basis = ownershipBasis(c); basis && basis->mayEdit(clear->itemID, viewerID) == false) {
                return ownerOnlySentence(c, clear->itemID);
            }
        }
    }
    // Stays empty for commands other than these two, which skips the assumption rule.
    std::optional<AssumptionID> decided;
    if (const auto* resolve = command.getIf<WorkspaceCommand::ResolveAssumption>()) decided = resolve->assumptionID;
    if (const auto* expire = command.getIf<WorkspaceCommand::ExpireAssumption>()) decided = expire->assumptionID;
    if (decided && !mayDecideAssumption(c, *decided)) return std::string(assumptionDecisionExplanation);

    const auto binding = activeSharedProjectBinding(c);
    const auto membership = activeProjectMembership(c);
    // The same three conditions as in ownershipBasis, checked on values gathered once before the
    // loop.
    const bool collectiveBasis = isCollective(binding) && !c.responsibility.isSeeded && membership.has_value();
    for (const auto& id : sortedByText(command.ownerOnlyItemIDs(c.snapshot))) {
        // Without a basis the owner-only tasks are not checked, but the enrolled rule below still
        // runs.
        if (!collectiveBasis) break;
        const AgentOwnershipBasis::Collective basis{c.responsibility, *membership};
        if (basis.mayEdit(id, viewerID) == false) return ownerOnlySentence(c, id);
    }
    return enrolledOwnerRefusal(c, command);
}

std::optional<std::string> enrolledOwnerRefusal(const Context& c, const WorkspaceCommand& command) {
    // Agent tasks are only ever someone else's on a shared board; a local project has no
    // board mode and nothing to refuse. Most commands touch no agent task, so the basis
    // is gathered only for those that do.
    const auto binding = activeSharedProjectBinding(c);
    if (!binding) return std::nullopt;
    const auto touched = AgentOwnership::touchedItemIDs(command, c.snapshot);
    // none_of is true for an empty list, so a command that touches no task returns here as well.
    if (std::none_of(touched.begin(), touched.end(),
                     [&](const WorkItemID& id) { return c.snapshot.agentWorkByItemID.contains(id); })) {
        return std::nullopt;
    }
    AgentOwnershipBasis basis;
    basis.boardMode = binding->boardMode;
    basis.contextOnlyIDs = contextOnlyWorkItemIDs(c);
    // The store records the claim state's owners whenever it folds the claims; a seeded
    // state leaves ownership unknown off collective boards, so its owners are never read.
    basis.recordedOwners = c.responsibility.owners();
    // Stays empty on a personal board, where the mode, the context-only tasks and the recorded
    // owners are what the check has to go on.
    basis.collective = ownershipBasis(c);
    if (!c.responsibility.isSeeded) basis.folded = c.responsibility;
    const auto taskID = AgentOwnership::enrolledTaskNotOwned(activeAuthUserID(c), command, c.snapshot, basis);
    if (!taskID) return std::nullopt;
    return ownerOnlySentence(c, *taskID);
}

std::optional<std::string> claimRefusal(const Context& c, const WorkItemID& itemID) {
    static const std::string syncing = "Task responsibility is still syncing. Try again shortly.";
    auto counted = countedResponsibility(c, itemID);
    if (!counted) return syncing;
    // Tested before the membership, so an available task can be taken even while the membership is
    // unknown.
    if (counted->isAvailable()) return std::nullopt;
    // A held task is reported as taken only with the membership at hand; without it the answer is
    // the same as for an unknown claim.
    if (!claimCountingMembership(c)) return syncing;
    return std::string("This task has just been taken.");
}

bool mayDecideAssumption(const Context& c, const AssumptionID& assumptionID) {
    const auto binding = activeSharedProjectBinding(c);
    // Off collective boards anyone may decide; the viewer is resolved only where it counts.
    if (!isCollective(binding)) return true;
    // Passes both identities of the viewer, the person in the snapshot and the signed-in account.
    // Either may be empty.
    return AgentOwnership::mayDecideAssumption(assumptionID, c.snapshot, viewerPersonID(c), activeAuthUserID(c),
                                               binding->boardMode, ownershipBasis(c));
}

bool isHumanSelectable(const Context& c, const WorkItemID& itemID) {
    if (!c.snapshot.workItems.contains(itemID)) return false;
    // Agent tasks are barred only while they are shown on their own surface; otherwise each task
    // in the snapshot can be selected.
    if (!c.separatesAgentTasks) return true;
    return !c.snapshot.agentWorkByItemID.contains(itemID);
}

std::optional<UUID> sharedTaskHolder(const Context& c, const WorkItemID& itemID) {
    // Needed because boardMode reports personal for a project without a binding, so the lookup
    // below would not tell a local project apart.
    if (!activeSharedProjectBinding(c)) return std::nullopt;
    const auto counted = countedResponsibility(c, itemID);
    return counted ? counted->claimantUserID() : std::nullopt;
}

std::optional<std::string> blockerOwnerName(const Context& c, const WorkItemID& itemID) {
    auto project = activeProject(c);
    if (project && project->introductionVersion == 1) {
        if (itemID == IntroductionWorkspaceFactory::blockedItemID) return std::string("Veze");
        return std::nullopt;
    }
    const auto holder = sharedTaskHolder(c, itemID);
    // The viewer's own task names nobody: what it waits on is the viewer's to ask.
    if (!holder || holder == activeAuthUserID(c)) return std::nullopt;
    return sharedMemberName(c, *holder);
}

// The form of blockerOwnerName for all tasks. It must give the same names, including none for
// tasks the viewer holds.
std::unordered_map<WorkItemID, std::string> blockerOwnerNames(const Context& c) {
    auto project = activeProject(c);
    if (project && project->introductionVersion == 1) return {{IntroductionWorkspaceFactory::blockedItemID, "Veze"}};
    if (!activeSharedProjectBinding(c)) return {};
    const auto viewer = activeAuthUserID(c);
    const auto mode = boardMode(c);
    // The mode and membership are the same for each task, so they are worked out once before the
    // loop.
    const auto membership = claimCountingMembership(c);
    // Each holder is looked up in the member listing once, however many tasks they hold.
    std::unordered_map<UUID, std::optional<std::string>> names;
    std::unordered_map<WorkItemID, std::string> owners;
    for (const auto& [id, item] : c.snapshot.workItems) {
        const auto counted = TaskOwnership::countedResponsibility(c.responsibility, id, mode, membership);
        const auto holder = counted ? counted->claimantUserID() : std::nullopt;
        if (!holder || holder == viewer) continue;
        auto named = names.find(*holder);
        // An empty name is stored too, so a holder missing from the listing is not searched for
        // again at their next task.
        if (named == names.end()) named = names.emplace(*holder, sharedMemberName(c, *holder)).first;
        if (named->second) owners.emplace(id, *named->second);
    }
    return owners;
}

}  // namespace dovede::WorkspaceAccessPolicy
