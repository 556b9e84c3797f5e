/*
 * Moves the user's attention around the workspace and keeps it on what can still be selected.
 * Setters tell a changed observed value through the kernel port; operations made of several writes
 * open a transaction, and these nest, since one operation calls another. The blocked task behind
 * an open composer is held outside the observed fields: opening the composer to unblock sets it,
 * linking the created task consumes it, and selecting a task or beginning another one clears it.
 * Kept inspector drafts are read first, then pruned of gone projects, and only then used to reopen
 * a composer.
 */
#include "core/stores/selection/SelectionStore.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/sync/StrandedSharedWrites.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/selection/SelectionProjection.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/support/text/TrimmedText.hpp"

namespace dovede {

SelectionStore::SelectionStore(WorkspaceKernelPort& port, const AccessStore& access, const BoardStore& board,
                               const AccountDataFolder& folder, bool separatesAgentTasks,
                               GoneDraftsHandBack handBackGoneDrafts)
    : port_(port),
      access_(access),
      board_(board),
      folder_(folder),
      separatesAgentTasks_(separatesAgentTasks),
      keptInspectorDrafts_(port.scheduler()),
      handBackGoneDrafts_(std::move(handBackGoneDrafts)) {
    // The callback uses the drafts keeper, `lastBound_` and the hand-back. `projectsWatch_` is
    // declared after them, so it is destroyed before them; keep that order in the header.
    projectsWatch_ = subscribeToFields(
        port_,
        {WorkspaceStoreField::projects, WorkspaceStoreField::sharedWorkspaces, WorkspaceStoreField::sharedProjectBindings},
        [this](const WorkspaceStoreFieldSet&) { dropKeptDraftsOfGoneProjects(); });
}

// A newly observed field must be added here, or `subscribe` and `ownFields` miss it. The blocked
// task waiting for its unblocker is left out: it changes without a notification.
WorkspaceStoreFieldSet SelectionStore::fields() {
    return {WorkspaceStoreField::selectedNavigation,
            WorkspaceStoreField::displayMode,
            WorkspaceStoreField::selectedItemID,
            WorkspaceStoreField::selectedAssumptionID,
            WorkspaceStoreField::isCreatingTask,
            WorkspaceStoreField::creationLane,
            WorkspaceStoreField::pendingUnblockingConfirmation,
            WorkspaceStoreField::expandedTaskEditorRequest,
            WorkspaceStoreField::taskSurfaceKind,
            WorkspaceStoreField::requestedHeadsUpRowID,
            WorkspaceStoreField::presentedSheets};
}

WorkspaceStoreSubscription SelectionStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

// --- Writers

void SelectionStore::setSelectedNavigation(NavigationSection value) {
    // Unlike a change of display mode, a change of section does not repair the selection here.
    port_.write(WorkspaceStoreField::selectedNavigation, state_.selectedNavigation, value);
}

void SelectionStore::setDisplayMode(WorkspaceDisplayMode value) {
    // Compared by hand rather than through `port_.write`, because the repair below must run only
    // after a real change.
    if (state_.displayMode == value) return;
    state_.displayMode = value;
    port_.notify(WorkspaceStoreField::displayMode);
    // Outside the work section the display mode plays no part in what may be selected, so there is
    // nothing to repair.
    if (state_.selectedNavigation != NavigationSection::work) return;
    sanitizeSelection(value);
}

void SelectionStore::setSelectedItemID(std::optional<WorkItemID> value) {
    port_.write(WorkspaceStoreField::selectedItemID, state_.selectedItemID, std::move(value));
}

void SelectionStore::setSelectedAssumptionID(std::optional<AssumptionID> value) {
    port_.write(WorkspaceStoreField::selectedAssumptionID, state_.selectedAssumptionID, std::move(value));
}

void SelectionStore::setIsCreatingTask(bool value) {
    port_.write(WorkspaceStoreField::isCreatingTask, state_.isCreatingTask, value);
}

void SelectionStore::setCreationLane(WorkLane value) {
    port_.write(WorkspaceStoreField::creationLane, state_.creationLane, value);
}

void SelectionStore::setPendingUnblockingConfirmation(std::optional<UnblockingConfirmation> value) {
    // The question is shown while it is pending, and about the task it now names.
    WorkspaceKernelPort::Transaction transaction(port_);
    if (value) {
        presentSheet(PresentedSheet{PresentedSheet::UnblockingQuestion{value->itemID}});
    } else {
        dismissSheet(SheetKind::unblockingQuestion);
    }
    // Must stay last: it moves `value` away, and the branch above still reads the task from it.
    port_.write(WorkspaceStoreField::pendingUnblockingConfirmation, state_.pendingUnblockingConfirmation,
                  std::move(value));
}

void SelectionStore::setExpandedTaskEditorRequest(std::optional<ExpandedTaskEditorRequest> value) {
    port_.write(WorkspaceStoreField::expandedTaskEditorRequest, state_.expandedTaskEditorRequest, std::move(value));
}

void SelectionStore::setTaskSurfaceKind(TaskSurfaceKind value) {
    port_.write(WorkspaceStoreField::taskSurfaceKind, state_.taskSurfaceKind, value);
}

void SelectionStore::setRequestedHeadsUpRowID(std::optional<std::string> value) {
    port_.write(WorkspaceStoreField::requestedHeadsUpRowID, state_.requestedHeadsUpRowID, std::move(value));
}

// --- Sheets

std::optional<PresentedSheet> SelectionStore::presentedSheet(SheetKind kind) const {
    // The first match is enough, since `presentSheet` keeps at most one sheet of a kind.
    for (const auto& sheet : state_.presentedSheets) {
        if (sheet.kind() == kind) return sheet;
    }
    return std::nullopt;
}

void SelectionStore::presentSheet(PresentedSheet sheet) {
    // Edited as a copy, so that `port_.write` gets the stored list and the new one side by side.
    auto sheets = state_.presentedSheets;
    const auto open = std::ranges::find(sheets, sheet.kind(), &PresentedSheet::kind);
    if (open != sheets.end()) {
        // Another opening of a kind already open takes its place.
        *open = std::move(sheet);
    } else {
        sheets.push_back(std::move(sheet));
    }
    port_.write(WorkspaceStoreField::presentedSheets, state_.presentedSheets, std::move(sheets));
}

void SelectionStore::dismissSheet(SheetKind kind) {
    auto sheets = state_.presentedSheets;
    std::erase_if(sheets, [kind](const PresentedSheet& sheet) { return sheet.kind() == kind; });
    port_.write(WorkspaceStoreField::presentedSheets, state_.presentedSheets, std::move(sheets));
}

// --- Selecting

void SelectionStore::selectItem(std::optional<WorkItemID> itemID) {
    WorkspaceKernelPort::Transaction transaction(port_);
    if (agentTaskSelector_ && separatesAgentTasks_ && itemID &&
        port_.snapshot().agentWorkByItemID.contains(*itemID)) {
        setIsCreatingTask(false);
        // Without this, the next task created would be linked to a blocked task the user has
        // already moved away from.
        state_.pendingUnblockingSourceItemID.reset();
        setTaskSurfaceKind(TaskSurfaceKind::agents);
        agentTaskSelector_(std::move(*itemID));
        return;
    }
    setTaskSurfaceKind(TaskSurfaceKind::tasks);
    state_.pendingUnblockingSourceItemID.reset();
    setSelectedItemID(std::move(itemID));
    setIsCreatingTask(false);
}

void SelectionStore::sanitizeSelection() { sanitizeSelection(state_.displayMode); }

void SelectionStore::sanitizeTaskSelection(WorkspaceDisplayMode mode) {
    if (state_.selectedNavigation == NavigationSection::work) sanitizeSelection(mode);
}

// Judges the current selection by a rule that depends on the section. In work, the task must
// belong to the surface of the given mode: with focus lists, a task that is on the board but not
// personal does not pass. Elsewhere it is enough that a person may select it.
void SelectionStore::sanitizeSelection(WorkspaceDisplayMode taskDisplayMode) {
    // Asked of one task at a time: building the whole surface for it would make every
    // edit cost as much as the project is large.
    const bool inWork = state_.selectedNavigation == NavigationSection::work;
    const bool personalOnly = taskDisplayMode == WorkspaceDisplayMode::focusLists;
    auto passes = [&](const WorkItemID& id) {
        if (!inWork) return access_.isHumanSelectable(id);
        const TaskSurfaceMembership membership = board_.taskSurfaceMembership(id, true);
        return personalOnly ? membership.personal : membership.onBoard;
    };

    const WorkspaceSnapshot& snapshot = port_.snapshot();
    // The sorted list is handed over as a callable, so the blocked set and the sorting cost
    // something only if the repair asks for them.
    setSelectedItemID(WorkspacePresentationState::repairedItemSelection(state_.selectedItemID, passes, [&] {
        const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot);
        return sortedWorkItems(snapshot, &assumptionBlocked);
    }));
    setSelectedAssumptionID(WorkspacePresentationState::repairedAssumptionSelection(state_.selectedAssumptionID, snapshot));
}

