#include "core/stores/inspector/TaskInspectorController.hpp"

#include <algorithm>
#include <utility>

#include "core/models/inspector/EditorCommitCadence.hpp"
#include "core/projections/inspector/TaskEditorDraftLogic.hpp"
#include "core/projections/inspector/TaskInspectorPresentation.hpp"
#include "core/projections/teams/MemberNameRefusal.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

// How long after the expanded sheet opens its focus is given up a second time, for the
// controls the sheet focuses while it appears.
constexpr double focusReleaseRepeatDelay = 0.08;

std::vector<DraftAssumption> oneBlankRow() { return {DraftAssumption::make("", "")}; }

}  // namespace

// --- Subscription

TaskInspectorController::Subscription& TaskInspectorController::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        cancel();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
    }
    return *this;
}

void TaskInspectorController::Subscription::cancel() {
    if (auto registry = registry_.lock()) registry->observers.erase(id_);
    registry_.reset();
}

TaskInspectorController::Subscription TaskInspectorController::subscribe(std::function<void()> observer) {
    const std::uint64_t id = observers_->nextID++;
    observers_->observers.emplace(id, std::move(observer));
    return Subscription(observers_, id);
}

// --- Life

TaskInspectorController::TaskInspectorController(const TaskInspectorPorts& store, MainQueue& mainQueue,
                                                 Scheduler& scheduler)
    : store_(store),
      mainQueue_(mainQueue),
      scheduler_(scheduler),
      textAutosaver_(scheduler, TaskEditorAutosaveScheduler::textDelay),
      blockerAutosaver_(scheduler, EditorCommitCadence::local),
      assumptionNotify_(scheduler) {
    state_.draftAssumptions = oneBlankRow();
    observed_ = observe();
    state_.createLane = observed_.creationLane;
    refreshMode();
    // The composer the person left in this project comes back as they left it.
    if (state_.mode == TaskInspectorMode::create) restoreKeptComposer();
    published_ = state_;
    // What it took back is shown unsaved now: still the person's, should the run end.
    noteUnsavedTyping();
    store_.board.setChangeHandler([this] { storeChanged(); });
    store_.drafts.setProjectLeavingHandler([this] { leave(); });
    store_.drafts.setRowsReturnedHandler([this](const WorkItemID& itemID) { takeReturnedRows(itemID); });
}

TaskInspectorController::~TaskInspectorController() {
    store_.drafts.setRowsReturnedHandler({});
    store_.drafts.setProjectLeavingHandler({});
    store_.board.setChangeHandler({});
}

void TaskInspectorController::publish() {
    state_.notifyingDraftID = assumptionNotify_.isPending() ? notifyingDraftID_ : std::nullopt;
    if (state_ == published_) return;
    published_ = state_;
    noteUnsavedTyping();
    // Observers may subscribe or cancel while they are told.
    std::vector<std::function<void()>> observers;
    for (const auto& [id, observer] : observers_->observers) observers.push_back(observer);
    for (auto& observer : observers) observer();
}

void TaskInspectorController::postToMain(std::function<void(TaskInspectorController&)> action) {
    mainQueue_.post([weak = std::weak_ptr<TaskInspectorController*>(self_), action = std::move(action)] {
        if (auto self = weak.lock()) action(**self);
    });
}

// --- Following the store

TaskInspectorController::Observed TaskInspectorController::observe() const {
    return Observed{store_.selection.isCreatingTask(), store_.selection.creationLane(), store_.selection.selectedItemID(),
                    store_.selection.expandedTaskEditorRequest()};
}

void TaskInspectorController::storeChanged() {
    // A store write made while a change is handled (a flushed save, a sent shared edit)
    // is handled after it, against the store as it is then.
    if (handlingStoreChange_) {
        storeChangedAgain_ = true;
        return;
    }
    handlingStoreChange_ = true;
    do {
        storeChangedAgain_ = false;
        const Observed now = observe();
        const Observed before = std::exchange(observed_, now);
        // The composer closed by another road than its own buttons (a card pressed, a
        // task selected elsewhere): its typing is kept as leaving keeps it, and "+ Task"
        // brings it back. Cancel empties it; a created task took it.
        if (before.isCreatingTask && !now.isCreatingTask && !composerLeft_ && !state_.isSubmittingCreate) {
            settlePending();
            keepComposer();
        }
        // A composer left with its project (its typing kept) shows the next project's
        // composer, also when the store never stopped creating across the switch.
        if (now.isCreatingTask && (!before.isCreatingTask || composerLeft_)) {
            clearForCreate();
            focusCreateTitle(TaskTitleFocusTarget::inlineField);
        }
        if (now.selectedItemID != before.selectedItemID) {
            store_.sharedEdits.sendSharedEditDraft();
            if (!now.isCreatingTask && !state_.isSubmittingCreate) resetDraftAssumptions(now.selectedItemID);
        }
        if (now.creationLane != before.creationLane && now.isCreatingTask) {
            state_.createLane = now.creationLane;
            focusCreateTitle(TaskTitleFocusTarget::inlineField);
        }
        if (now.expandedRequest != before.expandedRequest && now.expandedRequest) {
            state_.showingExpandedTaskEditor = true;
        }
        refreshMode();
    } while (storeChangedAgain_);
    handlingStoreChange_ = false;
    publish();
}

