#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/blockers/BlockerKind.hpp"
#include "core/models/board/CollectiveTaskCardAction.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/board/WorkLane.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class SignedInAccount;

class WorkspaceKernelPort;
class AccessStore;
class SelectionStore;
class AccountDataFolder;

// Creating, editing, blocking, moving and completing tasks, and the take and release of a
// collective card: each builds one command and hands it to the store's one dispatch road,
// after the checks that must come before the command exists. Reached from the workspace
// store as `store.editing()`; it lives and dies with that store.
//
// It keeps no state and writes no observed field of its own: what an edit changes shows in
// the store's snapshot and `lastError` and in the selection store's fields, each operation
// told once.
//
// Task identifiers are taken by value: a caller may pass one that lives in the store's
// snapshot or selection, which these operations replace.
class TaskEditingStore final : public FeatureStore {
public:
    // A shared create that found no server: said in `lastError` in place of the transfer's
    // own words, which name the server's address. The composer keeps what was typed and
    // shows the sentence on at most three lines.
    static constexpr std::string_view serverUnreachedCreateMessage =
        "The workspace server could not be reached, so the task was not created. Try again once you are back online.";

    TaskEditingStore(WorkspaceKernelPort& port, const AccessStore& access, SelectionStore& selection, const AccountDataFolder& folder, SignedInAccount& account);
    TaskEditingStore(const TaskEditingStore&) = delete;
    TaskEditingStore& operator=(const TaskEditingStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // --- Creating

    // Creates a task and answers its identifier once it exists: at once for a local
    // project, after the shared write for a shared one; none when it was not created.
    Task<std::optional<WorkItemID>> createWorkItemAndWait(std::string title, std::string summary, WorkStatus status,
                                                          std::string suggestedRecovery);
    // Creates a task; answers its identifier for a local project and none for a shared
    // one, whose creation completes in the background.
    std::optional<WorkItemID> createWorkItem(std::string title, std::string summary, WorkStatus status,
                                             std::string suggestedRecovery);
    Task<std::optional<WorkItemID>> submitCreateWorkItem(WorkspaceCommand command);
    // Selects the task the create command made, if it exists, and closes the composer.
    std::optional<WorkItemID> finishCreateWorkItem(const WorkspaceCommand& command);

    // --- Editing and blocking

    void updateWorkItemCore(WorkItemID itemID, std::string_view title, std::string_view summary);
    void updateSelectedItem(std::string_view title, std::string_view summary, WorkStatus status,
                            std::string_view blockerReason, BlockerKind blockerKind, std::string_view suggestedRecovery);
    void updateBlocker(WorkItemID itemID, BlockerKind kind, std::string_view reason,
                       const std::optional<PersonID>& ownerID);
    // Clears the blocker of a task that has one.
    void clearBlocker(WorkItemID itemID);

    // --- Moving

    // Moves the task to the lane's default status, selects it and closes the composer; a
    // refused move changes neither selection nor composer.
    void moveItem(WorkItemID itemID, WorkLane lane);
    void completeItem(WorkItemID itemID);
    // Take or release from a card or the inspector, sent as the claim or release command.
    // A take the responsibility state already refuses (still syncing, just taken) sends
    // nothing and leaves its sentence in `lastError`.
    void performCollectiveAction(const WorkItemID& itemID, CollectiveTaskCardAction action);

private:
    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    SelectionStore& selection_;
    const AccountDataFolder& folder_;
    SignedInAccount& account_;
};

}  // namespace dovede