std::optional<WorkItem> SelectionStore::selectedItem() const {
    // The access store is asked only when something is selected, so the dereference is never
    // reached on an empty selection.
    const bool selectable = state_.selectedItemID && access_.isHumanSelectable(*state_.selectedItemID);
    return SelectionProjection::selectedItem(port_.snapshot(), state_.selectedItemID, selectable);
}

void SelectionStore::openTaskExpanded(const WorkItemID& itemID) {
    WorkspaceKernelPort::Transaction transaction(port_);
    selectItem(itemID);
    // `selectItem` has just set the surface, so this tells which road it took: an agent task gets
    // no expanded editor.
    if (state_.taskSurfaceKind == TaskSurfaceKind::agents) return;
    // The number grows so that asking again for the same task is still a new value: the first
    // request carries 1, the next 2. With equal requests the second would look like no change.
    const std::int64_t requestID = state_.expandedTaskEditorRequest ? state_.expandedTaskEditorRequest->requestID + 1 : 1;
    setExpandedTaskEditorRequest(ExpandedTaskEditorRequest{itemID, requestID});
}

void SelectionStore::dropItem(WorkItemID itemID, WorkLane lane) {
    // The one setter of a drop's selection: the board leaves it to the store. The move
    // is judged once, on the dispatch road.
    WorkspaceKernelPort::Transaction transaction(port_);
    // Selected before the move is judged, so a refused move still leaves the dropped card
    // selected. After an accepted one, `followMovedItem` sets the same selection again.
    setSelectedItemID(itemID);
    if (port_.routeLaneChange(itemID, lane)) followMovedItem(itemID, lane);
}

