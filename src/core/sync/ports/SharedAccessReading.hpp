#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/board/CountedResponsibility.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/sharing/SharedWorkspaceMember.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The viewer's position on the open shared board and what the access rules let them do
// there. The access rules' own store answers it. Main thread only.
class SharedAccessReading {
public:
    virtual ~SharedAccessReading() = default;

    virtual std::unordered_map<WorkItemID, CountedResponsibility> countedSharedResponsibilities() const = 0;
    virtual std::optional<CountedResponsibility> countedResponsibility(const WorkItemID& itemID) const = 0;
    virtual std::unordered_map<WorkItemID, UUID> collectiveCreators() const = 0;
    virtual std::unordered_set<WorkItemID> contextOnlyWorkItemIDs() const = 0;
    virtual std::unordered_map<WorkItemID, std::string> blockerOwnerNames() const = 0;
    // Each person of the active shared project whose name another's shares, as screens
    // name her apart (`PersonNamePresentation`); empty for a local project.
    virtual std::unordered_map<PersonID, std::string> toldApartPersonNames() const = 0;
    virtual std::unordered_map<WorkItemID, bool> collectiveEditPermissions() const = 0;
    virtual std::optional<SharedWorkspaceMember> activeSharedMemberForCurrentAccount() const = 0;
    // The members of the active shared project's workspace; empty for a local project.
    virtual std::vector<SharedWorkspaceMember> activeSharedMembers() const = 0;

    // The refusal sentences this side gives before anything is sent; none when it may go.
    virtual std::optional<std::string> sharedResponsibilityRefusal(const WorkspaceCommand& command) const = 0;
    virtual std::optional<std::string> ownerOnlyRefusal(const WorkspaceCommand& command) const = 0;
    // Why the viewer may not take the task by the access rules; none when it may.
    virtual std::optional<std::string> claimRefusal(const WorkItemID& itemID) const = 0;
};

}  // namespace dovede
