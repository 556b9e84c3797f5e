#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/responsibility/TaskResponsibilityInvariantViolation.hpp"
#include "core/models/responsibility/TaskResponsibilityState.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/sharedboard/SharedBoardState.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

class SharedEditSession;
class SignedInAccount;
class WorkspaceKernelPort;
struct SharedEditPorts;
struct WorkspaceSnapshot;

// What the signed-in user holds on the shared board of the open project: who holds each
// task of a collective board (observed as `sharedTaskOwners`, with the claim state it comes
// from) and the shared edits staged for it (observed as `sharedEdits` and
// `sharedEditHandBacks`, the work being SharedEditSession's). Reached from the workspace
// store as `store.sharedBoard()`; it lives and dies with that store.
class SharedBoardStore final : public FeatureStore {
public:
    SharedBoardStore(WorkspaceKernelPort& port, SignedInAccount& account);
    ~SharedBoardStore() override;
    SharedBoardStore(const SharedBoardStore&) = delete;
    SharedBoardStore& operator=(const SharedBoardStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override {
        return {WorkspaceStoreField::sharedTaskOwners, WorkspaceStoreField::sharedEdits, WorkspaceStoreField::sharedEditHandBacks};
    }
    // Forgets the previous account's shared edits.
    void onAccountReset() override;

    // The owners as configured, and the claim state seeded from them over the store's
    // snapshot, once it is in place.
    void installConfiguration(std::unordered_map<WorkItemID, UUID> owners);
    // The shared edits' session over its ports.
    void makeSharedEditSession(const SharedEditPorts& ports);

    // --- Who holds each task of a collective board

    // Observed as `sharedTaskOwners`.
    const std::unordered_map<WorkItemID, UUID>& sharedTaskOwners() const;
    void setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> value);
    // Claim and release state of the tasks of a collective board (never notifies).
    const TaskResponsibilityState& sharedTaskResponsibilityState() const;
    void setSharedTaskResponsibilityState(TaskResponsibilityState state);
    // Runs `board` on the snapshot itself, which may only reduce events into it, and
    // `responsibility` on who holds each shared task, then sets the owners from the latter:
    // for an apply that checked what it reduces beforehand, so that a long board is not
    // copied for each event that arrives. The changes are told together (inside the
    // caller's transaction, if any), so no observer sees the new board with the old owners.
    void changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                  const std::function<void(TaskResponsibilityState&)>& responsibility);
    // The claim state of the envelopes alone, folded from nothing in the given board mode
    // (else the active binding's, else personal), replaces the store's; on a fold error
    // nothing changes and the error is answered.
    std::expected<void, TaskResponsibilityInvariantViolation> rebuildSharedTaskOwnership(
        const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode);
    // The envelopes folded strictly on top of the store's claim state; on a fold error
    // nothing changes and the error is answered.
    std::expected<void, TaskResponsibilityInvariantViolation> applySharedTaskOwnership(
        const std::vector<SharedWorkspaceEventEnvelope>& envelopes, std::optional<ProjectBoardMode> mode);
    // Forgets the claim state of the project that was open and lets every feature forget
    // what belonged to its board.
    void resetPerProjectState();

    // --- Shared edits: staging, sending, hand-backs, the kept file and leaving
    // (the work is SharedEditSession's; these are what others reach it by)

    SharedEditSession& sharedEditSession();
    const SharedEditSession& sharedEditSession() const;
    // Observed as `sharedEdits`.
    const std::unordered_map<WorkItemID, SharedEditDraft>& sharedEdits() const;
    void setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> value);
    // Observed as `sharedEditHandBacks`.
    const std::vector<SharedEditHandBack>& sharedEditHandBacks() const;
    void dismissSharedEditHandBack(std::int64_t handBackID);
    // What was typed in the open project and is owed to the server, put off at least once
    // and not on the board yet, in the order it was typed: each place it was typed in shows
    // it as not saved yet, and once the board holds its command, only the board's copy.
    // Observed as `sharedEditHandBacks` (and `snapshot`).
    std::vector<WorkspaceCommand> owedTypedWrites() const;
    // What the error line says once the server has answered well while such a write is
    // still owed: the first one's sentence ("Your comment is not saved yet: …"); none when
    // nothing is owed.
    std::optional<std::string> owedWriteSentence() const;
    // The edits kept on disk for the account whose folder is now the store's, in the sync
    // client and in the session.
    void restoreKeptSharedEdits();

private:
    ProjectBoardMode resolvedOwnershipMode(std::optional<ProjectBoardMode> mode) const;
    void adoptSharedTaskOwnership(TaskResponsibilityState state);

    WorkspaceKernelPort& port_;
    SignedInAccount& account_;
    SharedBoardState state_;
    // After the fields it reads, so it goes before them.
    std::unique_ptr<SharedEditSession> sharedEditSession_;
};

}  // namespace dovede
