#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/responsibility/AgentOwnershipBasis.hpp"
#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/sharing/ProjectMembership.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/projections/access/WorkspaceAccessContext.hpp"
#include "core/support/identity/Uuid.hpp"

// Who the viewer is, which shared project and membership are active, who holds each task,
// and the refusals that come before any write, read from one access context. Nothing is
// cached and nothing is changed. These answers shape what the client offers; the server
// decides on its own whether a write is allowed.
namespace dovede::WorkspaceAccessPolicy {

inline constexpr std::string_view assumptionDecisionExplanation =
    "Only the assumption's author, someone it names, or the owner of a task it is linked to can decide it.";
std::string ownerOnlyExplanation(bool isAvailable);

// --- Viewer

std::optional<UUID> activeAuthUserID(const WorkspaceAccessContext& context);
std::optional<WorkspaceViewer::Resolved> viewer(const WorkspaceAccessContext& context);
std::optional<PersonID> viewerPersonID(const WorkspaceAccessContext& context);
std::optional<PersonID> attributableViewerID(const WorkspaceAccessContext& context);
std::optional<WorkspaceViewer::Resolved> accountGroundedViewer(const WorkspaceAccessContext& context);
std::vector<Person> teamPeople(const WorkspaceAccessContext& context);

// --- Shared project facts

// The first binding of the project; none for a local project.
std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const WorkspaceAccessContext& context,
                                                                  const ProjectID& projectID);
std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding(const WorkspaceAccessContext& context);
// The active project among the listed projects.
std::optional<WorkspaceProject> activeProject(const WorkspaceAccessContext& context);
std::optional<SharedWorkspace> activeSharedWorkspace(const WorkspaceAccessContext& context);
// The members by address, then by identifier.
std::vector<SharedWorkspaceMember> activeSharedMembers(const WorkspaceAccessContext& context);
std::optional<SharedWorkspaceMember> activeSharedMemberForCurrentAccount(const WorkspaceAccessContext& context);
std::optional<ProjectMembership> activeProjectMembership(const WorkspaceAccessContext& context);
// The membership claims are counted against: only on a collective board.
std::optional<ProjectMembership> claimCountingMembership(const WorkspaceAccessContext& context);
std::optional<AgentOwnershipBasis::Collective> ownershipBasis(const WorkspaceAccessContext& context);

// --- Counted responsibility, owners, creators and names

std::optional<CountedResponsibility> countedResponsibility(const WorkspaceAccessContext& context,
                                                           const WorkItemID& itemID);
std::unordered_map<WorkItemID, CountedResponsibility> countedSharedResponsibilities(
    const WorkspaceAccessContext& context);
std::optional<UUID> sharedTaskOwner(const WorkspaceAccessContext& context, const WorkItemID& itemID);
std::optional<UUID> sharedTaskCreator(const WorkspaceAccessContext& context, const WorkItemID& itemID);
std::unordered_map<WorkItemID, UUID> collectiveCreators(const WorkspaceAccessContext& context);
// The member's display name, else the part of the address before the "@".
std::optional<std::string> sharedMemberName(const WorkspaceAccessContext& context, const UUID& userID);

// --- Edit permission

// Whether the viewer may edit the task; no answer where the collective rules do not apply.
std::optional<bool> editPermission(const WorkspaceAccessContext& context, const WorkItemID& itemID);
std::unordered_map<WorkItemID, bool> collectiveEditPermissions(const WorkspaceAccessContext& context);

// --- Context-only and tracked tasks

// The story tasks of a version-1 introduction; on a personal shared board, every task the
// viewer has not claimed (every task without a viewer).
std::unordered_set<WorkItemID> contextOnlyWorkItemIDs(const WorkspaceAccessContext& context);
// Whether `contextOnlyWorkItemIDs` holds the task, answered for that task alone.
bool isContextOnlyWorkItem(const WorkspaceAccessContext& context, const WorkItemID& itemID);
std::unordered_set<WorkItemID> trackedContextWorkItemIDs(const WorkspaceAccessContext& context);
bool canTrackContextWorkItem(const WorkspaceAccessContext& context, const WorkItemID& itemID);

// --- Refusals

// The read-only sentence for a context-only task; none for any other.
std::optional<std::string> contextWorkItemRefusal(const WorkspaceAccessContext& context, const WorkItemID& itemID);
// The owner-only sentence for a task the viewer is known not to own; none otherwise.
std::optional<std::string> nonOwnerRefusal(const WorkspaceAccessContext& context, const WorkItemID& itemID);
std::optional<std::string> ownerOnlyRefusal(const WorkspaceAccessContext& context, const WorkspaceCommand& command);
// The owner-only sentence for an agent task the command touches that the signed-in user
// is known not to own; none on a local project.
std::optional<std::string> enrolledOwnerRefusal(const WorkspaceAccessContext& context, const WorkspaceCommand& command);
std::optional<std::string> claimRefusal(const WorkspaceAccessContext& context, const WorkItemID& itemID);
bool mayDecideAssumption(const WorkspaceAccessContext& context, const AssumptionID& assumptionID);
bool isHumanSelectable(const WorkspaceAccessContext& context, const WorkItemID& itemID);
// The member who holds the task on the active shared board (its active claimant, on a
// personal board the member whose task it is); none for a local project and for a task
// nobody holds.
std::optional<UUID> sharedTaskHolder(const WorkspaceAccessContext& context, const WorkItemID& itemID);
// Whose task it is, by name, for the sentences that name the person a blocker is asked for
// and whose read-only task a card shows: "Veze" for the blocked story task of a version-1
// introduction project; on a shared project the member name (`sharedMemberName`) of the
// task's holder when that is a member other than the viewer; none otherwise.
std::optional<std::string> blockerOwnerName(const WorkspaceAccessContext& context, const WorkItemID& itemID);
// `blockerOwnerName` of every task that has one.
std::unordered_map<WorkItemID, std::string> blockerOwnerNames(const WorkspaceAccessContext& context);

}  // namespace dovede::WorkspaceAccessPolicy