void TaskInspectorController::refreshMode() {
    const std::optional<WorkItem> item = store_.selection.selectedItem();
    const bool contextOnly = item && store_.board.isContextOnlyWorkItem(item->id);
    const bool mayEdit = item && !contextOnly && store_.board.mayEditWorkItem(item->id);
    state_.mode = TaskInspectorPresentation::mode(store_.selection.isCreatingTask(), item.has_value(), contextOnly, mayEdit);
    const bool showsTask = state_.mode == TaskInspectorMode::edit || state_.mode == TaskInspectorMode::contextOnly ||
                           state_.mode == TaskInspectorMode::readOnly;
    state_.shownItemID = showsTask ? std::optional<WorkItemID>(item->id) : std::nullopt;
    state_.emptyState = state_.mode == TaskInspectorMode::empty
                            ? std::optional(TaskInspectorPresentation::emptyState(store_.board.hasBoardTasks()))
                            : std::nullopt;
    if (state_.mode != TaskInspectorMode::edit) {
        wasEditing_ = false;
        // The sentence under the composer's Who follows the members as they are now.
        if (state_.mode == TaskInspectorMode::create && !state_.isSubmittingCreate) judgeWho(std::nullopt);
        return;
    }
    if (holdEditHooks_) return;
    // The form comes into view, or shows another task: load it.
    if (!wasEditing_ || syncedItemID_ != item->id) {
        sync(*item);
        return;
    }
    if (item->title != syncedTitle_) {
        // A rename made elsewhere (a teammate, another window) reaches the field unless the
        // person is at it: the field has focus, or holds text of theirs not saved yet.
        const bool beingEdited = state_.focusedTitleField.has_value() || state_.title != syncedTitle_;
        syncedTitle_ = item->title;
        if (!beingEdited) state_.title = item->title;
    }
    std::optional<Blocker> blocker = store_.board.blocker(item->id);
    if (blocker != syncedBlocker_) {
        syncedBlocker_ = std::move(blocker);
        syncBlocker(*item, true);
        return;
    }
    followOwnerRename(*item);
    // A member renamed, joined or left: the sentence under the Who follows the members as
    // they are now, and a kept name a member took since is offered, not given.
    judgeWho(item->id);
}

void TaskInspectorController::followOwnerRename(const WorkItem& item) {
    // A rename changes the person, not the blocker, which names its owner by identifier.
    if (!syncedOwnerName_ || !syncedBlocker_ || !syncedBlocker_->ownerID) return;
    std::string name = store_.board.ownerDisplayName(*syncedBlocker_->ownerID);
    if (name.empty() || name == *syncedOwnerName_) return;
    const bool typedOver = state_.blockerWho != *syncedOwnerName_ || store_.sharedEdits.sharedEditorBlocker(item.id).has_value();
    syncedOwnerName_ = name;
    if (typedOver) return;
    // Loaded like the rest of the blocker: the field's echo of the new text is not an edit.
    state_.isSyncing = true;
    state_.blockerWho = std::move(name);
    finishSyncOnNextTurn();
}

// --- Loading and clearing

void TaskInspectorController::settlePending() {
    textAutosaver_.flush();
    blockerAutosaver_.flush();
    store_.sharedEdits.sendSharedEditDraft();
    closeNotifyWindow();
}

void TaskInspectorController::sync(const WorkItem& shown) {
    // Marked first: the saves flushed below change the store, and the change they report
    // must not load this task a second time.
    wasEditing_ = true;
    syncedItemID_ = shown.id;
    syncedBlocker_ = store_.board.blocker(shown.id);
    settlePending();

    const std::optional<WorkItem> current = store_.selection.selectedItem();
    const WorkItem item = current && current->id == shown.id ? *current : shown;
    state_.isSyncing = true;
    if (auto typed = store_.sharedEdits.openSharedEditorText(item.id)) {
        state_.title = typed->title;
        state_.summary = typed->summary;
    } else {
        state_.title = item.title;
        state_.summary = item.summary;
    }
    syncedTitle_ = item.title;
    blockerSyncEcho_.reset();
    syncedOwnerName_.reset();
    syncBlocker(item, false);
    syncedBlocker_ = store_.board.blocker(item.id);
    resetDraftAssumptions(item.id);
    finishSyncOnNextTurn();
}

void TaskInspectorController::finishSyncOnNextTurn() {
    // Views write the loaded values into their fields in this turn; the changes they
    // report back are not edits.
    postToMain([](TaskInspectorController& self) {
        self.state_.isSyncing = false;
        self.publish();
    });
}

