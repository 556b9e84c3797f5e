#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/responsibility/AgentOwnershipBasis.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/people/Person.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/ProjectMembership.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/workspace/WorkspaceViewer.hpp"
#include "core/projections/access/WorkspaceAccessContext.hpp"
#include "core/sync/ports/SharedAccessReading.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class WorkspaceKernelPort;

// Who the viewer is, which membership and roster are active, who holds and who made each
// shared task, what the viewer may edit, track and decide, and the refusals that come
// before a write: the access rules (`WorkspaceAccessPolicy`) read over the workspace store
// as it is now. Reached as `store.access()`; it keeps no state and notifies nobody.
//
// Its access context is a view of the store's own fields, made once with the store: every
// answer reads the fields as they are when it is asked.
class AccessStore final : public FeatureStore, public SharedAccessReading {
public:
    // What the rules read beyond the store's public face, given by the assembly: the
    // published project list, the signed-in account's session (the kernel's
    // SignedInAccount) and the claim state (the shared board's store); both live as long
    // as this one.
    struct Fields {
        const std::vector<WorkspaceProject>& projects;
        const std::optional<AuthSession>& session;
        const TaskResponsibilityState& responsibility;
        bool separatesAgentTasks = false;
    };
    AccessStore(const WorkspaceKernelPort& port, Fields fields);
    // Where the accounts the listing has not seen yet are read from (the sync store's,
    // which lives as long as this one); until given, the listing alone counts. Given by the
    // assembly once both stores are made.
    void readUnlistedMembersFrom(const UnlistedWorkspaceMembers& unlisted) { context_.unlistedMembers = &unlisted; }
    AccessStore(const AccessStore&) = delete;
    AccessStore& operator=(const AccessStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // What the rules read, for the pure projections over it.
    const WorkspaceAccessContext& context() const { return context_; }
    // Moves whenever the context's snapshot is written, so a reader can keep what it made
    // from the snapshot (its people, say) without comparing it again.
    std::uint64_t snapshotRevision() const;

    // --- Viewer

    std::optional<WorkspaceViewer::Resolved> viewer() const;
    std::optional<PersonID> viewerPersonID() const;
    std::optional<PersonID> attributableViewerID() const;
    std::optional<WorkspaceViewer::Resolved> accountGroundedViewer() const;
    std::vector<Person> teamPeople() const;

    // --- The active shared workspace and membership

    std::optional<SharedWorkspace> activeSharedWorkspace() const;
    std::vector<SharedWorkspaceMember> activeSharedMembers() const override;
    std::optional<SharedWorkspaceMember> activeSharedMemberForCurrentAccount() const override;
    std::optional<ProjectMembership> activeProjectMembership() const;
    // The membership claims are counted against: only on a collective board.
    std::optional<ProjectMembership> claimCountingMembership() const;
    std::optional<AgentOwnershipBasis::Collective> ownershipBasis() const;

    // --- Counted responsibility, owners, creators and names

    std::optional<CountedResponsibility> countedResponsibility(const WorkItemID& itemID) const override;
    std::unordered_map<WorkItemID, CountedResponsibility> countedSharedResponsibilities() const override;
    std::optional<UUID> sharedTaskOwner(const WorkItemID& itemID) const;
    std::optional<UUID> sharedTaskCreator(const WorkItemID& itemID) const;
    std::unordered_map<WorkItemID, UUID> collectiveCreators() const override;
    std::optional<std::string> sharedMemberName(const UUID& userID) const;
    // The first name of the owner of each story blocker: "Veze" for the blocked story
    // task of a version-1 introduction project; empty otherwise.
    std::unordered_map<WorkItemID, std::string> blockerOwnerNames() const override;
    std::unordered_map<PersonID, std::string> toldApartPersonNames() const override;

    // --- Edit permission

    std::optional<bool> editPermission(const WorkItemID& itemID) const;
    bool mayEditWorkItem(const WorkItemID& itemID) const;
    std::unordered_map<WorkItemID, bool> collectiveEditPermissions() const override;

    // --- Context-only and tracked tasks

    std::unordered_set<WorkItemID> contextOnlyWorkItemIDs() const override;
    bool isContextOnlyWorkItem(const WorkItemID& itemID) const;
    std::unordered_set<WorkItemID> trackedContextWorkItemIDs() const;
    bool isContextWorkItemTracked(const WorkItemID& itemID) const;
    bool canTrackContextWorkItem(const WorkItemID& itemID) const;

    // --- Refusals (answers only; the store's dispatch shows them in `lastError`)

    std::optional<std::string> ownerOnlyRefusal(const WorkspaceCommand& command) const override;
    // The owner-only sentence for an agent task the command touches that the signed-in
    // user is known not to own; none on a local project.
    std::optional<std::string> enrolledOwnerRefusal(const WorkspaceCommand& command) const;
    std::optional<std::string> claimRefusal(const WorkItemID& itemID) const override;
    bool mayDecideAssumption(const AssumptionID& assumptionID) const;
    bool isHumanSelectable(const WorkItemID& itemID) const;
    // The refusal sentence for creating a task with the status on the active collective
    // board; none for local projects, personal boards and without a session.
    std::optional<std::string> sharedCreateRefusal(WorkStatus creatingInto) const;
    // The refusal sentence for moving a task between the statuses on the active
    // collective board; none for local projects and personal boards.
    std::optional<std::string> sharedResponsibilityRefusal(const WorkItemID& itemID, WorkStatus from,
                                                           WorkStatus to) const;
    // The creation or move refusal of a whole command; none for commands that create no
    // task and change no status.
    std::optional<std::string> sharedResponsibilityRefusal(const WorkspaceCommand& command) const override;

private:
    const WorkspaceKernelPort& port_;
    WorkspaceAccessContext context_;
};

}  // namespace dovede
