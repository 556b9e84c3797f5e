// Where the user's focus is: the selected task and assumption, the new-task composer and
// the unblock flow, in which a task created from a blocked task is linked to it and, once
// completed, offers to clear the blocked task's blocker.
#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

std::optional<std::string> trimmedNonEmptyForConfirmation(std::string_view text) {
    std::string trimmed = text::trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

}  // namespace

void WorkspaceStore::selectItem(std::optional<WorkItemID> itemID) {
    Transaction transaction(*this);
    if (separatesAgentTasks_ && itemID && snapshot_.agentWorkByItemID.contains(*itemID)) {
        setIsCreatingTask(false);
        presentation_.pendingUnblockingSourceItemID.reset();
        setTaskSurfaceKind(TaskSurfaceKind::agents);
        // Resolved against the filtered board the viewer will see, with the filter cleared.
        agents_->setAgentProviderFilter(std::nullopt);
        agents_->selectAgentTask(std::move(itemID));
        return;
    }
    setTaskSurfaceKind(TaskSurfaceKind::tasks);
    presentation_.pendingUnblockingSourceItemID.reset();
    setSelectedItemID(std::move(itemID));
    setIsCreatingTask(false);
}

void WorkspaceStore::sanitizeSelection() { sanitizeSelection(presentation_.displayMode); }

void WorkspaceStore::sanitizeTaskSelection(WorkspaceDisplayMode mode) {
    if (presentation_.selectedNavigation == NavigationSection::work) sanitizeSelection(mode);
}

void WorkspaceStore::sanitizeSelection(WorkspaceDisplayMode taskDisplayMode) {
    // Asked of one task at a time: building the whole surface for it would make every
    // edit cost as much as the project is large.
    const bool inWork = presentation_.selectedNavigation == NavigationSection::work;
    const bool personalOnly = taskDisplayMode == WorkspaceDisplayMode::focusLists;
    auto passes = [&](const WorkItemID& id) {
        if (!inWork) return access_->isHumanSelectable(id);
        const TaskSurfaceMembership membership = board_->taskSurfaceMembership(id, true);
        return personalOnly ? membership.personal : membership.onBoard;
    };

    setSelectedItemID(WorkspacePresentationState::repairedItemSelection(presentation_.selectedItemID, passes, [&] {
        const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot_);
        return sortedWorkItems(snapshot_, &assumptionBlocked);
    }));
    setSelectedAssumptionID(
        WorkspacePresentationState::repairedAssumptionSelection(presentation_.selectedAssumptionID, snapshot_));
}

std::vector<WorkLane> WorkspaceStore::creatableLanes() const {
    auto binding = activeSharedProjectBinding();
    if (binding && binding->boardMode == ProjectBoardMode::collective) return {WorkLane::backlog, WorkLane::inProgress};
    return {WorkLane::backlog, WorkLane::inProgress, WorkLane::done};
}

void WorkspaceStore::beginCreatingTask(WorkLane lane) {
    Transaction transaction(*this);
    setTaskSurfaceKind(TaskSurfaceKind::tasks);
    presentation_.pendingUnblockingSourceItemID.reset();
    setCreationLane(WorkspacePresentationState::creationLaneFor(lane, creatableLanes()));
    setIsCreatingTask(true);
    setSelectedItemID(std::nullopt);
}

void WorkspaceStore::openTaskCreator(WorkLane lane) {
    Transaction transaction(*this);
    setSelectedNavigation(NavigationSection::work);
    beginCreatingTask(lane);
}

void WorkspaceStore::openTaskCreatorToUnblock(const WorkItemID& blockedItemID, WorkLane lane) {
    Transaction transaction(*this);
    openTaskCreator(lane);
    presentation_.pendingUnblockingSourceItemID = blockedItemID;
}

Task<void> WorkspaceStore::linkCreatedTaskToPendingUnblocker(WorkItemID createdItemID) {
    if (!presentation_.pendingUnblockingSourceItemID) co_return;
    // Taken before anything waits, so one opening of the composer links at most one task.
    const WorkItemID blockedItemID = *presentation_.pendingUnblockingSourceItemID;
    presentation_.pendingUnblockingSourceItemID.reset();

    WorkspaceCommand command = WorkspaceCommand::LinkUnblockingTask{nextCommandID(), createdItemID, blockedItemID};
    if (!isActiveProjectShared()) {
        dispatch(command);
        co_return;
    }
    if (auto refusal = access_->ownerOnlyRefusal(command)) {
        setLastError(std::move(refusal));
        co_return;
    }
    (void)co_await submitSharedCommand(command, SharedWriteKind::followUp);
}

void WorkspaceStore::registerUnblockingCompletionIfNeeded(const WorkItemID& itemID) {
    auto item = snapshot_.workItems.find(itemID);
    if (item == snapshot_.workItems.end() || item->second.status != WorkStatus::complete) return;
    auto link = snapshot_.unblockingLinks.find(itemID);
    if (link == snapshot_.unblockingLinks.end()) return;
    const WorkItemID& blockedItemID = link->second;
    auto blocker = snapshot_.blockers.find(blockedItemID);
    if (blocker == snapshot_.blockers.end()) return;
    if (snapshot_.agentWorkByItemID.contains(blockedItemID)) return;

    std::optional<std::string> blockedTitle;
    if (auto blocked = snapshot_.workItems.find(blockedItemID); blocked != snapshot_.workItems.end()) {
        blockedTitle = trimmedNonEmptyForConfirmation(blocked->second.title);
    }
    if (!blockedTitle) blockedTitle = trimmedNonEmptyForConfirmation(blocker->second.title);
    setPendingUnblockingConfirmation(UnblockingConfirmation{itemID, blockedItemID, item->second.title,
                                                            blockedTitle.value_or("the originating task")});
}

void WorkspaceStore::confirmPendingUnblock() {
    Transaction transaction(*this);
    if (!presentation_.pendingUnblockingConfirmation) return;
    const WorkItemID blockedItemID = presentation_.pendingUnblockingConfirmation->blockedItemID;
    clearBlocker(blockedItemID);
    setPendingUnblockingConfirmation(std::nullopt);
}

void WorkspaceStore::cancelPendingUnblock() { setPendingUnblockingConfirmation(std::nullopt); }

void WorkspaceStore::openTaskExpanded(const WorkItemID& itemID) {
    Transaction transaction(*this);
    selectItem(itemID);
    if (presentation_.taskSurfaceKind == TaskSurfaceKind::agents) return;
    const std::int64_t requestID = presentation_.expandedTaskEditorRequest ? presentation_.expandedTaskEditorRequest->requestID + 1 : 1;
    setExpandedTaskEditorRequest(ExpandedTaskEditorRequest{itemID, requestID});
}

std::optional<std::string> WorkspaceStore::takeLastError() {
    std::optional<std::string> taken = lastError_;
    if (taken) setLastError(std::nullopt);
    return taken;
}

}  // namespace dovede