void TaskInspectorController::syncBlocker(const WorkItem& item, bool finishSync) {
    // The user's unsent shared draft wins over anything the store reports.
    if (auto draft = store_.sharedEdits.sharedEditorBlocker(item.id)) {
        if (!finishSync) {
            state_.blockerKind = draft->kind;
            state_.blockerWho = draft->who;
            state_.blockerWhat = draft->what;
            showKeptRefusedWho(item.id);
        }
        return;
    }
    if (finishSync) state_.isSyncing = true;
    const std::optional<Blocker> blocker = store_.board.blocker(item.id);
    state_.blockerKind = blocker ? std::optional(blocker->kind) : std::nullopt;
    const std::optional<PersonID> owner = blocker ? blocker->ownerID : std::nullopt;
    const std::optional<std::string> ownerName =
        owner ? std::optional(store_.board.ownerDisplayName(*owner)) : std::nullopt;
    if (blockerSyncEcho_.shouldAdoptOwner(owner, item.id)) state_.blockerWho = ownerName.value_or(std::string());
    // The field shows the owner's name, loaded or as the person typed it: a rename is
    // followed from here.
    syncedOwnerName_ = ownerName && state_.blockerWho == *ownerName ? ownerName : std::nullopt;
    const std::optional<std::string> reason = blocker ? std::optional(blocker->reason) : std::nullopt;
    if (auto what = blockerSyncEcho_.syncedWhat(state_.blockerKind, reason, item.id)) state_.blockerWhat = *what;
    if (blocker && !takesWhat(blocker->kind) && state_.blockerWho.empty()) {
        state_.blockerWho = whoFromReason(blocker->kind, blocker->reason);
    }
    showKeptRefusedWho(item.id);
    if (finishSync) finishSyncOnNextTurn();
}

void TaskInspectorController::showKeptRefusedWho(const WorkItemID& itemID) {
    // The name the person typed stays theirs, whatever the blocker holds meanwhile; no
    // rename of the holder replaces it. So does a Who chosen before What was typed.
    std::optional<std::string> kept = store_.drafts.refusedBlockerWho(itemID);
    if (!kept) kept = store_.drafts.blockerWhoAwaitingWhat(itemID);
    if (kept) {
        state_.blockerWho = std::move(*kept);
        syncedOwnerName_.reset();
    }
    judgeWho(itemID);
}

void TaskInspectorController::judgeWho(const std::optional<WorkItemID>& itemID) {
    state_.blockerWhoOffer.reset();
    state_.blockerWhoHold = BlockerWhoHold::none;
    state_.blockerWhoRefusal = whoRefusal(blockerDraft(), itemID);
    if (state_.blockerWhoRefusal) {
        state_.blockerWhoHold = BlockerWhoHold::refused;
    } else if (auto offered = keptWhoOffer(itemID)) {
        state_.blockerWhoRefusal = MemberNameRefusal::memberNowNamed(state_.blockerWho);
        state_.blockerWhoOffer = std::move(offered);
        state_.blockerWhoHold = BlockerWhoHold::offered;
    } else if (whoAwaitsWhat(itemID)) {
        state_.blockerWhoRefusal = MemberNameRefusal::waitsForWhat(state_.blockerWho);
        state_.blockerWhoHold = BlockerWhoHold::awaitingWhat;
    }
}

std::optional<std::string> TaskInspectorController::keptWhoOffer(const std::optional<WorkItemID>& itemID) const {
    if (!store_.board.isActiveProjectShared() || !state_.blockerKind) return std::nullopt;
    const std::optional<std::string> kept = itemID ? store_.drafts.refusedBlockerWho(*itemID) : composerRefusedWho_;
    if (!kept || *kept != state_.blockerWho) return std::nullopt;
    const std::optional<PersonID> member = store_.board.memberPersonID(state_.blockerWho);
    if (!member) return std::nullopt;
    if (itemID) {
        const std::optional<Blocker> stored = store_.board.blocker(*itemID);
        if (stored && stored->ownerID == member) return std::nullopt;
    }
    std::string name = store_.board.ownerDisplayName(*member);
    if (text::isBlank(name)) name = text::trimmed(state_.blockerWho);
    return name;
}

bool TaskInspectorController::whoAwaitsWhat(const std::optional<WorkItemID>& itemID) const {
    if (!state_.blockerKind || !takesWhat(*state_.blockerKind)) return false;
    if (text::isBlank(state_.blockerWho) || !text::isBlank(state_.blockerWhat)) return false;
    if (!itemID) return true;
    const std::optional<Blocker> stored = store_.board.blocker(*itemID);
    if (!stored) return true;
    if (stored->ownerID) return store_.board.ownerDisplayName(*stored->ownerID) != text::trimmedView(state_.blockerWho);
    return whoFromReason(stored->kind, stored->reason) != state_.blockerWho;
}

void TaskInspectorController::clearForCreate() {
    composerLeft_ = false;
    settlePending();
    state_.isSubmittingCreate = false;
    state_.createError.reset();
    state_.title.clear();
    state_.summary.clear();
    state_.createLane = store_.selection.creationLane();
    state_.blockerKind.reset();
    state_.blockerWho.clear();
    state_.blockerWhat.clear();
    state_.blockerWhoRefusal.reset();
    state_.blockerWhoOffer.reset();
    state_.blockerWhoHold = BlockerWhoHold::none;
    composerRefusedWho_.reset();
    blockerSyncEcho_.reset();
    syncedOwnerName_.reset();
    resetDraftAssumptions(std::nullopt);
    state_.draftAttachments.clear();
    restoreKeptComposer();
}

void TaskInspectorController::leave() {
    settlePending();
    if (store_.selection.isCreatingTask() && !state_.isSubmittingCreate) {
        keepComposer();
    } else {
        keepDraftAssumptionsOfLeftTask();
        state_.draftAssumptionItemID.reset();
        state_.draftAssumptions = oneBlankRow();
    }
    publish();
}

void TaskInspectorController::saveBeforeQuit() {
    settlePending();
    if (state_.draftAssumptionItemID) {
        std::vector<DraftAssumption> left = saveDraftAssumptionsOfLeftTask();
        state_.draftAssumptions = left.empty() ? oneBlankRow() : std::move(left);
    }
    publish();
}

