#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/agents/reports/AgentOutput.hpp"
#include "core/models/responsibility/AgentOwnershipBasis.hpp"
#include "core/models/agents/tasks/AgentViewer.hpp"
#include "core/models/headsup/HeadsUpRows.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/models/board/TaskSurfaceKind.hpp"
#include "core/models/agents/AgentAttentionAction.hpp"
#include "core/models/agents/AgentBoardAvailability.hpp"
#include "core/models/agents/AgentBoardDisplay.hpp"
#include "core/models/agents/AgentBoardFreshness.hpp"
#include "core/projections/agents/AgentBoardChange.hpp"
#include "core/projections/agents/AgentBoardInputs.hpp"
#include "core/models/agents/AgentBoardProjection.hpp"
#include "core/models/agents/AgentBoardRequest.hpp"
#include "core/models/agents/AgentReopenOutcome.hpp"
#include "core/models/agents/AgentReportsSync.hpp"
#include "core/models/agents/AgentStopOutcome.hpp"
#include "core/models/agents/AgentTaskProjection.hpp"
#include "core/models/agents/WholeSecond.hpp"
#include "core/models/events/WorkspaceEventID.hpp"
#include "core/projections/agents/AgentBoardKept.hpp"
#include "core/services/workspaceapi/AreaClientSource.hpp"
#include "core/stores/agents/AgentDoneWindowStoring.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/agents/AgentsState.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class SignedInAccount;

class AgentTasksClienting;
class WorkspaceKernelPort;
class AccessStore;
class BoardStore;
class HeadsUpStore;
class SelectionStore;
class SharedBoardStore;
class SharedSyncStore;