// Call it once the move is in the snapshot: the unblocking check reads the task's status from
// there and offers nothing unless it is complete.
void SelectionStore::followMovedItem(const WorkItemID& itemID, WorkLane lane) {
    setSelectedItemID(itemID);
    setIsCreatingTask(false);
    if (lane == WorkLane::done) registerUnblockingCompletionIfNeeded(itemID);
}

void SelectionStore::routeAgentTaskSelection(AgentTaskSelector selector) { agentTaskSelector_ = std::move(selector); }

// --- The new-task composer and the unblock flow

std::vector<WorkLane> SelectionStore::creatableLanes() const {
    // With no shared project active there is no board mode to pass on, and the projection gets
    // none.
    const auto binding = port_.activeSharedProjectBinding();
    return SelectionProjection::creatableLanes(binding ? std::optional(binding->boardMode) : std::nullopt);
}

// Leaves the section as it is; `openTaskCreator` is the one that also shows work. The lane stored
// is the answer of `creationLaneFor`, given the lanes the board allows, so it need not be the lane
// asked for.
void SelectionStore::beginCreatingTask(WorkLane lane) {
    WorkspaceKernelPort::Transaction transaction(port_);
    setTaskSurfaceKind(TaskSurfaceKind::tasks);
    state_.pendingUnblockingSourceItemID.reset();
    setCreationLane(WorkspacePresentationState::creationLaneFor(lane, creatableLanes()));
    setIsCreatingTask(true);
    setSelectedItemID(std::nullopt);
}

void SelectionStore::openTaskCreator(WorkLane lane) {
    WorkspaceKernelPort::Transaction transaction(port_);
    setSelectedNavigation(NavigationSection::work);
    beginCreatingTask(lane);
}