std::optional<KeptInspectorDrafts::Composer> TaskInspectorController::typedComposer() const {
    KeptInspectorDrafts::Composer composer{state_.title,        state_.summary,     state_.createLane,
                                           state_.blockerKind,  state_.blockerWho,  state_.blockerWhat,
                                           {},                  state_.draftAttachments,
                                           composerRefusedWho_ == state_.blockerWho};
    for (const DraftAssumption& row : state_.draftAssumptions) {
        if (!text::isBlank(row.title) || !text::isBlank(row.bossName)) composer.draftAssumptions.push_back(row);
    }
    const bool typed = !text::isBlank(composer.title) || !text::isBlank(composer.summary) || composer.blockerKind ||
                       !text::isBlank(composer.blockerWho) || !text::isBlank(composer.blockerWhat) ||
                       !composer.draftAssumptions.empty() || !composer.draftAttachments.empty();
    if (!typed) return std::nullopt;
    return composer;
}

void TaskInspectorController::noteUnsavedTyping() {
    if (store_.selection.isCreatingTask()) {
        store_.drafts.noteUnsavedTyping(std::nullopt, {}, state_.isSubmittingCreate ? std::nullopt : typedComposer());
        return;
    }
    std::vector<DraftAssumption> rows;
    for (const DraftAssumption& row : state_.draftAssumptions) {
        if (!text::isBlank(row.title) || !text::isBlank(row.bossName)) rows.push_back(row);
    }
    if (!state_.draftAssumptionItemID) rows.clear();
    store_.drafts.noteUnsavedTyping(state_.draftAssumptionItemID, std::move(rows), std::nullopt);
}

void TaskInspectorController::keepComposer() {
    if (auto composer = typedComposer()) store_.drafts.keepComposer(std::move(*composer));
    composerLeft_ = true;
    state_.isSyncing = true;
    state_.title.clear();
    state_.summary.clear();
    state_.blockerKind.reset();
    state_.blockerWho.clear();
    state_.blockerWhat.clear();
    state_.blockerWhoRefusal.reset();
    state_.blockerWhoOffer.reset();
    state_.blockerWhoHold = BlockerWhoHold::none;
    composerRefusedWho_.reset();
    state_.draftAssumptions = oneBlankRow();
    state_.draftAttachments.clear();
    finishSyncOnNextTurn();
}

void TaskInspectorController::restoreKeptComposer() {
    std::optional<KeptInspectorDrafts::Composer> kept = store_.drafts.takeKeptComposer();
    if (!kept) return;
    state_.title = std::move(kept->title);
    state_.summary = std::move(kept->summary);
    state_.createLane = kept->createLane;
    state_.blockerKind = kept->blockerKind;
    state_.blockerWho = std::move(kept->blockerWho);
    state_.blockerWhat = std::move(kept->blockerWhat);
    const bool refused = kept->blockerWhoRefused || whoRefusal(blockerDraft(), std::nullopt).has_value();
    composerRefusedWho_ = refused ? std::optional(state_.blockerWho) : std::nullopt;
    judgeWho(std::nullopt);
    state_.draftAssumptionItemID.reset();
    state_.draftAssumptions = kept->draftAssumptions.empty() ? oneBlankRow() : std::move(kept->draftAssumptions);
    state_.draftAttachments = std::move(kept->draftAttachments);
}

// --- Focus and the expanded sheet

void TaskInspectorController::focusCreateTitle(TaskTitleFocusTarget target) {
    if (!store_.selection.isCreatingTask()) return;
    postToMain([target](TaskInspectorController& self) {
        self.state_.focusedTitleField = target;
        self.publish();
    });
}

void TaskInspectorController::formAppeared(TaskTitleFocusTarget target) {
    if (state_.mode == TaskInspectorMode::create) focusCreateTitle(target);
}

void TaskInspectorController::setFocusedTitleField(std::optional<TaskTitleFocusTarget> target) {
    state_.focusedTitleField = target;
    publish();
}

void TaskInspectorController::expand() {
    state_.showingExpandedTaskEditor = true;
    publish();
}

void TaskInspectorController::closeExpanded() {
    state_.showingExpandedTaskEditor = false;
    publish();
}

void TaskInspectorController::presentAttachmentPreview(AttachmentPreviewSelection selection) {
    if (!state_.showingExpandedTaskEditor) {
        state_.attachmentPreview = std::move(selection);
        publish();
        return;
    }
    // Two sheets never stand at once: the expanded one goes before the preview comes.
    state_.showingExpandedTaskEditor = false;
    publish();
    postToMain([selection = std::move(selection)](TaskInspectorController& self) {
        self.state_.attachmentPreview = selection;
        self.publish();
    });
}

void TaskInspectorController::closeAttachmentPreview() {
    state_.attachmentPreview.reset();
    publish();
}

void TaskInspectorController::expandedEditorAppeared() {
    if (store_.selection.isCreatingTask()) return;
    state_.focusedTitleField.reset();
    publish();
    postToMain([](TaskInspectorController& self) {
        ++self.state_.focusReleaseCount;
        self.publish();
    });
    focusReleaseTimer_ = scheduler_.schedule(focusReleaseRepeatDelay, [this] {
        ++state_.focusReleaseCount;
        publish();
    });
}

// --- Title and summary

