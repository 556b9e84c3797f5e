#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/sync/ports/LastErrorStoring.hpp"
#include "core/sync/ports/SharedWriteSubmitting.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/projects/WorkspaceProject.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

class MainQueue;
class Scheduler;

// What the shared-edit session reads from and asks of the workspace store, beside the last
// error and the write submission it shares with the other sync collaborators. Main thread
// only.
class SharedEditStoring {
public:
    virtual ~SharedEditStoring() = default;

    // --- Threads and time
    virtual MainQueue& mainQueue() const = 0;
    virtual Scheduler& scheduler() const = 0;

    // --- The drafts, kept by the store so that its observers hear of them
    virtual const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits() const = 0;
    virtual void setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> drafts) = 0;

    // --- The open project and the account
    virtual ProjectID activeProjectID() const = 0;
    virtual bool isActiveProjectBound() const = 0;
    virtual const WorkspaceSnapshot& snapshot() const = 0;
    // What the command decides, as the open shared board shows it now, with the server
    // sequence it was read at; none for a command that decides nothing, or off a shared board.
    virtual std::optional<DecisionBasis> decisionBasis(const WorkspaceCommand& command) const = 0;
    virtual const std::vector<WorkspaceProject>& projects() const = 0;
    virtual std::optional<UUID> signedInUserID() const = 0;
    // Raised by every reset of the account's scope (a sign-out, another account's load).
    virtual std::uint64_t accountScopeGeneration() const = 0;
    // The account's folders; none before an account is loaded.
    virtual const std::optional<WorkspaceRuntimePaths>& runtimePaths() const = 0;
    virtual std::optional<PersonID> resolveAssignedMemberPersonID(std::string_view name) const = 0;
    // The name of the blocker's holder on `itemID` when she is a person with no account and
    // `who` is the text a field shows her by: her name told apart from a member's ("Ann
    // Rivera (not a member)"), or her name alone when no member has it; none for any other
    // text. What tells her apart is never written as a name.
    virtual std::optional<std::string> notAMemberHolderNamed(const WorkItemID& itemID, std::string_view who) const = 0;
    virtual void switchProject(ProjectID projectID) = 0;

    virtual WorkspaceCommandID nextCommandID() const = 0;
};

// The store as the shared-edit session sees it; every port lives as long as the store.
struct SharedEditPorts {
    SharedEditStoring& store;
    LastErrorStoring& errors;
    // Where the edits' commands go.
    SharedWriteSubmitting& writes;
};

}  // namespace dovede