void SelectionStore::openTaskCreatorToUnblock(const WorkItemID& blockedItemID, WorkLane lane) {
    WorkspaceKernelPort::Transaction transaction(port_);
    openTaskCreator(lane);
    // Has to come after `openTaskCreator`, which clears this field on its way through
    // `beginCreatingTask`.
    state_.pendingUnblockingSourceItemID = blockedItemID;
}

// The created task's identifier is taken by value so that it lives in the coroutine while a shared
// write is awaited.
Task<void> SelectionStore::linkCreatedTaskToPendingUnblocker(WorkItemID createdItemID) {
    if (!state_.pendingUnblockingSourceItemID) co_return;
    // Taken before anything waits, so one opening of the composer links at most one task.
    const WorkItemID blockedItemID = *state_.pendingUnblockingSourceItemID;
    // Cleared before the outcome is known, so a link that is refused below is not tried again with
    // the next created task.
    state_.pendingUnblockingSourceItemID.reset();

    WorkspaceCommand command = WorkspaceCommand::LinkUnblockingTask{folder_.nextCommandID(), createdItemID, blockedItemID};
    // A local project takes the command directly. For a shared one the owner-only rule is asked
    // first: a refusal becomes the store's error and nothing is submitted.
    if (!port_.isActiveProjectShared()) {
        port_.dispatch(command);
        co_return;
    }
    if (auto refusal = access_.ownerOnlyRefusal(command)) {
        port_.setLastError(std::move(refusal));
        co_return;
    }
    (void)co_await port_.submitSharedCommand(command, SharedWriteKind::followUp);
}

// Links are looked up by the unblocking task and lead to the blocked one. If B was created to
// unblock A, completing B finds A, and the question is asked only while A still has a blocker and
// is not an agent's task. Any check that fails ends quietly, with no question.
void SelectionStore::registerUnblockingCompletionIfNeeded(const WorkItemID& itemID) {
    const WorkspaceSnapshot& snapshot = port_.snapshot();
    auto item = snapshot.workItems.find(itemID);
    if (item == snapshot.workItems.end() || item->second.status != WorkStatus::complete) return;
    auto link = snapshot.unblockingLinks.find(itemID);
    if (link == snapshot.unblockingLinks.end()) return;
    const WorkItemID& blockedItemID = link->second;
    auto blocker = snapshot.blockers.find(blockedItemID);
    if (blocker == snapshot.blockers.end()) return;
    if (snapshot.agentWorkByItemID.contains(blockedItemID)) return;

    // The name shown falls back in steps: the blocked task's title, then the blocker's title when
    // the first is missing or blank, then a fixed phrase.
    std::optional<std::string> blockedTitle;
    if (auto blocked = snapshot.workItems.find(blockedItemID); blocked != snapshot.workItems.end()) {
        blockedTitle = text::trimmedNonEmpty(blocked->second.title);
    }
    if (!blockedTitle) blockedTitle = text::trimmedNonEmpty(blocker->second.title);
    setPendingUnblockingConfirmation(UnblockingConfirmation{itemID, blockedItemID, item->second.title,
                                                            blockedTitle.value_or("the originating task")});
}

void SelectionStore::confirmPendingUnblock() {
    WorkspaceKernelPort::Transaction transaction(port_);
    if (!state_.pendingUnblockingConfirmation) return;
    // Copied out, since the confirmation it comes from is cleared before this method ends.
    const WorkItemID blockedItemID = state_.pendingUnblockingConfirmation->blockedItemID;
    // The blocker goes as the task editor's `clearBlocker` sends it: one command, none
    // when the blocker is gone already.
    if (port_.snapshot().blockers.contains(blockedItemID)) {
        port_.dispatch(WorkspaceCommand{WorkspaceCommand::ClearBlocker{folder_.nextCommandID(), blockedItemID}});
    }
    // Runs even when the blocker was already gone, and closes the question's sheet too, through
    // the setter.
    setPendingUnblockingConfirmation(std::nullopt);
}