std::optional<WorkItemID> TaskInspectorController::editedItemID() const {
    return state_.mode == TaskInspectorMode::edit ? state_.shownItemID : std::nullopt;
}

void TaskInspectorController::setTitle(std::string title) {
    if (title == state_.title) return;
    state_.title = std::move(title);
    if (auto itemID = editedItemID()) scheduleTextAutosave(*itemID);
    publish();
}

void TaskInspectorController::setSummary(std::string summary) {
    if (summary == state_.summary) return;
    state_.summary = std::move(summary);
    if (auto itemID = editedItemID()) scheduleTextAutosave(*itemID);
    publish();
}

void TaskInspectorController::scheduleTextAutosave(const WorkItemID& itemID) {
    if (state_.isSyncing) return;
    if (store_.board.isActiveProjectShared()) {
        store_.sharedEdits.stageSharedText(itemID, state_.title, state_.summary);
        return;
    }
    // A blank title is never saved; a save already waiting keeps the text it captured.
    if (text::isBlank(state_.title)) return;
    textAutosaver_.schedule(itemID, [this, itemID, title = state_.title, summary = state_.summary] {
        store_.editing.updateWorkItemCore(itemID, title, summary);
    });
}

void TaskInspectorController::submitTitle() {
    if (state_.mode == TaskInspectorMode::create) {
        handleCreateTitleReturn();
    } else if (state_.mode == TaskInspectorMode::edit) {
        store_.sharedEdits.sendSharedEditDraft();
    }
    publish();
}

bool TaskInspectorController::isSharedEditUnsent() const {
    const auto itemID = editedItemID();
    return itemID && store_.sharedEdits.isSharedEditUnsent(*itemID);
}

bool TaskInspectorController::isNotifyingBlockerOwner() const {
    const auto itemID = editedItemID();
    return itemID && store_.sharedEdits.sharedEditAssignsOwner(*itemID);
}

// --- Blocker

BlockerAutosaveDraft TaskInspectorController::blockerDraft() const {
    return BlockerAutosaveDraft{state_.blockerKind, state_.blockerWho, state_.blockerWhat};
}

void TaskInspectorController::setBlockerKind(std::optional<BlockerKind> kind) {
    if (kind == state_.blockerKind) return;
    state_.blockerKind = kind;
    routeBlockerEdit(BlockerEditSite::kind);
    publish();
}

void TaskInspectorController::setBlockerWho(std::string who) {
    if (who == state_.blockerWho) return;
    state_.blockerWho = std::move(who);
    routeBlockerEdit(BlockerEditSite::who);
    publish();
}

void TaskInspectorController::takeBlockerWhoOffer() {
    if (!state_.blockerWhoOffer) return;
    std::string name = *state_.blockerWhoOffer;
    if (const std::optional<WorkItemID> itemID = editedItemID()) {
        store_.drafts.keepRefusedBlockerWho(*itemID, std::nullopt);
    } else {
        composerRefusedWho_.reset();
    }
    state_.blockerWho = std::move(name);
    routeBlockerEdit(BlockerEditSite::who);
    publish();
}

void TaskInspectorController::setBlockerWhat(std::string what) {
    if (what == state_.blockerWhat) return;
    state_.blockerWhat = std::move(what);
    routeBlockerEdit(BlockerEditSite::what);
    publish();
}

void TaskInspectorController::routeBlockerEdit(BlockerEditSite site) {
    const std::optional<WorkItemID> itemID = editedItemID();
    if (!itemID && site == BlockerEditSite::who) {
        // Typing the Who is choosing it: only a name refused as typed is held against a
        // member who takes it later.
        composerRefusedWho_ =
            whoRefusal(blockerDraft(), std::nullopt) ? std::optional(state_.blockerWho) : std::nullopt;
    }
    judgeWho(itemID);
    if (!itemID || state_.isSyncing) return;
    // A Who held back stays in its field with its sentence, kept for the task across leaving
    // it and a quit: refused, or a kept name a member took since (until the person chooses
    // her), or chosen while What is blank (until What is typed).
    const BlockerWhoHold hold = state_.blockerWhoHold;
    const bool keptRefused = hold == BlockerWhoHold::refused || hold == BlockerWhoHold::offered;
    store_.drafts.keepRefusedBlockerWho(*itemID, keptRefused ? std::optional(state_.blockerWho) : std::nullopt);
    store_.drafts.keepBlockerWhoAwaitingWhat(
        *itemID, hold == BlockerWhoHold::awaitingWhat ? std::optional(state_.blockerWho) : std::nullopt);
    if (store_.board.isActiveProjectShared()) {
        // The rest of the blocker is staged as typed, with the Who the blocker holds now.
        const bool held = hold != BlockerWhoHold::none;
        const BlockerAutosaveDraft staged = held ? withHeldWho(blockerDraft(), *itemID) : blockerDraft();
        if (auto echo = store_.sharedEdits.stageSharedBlocker(*itemID, staged)) {
            blockerSyncEcho_.recordPersisted(echo->reason, echo->ownerID, *itemID);
        }
        return;
    }
    if (site == BlockerEditSite::kind) {
        // A who or what save still waiting for this task carries the kind of its own
        // moment; run after this save it would bring that kind back. The save below takes
        // the current who and what, so dropping it loses nothing. A save waiting for
        // another task is that task's and runs now.
        if (blockerAutosaver_.pendingItemID() == itemID) {
            blockerAutosaver_.cancel();
        } else {
            blockerAutosaver_.flush();
        }
        saveBlocker(*itemID, blockerDraft(), true);
        return;
    }
    blockerAutosaver_.schedule(*itemID, [this, itemID = *itemID, draft = blockerDraft()] {
        saveBlocker(itemID, draft, true);
        publish();
    });
}

