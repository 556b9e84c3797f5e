// The Agents board's state value with its writers and reset, the access gate, and the
// surface, selection, filter, done window, attention and attachment operations.
#include "core/stores/agents/AgentsStore.hpp"

#include <algorithm>

#include "core/projections/board/TaskSurfaceProjector.hpp"
#include "core/projections/agents/AgentBoardDisplayFactory.hpp"
#include "core/projections/agents/AgentOwnership.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/headsup/HeadsUpStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"

namespace dovede {

namespace {

using Field = WorkspaceStoreField;

}  // namespace

// Keeps references to the neighbouring stores, so they must outlive this one. The done window
// store is optional and is checked for null wherever it is used.
AgentsStore::AgentsStore(WorkspaceKernelPort& port, const AccessStore& access, const BoardStore& board, const HeadsUpStore& headsUp, SelectionStore& selection, SharedBoardStore& sharedBoard, SharedSyncStore& sync, SignedInAccount& account,
                         AreaClientSource<AgentTasksClienting> client,
                         std::shared_ptr<AgentDoneWindowStoring> doneWindowStore)
    : port_(port), access_(access), board_(board), headsUp_(headsUp), selection_(selection), sharedBoard_(sharedBoard), sync_(sync), account_(account), client_(std::move(client)), doneWindowStore_(std::move(doneWindowStore)) {
    // Set directly rather than through the port, so no change is announced during construction.
    // Without a store, or with nothing stored, the window is `day`.
    if (doneWindowStore_) state_.doneWindow = doneWindowStore_->loadAgentDoneWindow().value_or(AgentDoneWindow::day);
    // The callback captures `this`, so it must not be called once this store is gone.
    selection_.routeAgentTaskSelection([this](WorkItemID taskID) {
        // Resolved against the filtered board the viewer will see, with the filter cleared.
        setAgentProviderFilter(std::nullopt);
        selectAgentTask(std::move(taskID));
    });
}

// The scope generation is listed here because `resetAgentPresentation` announces it, although the
// number itself is raised in the port.
WorkspaceStoreFieldSet AgentsStore::fields() {
    return {Field::agentProviderFilter, Field::selectedAgentTaskID, Field::agentDoneWindow,
            Field::agentBoardScopeGeneration};
}

WorkspaceStoreSubscription AgentsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    // The board also shows the sync store's record of the acquired board and reports time.
    WorkspaceStoreFieldSet heard = fields();
    heard.insert(Field::agentBoardAcquiredProjectID);
    heard.insert(Field::agentReportsSyncedAt);
    // One matching field is enough, and the observer then receives the whole changed set,
    // including fields it did not ask for.
    return port_.subscribe([heard, observer = std::move(observer)](const WorkspaceStoreFieldSet& changed) {
        if (changed.intersects(heard)) observer(changed);
    });
}

const std::optional<ProjectID>& AgentsStore::agentBoardAcquiredProjectID() const {
    return sync_.agentBoardAcquiredProjectID();
}
const std::optional<AgentReportsSync>& AgentsStore::agentReportsSyncedAt() const {
    return sync_.agentReportsSyncedAt();
}

// --- Writers

void AgentsStore::setSelectedAgentTaskID(std::optional<WorkItemID> value) {
    port_.write(Field::selectedAgentTaskID, state_.selectedTaskID, std::move(value));
}
// The sync store holds this record; the call is passed on so that a reset can clear it along with
// the board's own choices.
void AgentsStore::setAgentBoardAcquiredProjectID(std::optional<ProjectID> value) {
    sync_.setAgentBoardAcquiredProjectID(std::move(value));
}
void AgentsStore::setAgentReportsSyncedAt(std::optional<AgentReportsSync> value) {
    sync_.setAgentReportsSyncedAt(std::move(value));
}