// Only the question goes: the blocker and the link between the tasks stay as they are.
void SelectionStore::cancelPendingUnblock() { setPendingUnblockingConfirmation(std::nullopt); }

// --- Leaving the open project

std::uint64_t SelectionStore::addProjectLeavingListener(std::function<void()> leaving) {
    // Numbers start at 0 and are not reused after a removal, so 0 names a real listener and an old
    // number cannot remove a newer one.
    const std::uint64_t listenerID = nextProjectLeavingListener_++;
    projectLeavingListeners_.emplace(listenerID, std::move(leaving));
    return listenerID;
}

void SelectionStore::removeProjectLeavingListener(std::uint64_t listenerID) {
    projectLeavingListeners_.erase(listenerID);
}

void SelectionStore::restoreKeptInspectorDrafts() {
    const auto& paths = folder_.runtimePaths();
    // Without the account's paths the keeper is not opened, and it goes on as it was.
    if (!paths) return;
    if (auto notice = keptInspectorDrafts_.open(paths->keptInspectorDraftsURL())) port_.setLastError(std::move(notice));
    // Before the composer is reopened, so that a draft whose project is gone cannot open it.
    dropKeptDraftsOfGoneProjects();
    reopenKeptComposer();
}

void SelectionStore::reopenKeptComposer() {
    // Only looked at, not taken: the draft stays in the keeper, and just its lane is used here.
    const auto* composer = keptInspectorDrafts_.composer(port_.activeProjectID());
    if (!composer) return;
    beginCreatingTask(composer->createLane);
}

void SelectionStore::dropKeptDraftsOfGoneProjects() {
    // Nothing is judged against a list not known yet.
    if (port_.projects().empty()) return;
    std::unordered_set<ProjectID> live;
    for (const auto& project : port_.projects()) live.insert(project.id);
    std::unordered_set<ProjectID> deleted;
    // Joins the bindings of the last judgement with those of now. If a project and its binding
    // vanish together, only `lastBound_` still tells that the project was shared, and so that its
    // typing must be handed back. `lastBound_` is then refilled with the present bindings alone.
    std::unordered_set<ProjectID> bound = lastBound_;
    lastBound_.clear();
    // A shared project its owner deleted stays listed for a restore, but no longer as one
    // to work in.
    for (const auto& binding : port_.sharedProjectBindings()) {
        bound.insert(binding.localProjectID);
        lastBound_.insert(binding.localProjectID);
        for (const auto& workspace : port_.sharedWorkspaces()) {
            if (workspace.id == binding.workspaceID && workspace.deletedAt) {
                live.erase(binding.localProjectID);
                deleted.insert(binding.localProjectID);
            }
        }
    }
    // The drafts leave the keeper here whether or not anyone is there to receive them.
    const KeptInspectorDrafts dropped =
        keptInspectorDrafts_.keepOnlyProjects([&live](const ProjectID& projectID) { return live.contains(projectID); });
    if (!handBackGoneDrafts_) return;
    // What was typed for a shared project that can no longer be opened is handed back; a
    // local project's drafts go with the project its person deleted.
    std::set<ProjectID> gone;
    // Collected in a set, so a project with both a composer and rows, or with rows of several
    // tasks, is handed back once.
    for (const auto& [projectID, composer] : dropped.composers) gone.insert(projectID);
    for (const auto& [key, rows] : dropped.assumptionRows) gone.insert(key.first);
    for (const auto& projectID : gone) {
        if (!bound.contains(projectID)) continue;
        // The callback gets everything that was dropped, not just this project's share, so it has
        // to pick by `projectID`.
        handBackGoneDrafts_(projectID,
                            std::string(deleted.contains(projectID) ? StrandedSharedWrites::deletedSentence
                                                                    : StrandedSharedWrites::goneSentence),
                            dropped);
    }
}

void SelectionStore::leaveOpenProject() {
    // A listener may come or go while it is told.
    std::vector<std::function<void()>> listeners;
    // Listeners run in the order they were added. One added during the round waits for the next,
    // and one removed during it still runs from this copy.
    for (const auto& [listenerID, leaving] : projectLeavingListeners_) listeners.push_back(leaving);
    for (auto& leaving : listeners) leaving();
}

}  // namespace dovede