std::optional<std::string> TaskInspectorController::whoRefusal(const BlockerAutosaveDraft& draft,
                                                               const std::optional<WorkItemID>& itemID) const {
    if (!store_.board.isActiveProjectShared() || !draft.kind || text::isBlank(draft.who)) return std::nullopt;
    MemberNameRefusal::WhoStanding standing;
    standing.namesOneMember = store_.board.memberPersonID(draft.who).has_value();
    standing.namesSeveralMembers = store_.board.namesSeveralMembers(draft.who);
    if (!standing.namesOneMember && !standing.namesSeveralMembers) {
        standing.looksLikeMember = store_.board.memberLookingLike(draft.who);
    }
    if (itemID) {
        // The holder is shown by this text when the field loads: she keeps the blocker.
        const std::optional<Blocker> stored = store_.board.blocker(*itemID);
        standing.isHolder = stored && stored->ownerID &&
                            store_.board.ownerDisplayName(*stored->ownerID) == text::trimmedView(draft.who);
    }
    return MemberNameRefusal::blockerWho(draft.kind, draft.who, standing);
}

BlockerAutosaveDraft TaskInspectorController::withHeldWho(const BlockerAutosaveDraft& draft,
                                                          const WorkItemID& itemID) const {
    BlockerAutosaveDraft held = draft;
    held.who.clear();
    const std::optional<Blocker> stored = store_.board.blocker(itemID);
    if (!stored) return held;
    if (stored->ownerID) {
        held.who = store_.board.ownerDisplayName(*stored->ownerID);
    } else if (!takesWhat(stored->kind)) {
        held.who = whoFromReason(stored->kind, stored->reason);
    }
    return held;
}

std::optional<PersonID> TaskInspectorController::ownerForSave(const WorkItemID& itemID,
                                                              const BlockerAutosaveDraft& draft, bool notifyOwner) {
    if (notifyOwner && draft.readyForOwnerAssignment()) {
        // A local project has no members to hand a dependency or decision to, and its
        // reason does not carry the name: the person named is kept as the owner, so the
        // who is not lost.
        if (!store_.board.isActiveProjectShared() && takesWhat(*draft.kind)) {
            return store_.board.resolveAssignedPersonID(draft.who);
        }
        return store_.board.memberPersonID(draft.who);
    }
    const std::optional<Blocker> stored = store_.board.blocker(itemID);
    return stored ? stored->ownerID : std::nullopt;
}

void TaskInspectorController::saveBlocker(const WorkItemID& itemID, const BlockerAutosaveDraft& draft,
                                          bool notifyOwner) {
    // The echo is recorded before the store is asked, so that the store's answer is
    // recognised as this save and does not overwrite what the user types meanwhile.
    if (!draft.kind) {
        blockerSyncEcho_.recordPersisted(std::nullopt, std::nullopt, itemID);
        store_.editing.clearBlocker(itemID);
        return;
    }
    const std::string reason = *draft.reason();
    const std::optional<PersonID> owner = ownerForSave(itemID, draft, notifyOwner);
    blockerSyncEcho_.recordPersisted(reason, owner, itemID);
    store_.editing.updateBlocker(itemID, *draft.kind, reason, owner);
}

// --- Draft assumptions

bool TaskInspectorController::isMemberName(const std::string& name) const {
    return store_.board.memberPersonID(name).has_value();
}

void TaskInspectorController::closeNotifyWindow() {
    assumptionNotify_.cancel();
    notifyingDraftID_.reset();
}

void TaskInspectorController::resetDraftAssumptions(std::optional<WorkItemID> itemID) {
    // Loading the same task again keeps what is typed on it.
    if (itemID && state_.draftAssumptionItemID == itemID) return;
    closeNotifyWindow();
    keepDraftAssumptionsOfLeftTask();
    state_.draftAssumptionItemID = std::move(itemID);
    state_.draftAssumptions = oneBlankRow();
    if (!state_.draftAssumptionItemID) return;
    if (auto kept = store_.drafts.takeKeptAssumptionRows(*state_.draftAssumptionItemID); !kept.empty()) {
        state_.draftAssumptions = std::move(kept);
    }
}

std::vector<DraftAssumption> TaskInspectorController::saveDraftAssumptionsOfLeftTask() {
    std::vector<DraftAssumption> left;
    if (!state_.draftAssumptionItemID) return left;
    const WorkItemID itemID = *state_.draftAssumptionItemID;
    for (const DraftAssumption& row : state_.draftAssumptions) {
        if (text::isBlank(row.title) && text::isBlank(row.bossName)) continue;
        // Saved as the other fields are saved on leaving; a row without its text yet, or
        // one the store refuses, waits on its task. A row refused before waits with its
        // reason until the person changes it: sent again as it is, it would only be
        // refused again, and its reason lost to a vaguer one.
        if (!row.refusal && !text::isBlank(row.title) && createAssumption(row, itemID)) continue;
        left.push_back(withLeaderRefusal(row));
    }
    return left;
}