// Clears what belongs to the account or project being left: the acquired board, the reports time,
// the selection, the filter and the requested heads-up row. The done window stays, being a
// preference kept between launches.
void AgentsStore::resetAgentPresentation() {
    WorkspaceKernelPort::Transaction transaction(port_);
    port_.raiseAccountScope();
    port_.notify(Field::agentBoardScopeGeneration);
    // With no acquired project the access gate cannot answer ready, so the board stays closed
    // until a project is recorded again.
    setAgentBoardAcquiredProjectID(std::nullopt);
    setAgentReportsSyncedAt(std::nullopt);
    selection_.setTaskSurfaceKind(TaskSurfaceKind::tasks);
    setSelectedAgentTaskID(std::nullopt);
    // Written straight to the port: the selection is already cleared, so the reconciling done by
    // `setAgentProviderFilter` has nothing left to do.
    port_.write(Field::agentProviderFilter, state_.providerFilter, std::optional<AgentProvider>());
    selection_.setRequestedHeadsUpRowID(std::nullopt);
}

// --- The access gate

AgentBoardAvailability AgentsStore::agentBoardAvailability() const {
    // The first check that fails decides the answer, so the order matters: the project's binding
    // and contract version, then the user, the workspace, the project in it, the membership, and
    // last whether the data has arrived.
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) return AgentBoardAvailability::noSharedProject();
    // Contract versions 4 and 5 pass. Version 3 reports that Agents is not enabled, while version
    // 6 asks for an update.
    if (binding->eventContractVersion < 4) return AgentBoardAvailability::unavailable("Agents is not enabled for this project.");
    if (binding->eventContractVersion > 5) return AgentBoardAvailability::updateRequired();
    const auto user = account_.userID();
    if (!user) return AgentBoardAvailability::accessRevoked();
    const auto workspace = access_.activeSharedWorkspace();
    if (!workspace) {
        // A missing workspace means lost access only after a workspace listing has been accepted.
        // Before that it may simply not have arrived, so the board reports loading.
        return account_.hasAcceptedWorkspaceListing() ? AgentBoardAvailability::accessRevoked()
                                                     : AgentBoardAvailability::loading();
    }
    if (workspace->deletedAt) return AgentBoardAvailability::accessRevoked();
    const auto& projects = workspace->projects;
    if (std::none_of(projects.begin(), projects.end(),
                     [&](const auto& project) { return project.id == binding->serverProjectID; })) {
        return AgentBoardAvailability::accessRevoked();
    }
    const auto& members = workspace->members;
    // The owner passes without being in the member list; everyone else must be found there.
    if (workspace->ownerUserID != *user &&
        std::none_of(members.begin(), members.end(), [&](const auto& member) { return member.userID == *user; })) {
        return AgentBoardAvailability::accessRevoked();
    }
    // The record names one project. After a switch from project A to B it still names A, so the
    // board is loading until B is acquired.
    if (agentBoardAcquiredProjectID() == std::optional(port_.activeProjectID())) return AgentBoardAvailability::ready();
    return AgentBoardAvailability::loading();
}

AgentOwnershipBasis AgentsStore::agentOwnershipBasis() const {
    AgentOwnershipBasis basis;
    if (const auto binding = port_.activeSharedProjectBinding()) basis.boardMode = binding->boardMode;
    basis.contextOnlyIDs = access_.contextOnlyWorkItemIDs();
    basis.recordedOwners = sharedBoard_.sharedTaskOwners();
    basis.collective = access_.ownershipBasis();
    basis.blockerOwnerNames = access_.blockerOwnerNames();
    const auto& folded = sharedBoard_.sharedTaskResponsibilityState();
    // A state that is only seeded is left out, so the ownership rules don't take it for a folded
    // one.
    if (!folded.isSeeded) basis.folded = folded;
    return basis;
}

AgentViewer AgentsStore::agentViewer() const { return AgentViewer::make(account_.userID(), access_.viewer()); }

bool AgentsStore::ownsAgentTask(const WorkItemID& taskID) const {
    return AgentOwnership::owns(taskID, account_.userID(), port_.snapshot(), agentOwnershipBasis());
}