// The Agents board: its interaction state (surface, selection, provider filter, done
// window, scope generation), the access gate, the memoised board and task expansion, and
// the owner's stop and reopen commands. Reached from the workspace store as
// `store.agents()`; it lives and dies with that store. Main thread only.
//
// No operation here writes `lastError`: the commands return outcomes, the rest change
// observed fields. `subscribe` hears only notifications that carry one of this store's
// fields.
class AgentsStore final : public FeatureStore {
public:
    AgentsStore(WorkspaceKernelPort& port, const AccessStore& access, const BoardStore& board, const HeadsUpStore& headsUp, SelectionStore& selection, SharedBoardStore& sharedBoard, SharedSyncStore& sync, SignedInAccount& account, AreaClientSource<AgentTasksClienting> client,
                std::shared_ptr<AgentDoneWindowStoring> doneWindowStore);
    AgentsStore(const AgentsStore&) = delete;
    AgentsStore& operator=(const AgentsStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onAccountReset() override { resetAgentPresentation(); }
    void onProjectSwitch() override { resetAgentPresentation(); }
    void afterSnapshotChange() override { reconcileAgentSelection(); }

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- Observed fields

    const AgentsState& state() const { return state_; }
    const std::optional<AgentProvider>& agentProviderFilter() const { return state_.providerFilter; }
    const std::optional<WorkItemID>& selectedAgentTaskID() const { return state_.selectedTaskID; }
    // The sync store's record of the acquired board and of the reports' sync time, which
    // the board reads (and its tests write) here too.
    const std::optional<ProjectID>& agentBoardAcquiredProjectID() const;
    const std::optional<AgentReportsSync>& agentReportsSyncedAt() const;
    AgentDoneWindow agentDoneWindow() const { return state_.doneWindow; }

    // Plain writers, notifying only on a change (the reports time on every write). The
    // viewer's choices go through the operations below, which keep the selection valid.
    void setSelectedAgentTaskID(std::optional<WorkItemID> value);
    void setAgentBoardAcquiredProjectID(std::optional<ProjectID> value);
    void setAgentReportsSyncedAt(std::optional<AgentReportsSync> value);

    // Forgets the board's interaction state, in this order: a new account scope
    // generation (the kernel's, see SharedAccountScope), no
    // acquired project, no reports time, the tasks surface, no selection, no provider
    // filter, no requested heads-up row. The done window stays.
    void resetAgentPresentation();

    // --- The access gate (recomputed on every read)

    AgentBoardAvailability agentBoardAvailability() const;
    AgentOwnershipBasis agentOwnershipBasis() const;
    AgentViewer agentViewer() const;
    bool ownsAgentTask(const WorkItemID& taskID) const;
    // By heads-up row identifier: what the viewer may answer from the board.
    std::unordered_map<std::string, AgentAttentionAction> agentSupportedAttentionActions() const;
    // The same for rows already computed, answered as the rows' viewer.
    std::unordered_map<std::string, AgentAttentionAction> offeredAnswers(const HeadsUpRows& rows) const;

    // --- The board's inputs, memoised display and expansion

    AgentBoardInputs agentBoardInputs() const;
    AgentBoardInputs agentBoardInputs(const AgentBoardRequest& request, WholeSecond asOf) const;
    AgentBoardInputs agentBoardInputs(const AgentBoardRequest& request, WholeSecond asOf,
                                      const std::optional<HeadsUpRows>& rows) const;
    AgentBoardProjection agentBoardProjection() const;
    AgentBoardProjection filteredAgentBoardProjection() const;
    AgentBoardFreshness agentBoardFreshness() const;
    // When this project's agent reports were last read; none for another project's read.
    std::optional<Instant> agentReportsKnownAt() const;
    // Rebuilt only when the inputs changed since the last read.
    const AgentBoardDisplay& agentBoardDisplay();
    std::optional<AgentTaskExpansionDisplay> agentTaskExpansion(const WorkItemID& taskID);
    // How many times the memo built the board or an expansion (for tests and benchmarks).
    std::int64_t agentBoardBuildCount() const { return boardBuilds_; }
    std::int64_t agentExpansionBuildCount() const { return expansionBuilds_; }

    // --- Surface, selection, filter, done window, attention and attachments

    bool canSwitchTaskSurface() const;
    bool canShowTaskSurface(TaskSurfaceKind kind) const;
    void showTaskSurface(TaskSurfaceKind kind);
    // Clears the selection once its task has left the filtered board.
    void reconcileAgentSelection();
    void setAgentProviderFilter(std::optional<AgentProvider> value);
    // Selects the task when the filtered board shows it, else clears the selection.
    void selectAgentTask(std::optional<WorkItemID> taskID);
    // Stores the window (notifying on a change) and saves every choice.
    void setAgentDoneWindow(AgentDoneWindow value);
    void openAgentAttention(const WorkItemID& taskID, const std::string& requestID);
    std::vector<TaskAttachment> agentTaskAttachments(const WorkItemID& taskID) const;
    bool canOpenAgentOutputAttachment(const AgentOutput& output, const WorkItemID& taskID) const;
    void openAgentOutputAttachment(const AgentOutput& output, const WorkItemID& taskID);
    // The selection a board task identifier resolves to on the filtered board.
    std::optional<WorkItemID> resolvedAgentSelection(const std::optional<WorkItemID>& taskID) const;

    // --- The owner's commands

    bool canStopAgentAttempt(const AgentTaskProjection& task) const;
    Task<AgentStopOutcome> stopAgentAttempt(WorkItemID taskID, std::string attemptID);
    bool canReopenAgentTask(const AgentTaskProjection& task) const;
    Task<AgentReopenOutcome> reopenAgentTask(WorkItemID taskID, std::string note);

private:
    // The memo's cheap key: the store's state revision and the request and instant of the
    // read. Equal keys mean equal inputs; unequal ones are checked field by field.
    struct MemoKey {
        std::uint64_t stateRevision = 0;
        AgentBoardRequest request;
        WholeSecond asOf;
        friend bool operator==(const MemoKey&, const MemoKey&) = default;
    };
    struct BoardMemo {
        MemoKey key;
        std::uint64_t snapshotRevision = 0;
        // Where the snapshot stood at the make: how often it had been replaced, and the
        // length and last event of its history, which tell the next make what changed.
        std::uint64_t snapshotReplacements = 0;
        std::size_t historySize = 0;
        std::optional<WorkspaceEventID> lastEventID;
        // Without their snapshot, which is the kernel's while `snapshotRevision` is its stamp.
        AgentBoardInputs inputs;
        AgentBoardDisplay display;
    };
    struct ExpansionMemo {
        // The board build the expansion belongs to: a new build means new inputs.
        std::int64_t boardBuild = 0;
        WorkItemID id;
        std::optional<AgentTaskExpansionDisplay> expansion;
    };

    AgentBoardRequest currentRequest() const;
    // The inputs without the snapshot and its agent work.
    AgentBoardInputs gatherInputs(const AgentBoardRequest& request, WholeSecond asOf,
                                  const std::optional<HeadsUpRows>& rows) const;
    MemoKey currentKey() const;
    // Equal inputs, with the snapshots (and their agent work) compared by their change stamps.
    bool sameInputs(const AgentBoardInputs& lhs, std::uint64_t lhsSnapshot, const AgentBoardInputs& rhs,
                    std::uint64_t rhsSnapshot) const;
    const BoardMemo& boardMemo();
    // What changed since the memo's make, as far as the store can tell.
    AgentBoardChange boardChange(const AgentBoardInputs& inputs, const WorkspaceSnapshot& snapshot) const;
    void saveDoneWindow(AgentDoneWindow value);

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    const BoardStore& board_;
    const HeadsUpStore& headsUp_;
    SelectionStore& selection_;
    SharedBoardStore& sharedBoard_;
    SharedSyncStore& sync_;
    SignedInAccount& account_;
    AreaClientSource<AgentTasksClienting> client_;
    std::shared_ptr<AgentDoneWindowStoring> doneWindowStore_;
    AgentsState state_;
    // Not observed: writing them re-renders nothing.
    std::optional<BoardMemo> boardMemo_;
    // The records and cards of the memo's board, which the next make reuses where their
    // inputs are unchanged.
    AgentBoardKept boardKept_;
    std::optional<ExpansionMemo> expansionMemo_;
    std::int64_t boardBuilds_ = 0;
    std::int64_t expansionBuilds_ = 0;
};

}  // namespace dovede