void TaskInspectorController::keepDraftAssumptionsOfLeftTask() {
    if (!state_.draftAssumptionItemID) return;
    const WorkItemID itemID = *state_.draftAssumptionItemID;
    store_.drafts.keepAssumptionRows(itemID, saveDraftAssumptionsOfLeftTask());
}

void TaskInspectorController::changeDraftAssumption(const DraftAssumption& row) {
    auto found = std::find_if(state_.draftAssumptions.begin(), state_.draftAssumptions.end(),
                              [&](const DraftAssumption& each) { return each.id == row.id; });
    if (found == state_.draftAssumptions.end()) return;
    DraftAssumption changed = row;
    // Why a row was refused is said until the person changes it; the view never sets it.
    const bool retyped = changed.title != found->title || changed.bossName != found->bossName;
    changed.refusal = retyped ? std::nullopt : found->refusal;
    if (*found == changed) return;
    *found = changed;
    if (auto itemID = editedItemID()) handleDraftAssumptionChange(changed, *itemID);
    publish();
}

void TaskInspectorController::replaceDraftAssumptions(std::vector<DraftAssumption> rows) {
    if (rows.empty() || rows == state_.draftAssumptions) return;
    state_.draftAssumptions = std::move(rows);
    const bool notifyingRowKept =
        notifyingDraftID_ && std::any_of(state_.draftAssumptions.begin(), state_.draftAssumptions.end(),
                                         [&](const DraftAssumption& row) { return row.id == *notifyingDraftID_; });
    if (notifyingDraftID_ && !notifyingRowKept) closeNotifyWindow();
    publish();
}

void TaskInspectorController::handleDraftAssumptionChange(const DraftAssumption& row, const WorkItemID& itemID) {
    if (state_.isSyncing) return;
    if (state_.draftAssumptionItemID != itemID) {
        resetDraftAssumptions(itemID);
        return;
    }
    if (!text::isBlank(row.title) && isMemberName(row.bossName)) {
        notifyingDraftID_ = row.id;
        assumptionNotify_.begin([this, rowID = row.id, itemID] {
            commitNotifiableDraft(rowID, itemID);
            publish();
        });
    } else if (notifyingDraftID_ == row.id) {
        closeNotifyWindow();
    }
}

void TaskInspectorController::commitDraftAssumptions() {
    const std::optional<WorkItemID> itemID = editedItemID();
    if (itemID && TaskEditorDraftLogic::hasAssumptionDraft(state_.draftAssumptions)) {
        closeNotifyWindow();
        saveDraftAssumptions(*itemID, false);
    } else {
        state_.draftAssumptions.push_back(DraftAssumption::make("", ""));
    }
    publish();
}

void TaskInspectorController::saveDraftAssumptions(const WorkItemID& itemID, bool allowUnscopedDrafts) {
    const bool owned = state_.draftAssumptionItemID == itemID || (allowUnscopedDrafts && !state_.draftAssumptionItemID);
    if (!owned) {
        // Rows typed for another task are never saved on this one.
        resetDraftAssumptions(itemID);
        return;
    }
    // A row the store refuses stays as typed, so the user's text is not lost.
    std::vector<DraftAssumption> refused;
    for (const DraftAssumption& row : TaskEditorDraftLogic::nonEmptyAssumptionDrafts(state_.draftAssumptions)) {
        if (!createAssumption(row, itemID)) refused.push_back(withLeaderRefusal(row));
    }
    if (allowUnscopedDrafts) state_.draftAssumptionItemID = itemID;
    state_.draftAssumptions = refused.empty() ? oneBlankRow() : std::move(refused);
}

DraftAssumption TaskInspectorController::withLeaderRefusal(DraftAssumption row) const {
    if (!row.refusal) row.refusal = MemberNameRefusal::leader(row.bossName, store_.board.namesSeveralMembers(row.bossName));
    return row;
}

bool TaskInspectorController::createAssumption(const DraftAssumption& row, const WorkItemID& itemID) {
    // A leader two members share a name with is neither of them: the row stays as typed
    // until one of them is chosen from those offered with their addresses.
    if (store_.board.namesSeveralMembers(row.bossName)) return false;
    // A shared project's new person exists once the server took her: the store waits for
    // her before the assumption, so that a refused name never leaves an assumption without
    // its leader; a refused row comes back to the task's rows (`takeReturnedRows`).
    if (store_.board.needsSharedPerson(row.bossName)) {
        store_.creating.createAssumptionWithNewLeader(row, itemID);
        return true;
    }
    // The leader becomes the affected person: a member, else a local person of that name.
    const std::optional<PersonID> leader = store_.board.resolveAssignedPersonID(row.bossName);
    std::vector<PersonID> affected;
    if (leader) affected.push_back(*leader);
    return store_.creating.createAssumption(row.title, itemID, std::move(affected));
}

void TaskInspectorController::takeReturnedRows(const WorkItemID& itemID) {
    // Rows of a task not shown stay kept for it, and its next showing takes them.
    if (state_.draftAssumptionItemID != itemID) return;
    std::vector<DraftAssumption> returned = store_.drafts.takeKeptAssumptionRows(itemID);
    if (returned.empty()) return;
    auto& rows = state_.draftAssumptions;
    if (rows.size() == 1 && text::isBlank(rows.front().title) && text::isBlank(rows.front().bossName)) rows.clear();
    for (DraftAssumption& row : returned) {
        std::erase_if(rows, [&](const DraftAssumption& each) { return each.id == row.id; });
        rows.push_back(std::move(row));
    }
    publish();
}