// Covers all current heads-up items for the current viewer. An empty or closed board is not
// handled here: the availability is passed on for the ownership rules to weigh.
std::unordered_map<std::string, AgentAttentionAction> AgentsStore::agentSupportedAttentionActions() const {
    const auto& snapshot = port_.snapshot();
    return AgentOwnership::supportedActions(snapshot, snapshot.agentWorkByItemID, headsUp_.headsUpItems(),
                                            agentBoardAvailability(), agentViewer(), agentOwnershipBasis());
}

// Same rules as `agentSupportedAttentionActions`, but items and viewer both come from the given
// rows, so the two cannot belong to different moments.
std::unordered_map<std::string, AgentAttentionAction> AgentsStore::offeredAnswers(const HeadsUpRows& rows) const {
    const auto& snapshot = port_.snapshot();
    return AgentOwnership::supportedActions(snapshot, snapshot.agentWorkByItemID, rows.items, agentBoardAvailability(),
                                            rows.viewer.agent, agentOwnershipBasis());
}

// --- Surface, selection, filter and done window

bool AgentsStore::canSwitchTaskSurface() const { return !selection_.isCreatingTask(); }

bool AgentsStore::canShowTaskSurface(TaskSurfaceKind kind) const {
    // Asking for the surface already shown is allowed even while a task is being created; only a
    // real change is held back.
    return selection_.taskSurfaceKind() == kind || canSwitchTaskSurface();
}

void AgentsStore::showTaskSurface(TaskSurfaceKind kind) {
    if (!canShowTaskSurface(kind)) return;
    WorkspaceKernelPort::Transaction transaction(port_);
    selection_.setTaskSurfaceKind(kind);
    // Each surface checks its own selection on arrival. During task creation the other branch can
    // be reached only when that surface was already showing, and the selection is then left alone.
    if (kind == TaskSurfaceKind::agents) {
        reconcileAgentSelection();
    } else if (!selection_.isCreatingTask()) {
        selection_.sanitizeSelection();
    }
}

std::optional<WorkItemID> AgentsStore::resolvedAgentSelection(const std::optional<WorkItemID>& taskID) const {
    if (!taskID) return std::nullopt;
    // Uses the filtered projection, so a task hidden by the provider filter cannot be selected.
    return AgentBoardDisplayFactory::resolveSelection(taskID, filteredAgentBoardProjection());
}

void AgentsStore::reconcileAgentSelection() {
    if (!state_.selectedTaskID) return;
    // Only clears a selection that no longer resolves; one that does is left as it was stored.
    if (!resolvedAgentSelection(state_.selectedTaskID)) setSelectedAgentTaskID(std::nullopt);
}

void AgentsStore::setAgentProviderFilter(std::optional<AgentProvider> value) {
    WorkspaceKernelPort::Transaction transaction(port_);
    // The filter is written first because reconciling reads the board through it. If the selected
    // task belongs to one provider and the filter moves to another, the selection is cleared in
    // the same transaction.
    port_.write(Field::agentProviderFilter, state_.providerFilter, value);
    reconcileAgentSelection();
}

// A task that doesn't resolve clears the selection rather than keeping the earlier one.
void AgentsStore::selectAgentTask(std::optional<WorkItemID> taskID) {
    setSelectedAgentTaskID(resolvedAgentSelection(taskID));
}

void AgentsStore::setAgentDoneWindow(AgentDoneWindow value) {
    port_.write(Field::agentDoneWindow, state_.doneWindow, value);
    // Saved on every call, even when the value equals the current one.
    saveDoneWindow(value);
}

void AgentsStore::saveDoneWindow(AgentDoneWindow value) {
    // Without a store the choice lasts only as long as this object.
    if (doneWindowStore_) doneWindowStore_->saveAgentDoneWindow(value);
}

// --- Attention and attachments