void TaskInspectorController::commitNotifiableDraft(const UUID& rowID, const WorkItemID& itemID) {
    notifyingDraftID_.reset();
    if (state_.draftAssumptionItemID != itemID) return;
    auto& rows = state_.draftAssumptions;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const DraftAssumption& row) { return row.id == rowID; });
    if (found == rows.end() || text::isBlank(found->title)) return;
    const DraftAssumption row = *found;
    if (!createAssumption(row, itemID)) return;
    std::erase_if(rows, [&](const DraftAssumption& row) { return row.id == rowID; });
    if (rows.empty()) rows = oneBlankRow();
}

// --- The composer

void TaskInspectorController::openNewTask() { store_.selection.openTaskCreator(WorkLane::backlog); }

void TaskInspectorController::cancelCreate() {
    // Cancel is the one road out that drops the composer's typing: emptied first, it leaves
    // nothing to keep when the composer closes.
    if (store_.selection.isCreatingTask() && !state_.isSubmittingCreate) {
        state_.title.clear();
        state_.summary.clear();
        state_.blockerKind.reset();
        state_.blockerWho.clear();
        state_.blockerWhat.clear();
        state_.draftAssumptions = oneBlankRow();
        state_.draftAttachments.clear();
        composerRefusedWho_.reset();
    }
    store_.selection.selectItem(store_.board.firstPersonalWorkItemID());
}

void TaskInspectorController::setCreateLane(WorkLane lane) {
    state_.createLane = lane;
    publish();
}

void TaskInspectorController::addDraftAttachments(const std::vector<std::string>& paths) {
    for (auto& draft : TaskEditorDraftLogic::newDraftAttachments(paths, state_.draftAttachments)) {
        state_.draftAttachments.push_back(std::move(draft));
    }
    publish();
}

void TaskInspectorController::removeDraftAttachment(const UUID& draftID) {
    std::erase_if(state_.draftAttachments, [&](const DraftTaskAttachment& draft) { return draft.id == draftID; });
    publish();
}

bool TaskInspectorController::canSubmitCreate() const {
    return !text::isBlank(state_.title) && !state_.isSubmittingCreate;
}

void TaskInspectorController::handleCreateTitleReturn() {
    if (tour_.pointsAtComposerFields && tour_.pointsAtComposerFields()) {
        if (!text::isBlank(state_.title) && tour_.advance) tour_.advance();
        return;
    }
    commitCreatedTask();
}

void TaskInspectorController::commitCreatedTask() {
    if (!store_.selection.isCreatingTask() || !canSubmitCreate()) return;
    state_.isSubmittingCreate = true;
    state_.createError.reset();
    publish();
    tasks_.start(runCreation(state_.title, state_.summary, defaultStatus(state_.createLane)));
}

Task<void> TaskInspectorController::runCreation(std::string title, std::string summary, WorkStatus status) {
    holdEditHooks_ = true;
    const std::optional<WorkItemID> created = co_await store_.creating.createWorkItemAndWait(title, summary, status);
    if (!created) {
        holdEditHooks_ = false;
        state_.createError = store_.board.lastError().value_or("Task could not be created.");
        state_.isSubmittingCreate = false;
        refreshMode();
        publish();
        co_return;
    }
    const WorkItemID itemID = *created;
    // The composer's blocker and rows go onto the new task before the editor loads it. A
    // Who the shared project cannot take is not stored: it waits in the new task's field.
    const BlockerWhoHold hold = state_.blockerWhoHold;
    if (hold == BlockerWhoHold::refused || hold == BlockerWhoHold::offered) {
        store_.drafts.keepRefusedBlockerWho(itemID, state_.blockerWho);
        saveBlocker(itemID, withHeldWho(blockerDraft(), itemID), true);
    } else if (hold == BlockerWhoHold::awaitingWhat) {
        store_.drafts.keepBlockerWhoAwaitingWhat(itemID, state_.blockerWho);
        saveBlocker(itemID, withHeldWho(blockerDraft(), itemID), true);
    } else {
        saveBlocker(itemID, blockerDraft(), true);
    }
    saveDraftAssumptions(itemID, true);
    std::vector<DraftAssumption> refusedRows = state_.draftAssumptions;
    std::vector<DraftTaskAttachment> attachments = std::exchange(state_.draftAttachments, {});
    holdEditHooks_ = false;
    refreshMode();
    // Loading the new task resets the rows; rows the store refused stay for the user.
    if (!TaskEditorDraftLogic::nonEmptyAssumptionDrafts(refusedRows).empty() &&
        state_.draftAssumptionItemID == itemID) {
        state_.draftAssumptions = std::move(refusedRows);
    }
    publish();
    co_await importDraftAttachments(std::move(attachments), itemID);
    state_.isSubmittingCreate = false;
    publish();
}

Task<void> TaskInspectorController::importDraftAttachments(std::vector<DraftTaskAttachment> drafts,
                                                           WorkItemID itemID) {
    // One file after another, in the order picked; a failed file does not stop the rest.
    for (const DraftTaskAttachment& draft : drafts) {
        co_await store_.creating.importAttachment(draft.url, itemID);
    }
}

}  // namespace dovede