void AgentsStore::openAgentAttention(const WorkItemID& taskID, const std::string& requestID) {
    // Searches the whole board, not the filtered one, so a request can be opened while its task is
    // filtered out. Each failed lookup returns before the transaction, so an outdated task or
    // request identifier changes nothing.
    const AgentBoardProjection board = agentBoardProjection();
    const auto task = std::find_if(board.tasks.begin(), board.tasks.end(),
                                   [&](const AgentTaskProjection& candidate) { return candidate.id == taskID; });
    if (task == board.tasks.end()) return;
    const auto entry = std::find_if(task->attention.begin(), task->attention.end(),
                                    [&](const auto& attention) { return attention.id == requestID; });
    if (entry == task->attention.end()) return;
    const auto* headsUp = std::get_if<AgentAttentionAction::HeadsUp>(&entry->action.value);
    // Only attention whose action points to a heads-up row leads anywhere from here.
    if (headsUp == nullptr) return;
    WorkspaceKernelPort::Transaction transaction(port_);
    // The row is requested before the section changes, so the target is already set when the
    // heads-up section is chosen.
    selection_.setRequestedHeadsUpRowID(headsUp->rowID);
    selection_.setSelectedNavigation(NavigationSection::headsUp);
}

std::vector<TaskAttachment> AgentsStore::agentTaskAttachments(const WorkItemID& taskID) const {
    // Every refusal below gives the same empty list as a task without attachments, so a caller
    // cannot tell the two apart.
    if (!agentBoardAvailability().isReady()) return {};
    if (!board_.taskSurface(false).boardItemIDs.contains(taskID)) return {};
    const auto& snapshot = port_.snapshot();
    if (!snapshot.agentWorkByItemID.contains(taskID)) return {};
    if (access_.contextOnlyWorkItemIDs().contains(taskID)) return {};
    if (const auto collective = access_.ownershipBasis()) {
        // Only a definite no refuses. When the collective rules give no answer, or there are none,
        // the attachments are still listed.
        if (collective->mayEdit(taskID, account_.userID()) == std::optional(false)) return {};
    }
    const auto found = snapshot.attachmentsByWorkItem.find(taskID);
    return found == snapshot.attachmentsByWorkItem.end() ? std::vector<TaskAttachment>{} : found->second;
}

bool AgentsStore::canOpenAgentOutputAttachment(const AgentOutput& output, const WorkItemID& taskID) const {
    const auto& snapshot = port_.snapshot();
    const auto work = snapshot.agentWorkByItemID.find(taskID);
    if (work == snapshot.agentWorkByItemID.end()) return false;
    const auto& outputs = work->second.outputs;
    // The output must still be among those recorded for the task; a copy kept from an earlier
    // state of the board is refused once the record differs.
    if (std::find(outputs.begin(), outputs.end(), output) == outputs.end()) return false;
    const auto* attachment = std::get_if<AgentOutputLocator::Attachment>(&output.locator.value);
    if (attachment == nullptr) return false;
    // Going through `agentTaskAttachments` applies its access checks here too, so an attachment
    // the viewer may not list cannot be opened through an output.
    const auto attachments = agentTaskAttachments(taskID);
    return std::any_of(attachments.begin(), attachments.end(),
                       [&](const TaskAttachment& candidate) { return candidate.id.rawValue == attachment->id; });
}

void AgentsStore::openAgentOutputAttachment(const AgentOutput& output, const WorkItemID& taskID) {
    // Asked again at the moment of opening, since access or the outputs may have changed after the
    // control was shown.
    if (!canOpenAgentOutputAttachment(output, taskID)) return;
    WorkspaceKernelPort::Transaction transaction(port_);
    // Leads the viewer to the task in the work section; the attachment itself is not opened here.
    selection_.selectItem(taskID);
    selection_.setSelectedNavigation(NavigationSection::work);
}

// --- Whether the owner's controls are offered

bool AgentsStore::canStopAgentAttempt(const AgentTaskProjection& task) const {
    // Judged from the current gate, viewer, snapshot and ownership on each call, so the answer may
    // change between showing the control and using it.
    return AgentOwnership::canStop(task, agentBoardAvailability(), agentViewer(), port_.snapshot(),
                                   agentOwnershipBasis());
}

bool AgentsStore::canReopenAgentTask(const AgentTaskProjection& task) const {
    return AgentOwnership::canReopen(task, agentBoardAvailability(), agentViewer(), port_.snapshot(),
                                     agentOwnershipBasis());
}

}  // namespace dovede
