#include "core/sync/SharedEditSession.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "core/models/inspector/CommitTiming.hpp"
#include "core/models/workspace/WorkItem.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/SharedTypedWrite.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/storage/sharededits/KeptSharedEdits.hpp"
#include "core/storage/sharededits/KeptSharedEditsStore.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "core/sync/ports/SharedEditStoring.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/types/Overloaded.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

using Write = SharedEditSession::Write;

Write newWrite() { return std::make_shared<OneShotValue<SharedWriteResult>>(); }

// Whether two hand-backs' texts belong to one place: the same task, the same fields of it,
// and for a typed write the same assumption or task and the same kind of text.
bool sameTextPlace(const SharedEditHandBack& one, const SharedEditHandBack& other) {
    if (one.itemID != other.itemID || one.title.has_value() != other.title.has_value() ||
        one.summary.has_value() != other.summary.has_value() ||
        one.blockerWhat.has_value() != other.blockerWhat.has_value() ||
        one.command.has_value() != other.command.has_value()) {
        return false;
    }
    if (!one.command) return true;
    const auto typedOne = SharedTypedWrite::typed(*one.command);
    const auto typedOther = SharedTypedWrite::typed(*other.command);
    return SharedTypedWrite::assumptionID(*one.command) == SharedTypedWrite::assumptionID(*other.command) &&
           SharedTypedWrite::workItemID(*one.command) == SharedTypedWrite::workItemID(*other.command) &&
           (typedOne ? std::optional(typedOne->noun) : std::nullopt) ==
               (typedOther ? std::optional(typedOther->noun) : std::nullopt);
}

// Gives `combined` the first answer of `writes[index...]` that did not land, awaiting them
// one after another, or landed when all of them did.
void answerInTurn(std::shared_ptr<std::vector<Write>> writes, std::size_t index, Write combined) {
    if (index == writes->size()) {
        combined->give(SharedWriteResult::landed());
        return;
    }
    Write next = (*writes)[index];
    next->watch([writes, index, combined](const SharedWriteResult& result) {
        if (!result.didLand()) {
            combined->give(result);
            return;
        }
        answerInTurn(writes, index + 1, combined);
    });
}

// Resumes the awaiting task on a later turn of the main queue.
Task<void> nextTurn(MainQueue& queue) {
    auto turn = std::make_shared<OneShotValue<bool>>();
    queue.post([turn] { turn->give(true); });
    auto waiting = awaitValue(turn, queue);
    (void)co_await waiting;
}

}  // namespace

SharedEditSession::SharedEditSession(const SharedEditPorts& store, HandBacksChanged handBacksChanged)
    : store_(store.store), errors_(store.errors), writes_(store.writes), handBacksChanged_(std::move(handBacksChanged)) {}

SharedEditSession::~SharedEditSession() {
    windowTimer_.cancel();
    typedRetryTimer_.cancel();
    tasks_.cancelAll();
}

// --- Staging

std::optional<SharedEditDraft> SharedEditSession::unsentDraft(const WorkItemID& itemID) const {
    const auto& edits = store_.sharedEdits();
    const auto found = edits.find(itemID);
    if (found == edits.end() || found->second.projectID != store_.activeProjectID()) return std::nullopt;
    return found->second;
}

SharedEditDraft SharedEditSession::draftForStaging(const WorkItemID& itemID) {
    // Starting on another task sends the open window's draft at once.
    if (pendingItemID_ != itemID) (void)closeEditWindow();
    if (auto draft = unsentDraft(itemID)) return *draft;
    SharedEditDraft draft;
    draft.itemID = itemID;
    draft.projectID = store_.activeProjectID();
    return draft;
}

void SharedEditSession::stageSharedText(const WorkItemID& itemID, std::string_view title, std::string_view summary) {
    if (text::isBlank(title)) return;
    const auto& items = store_.snapshot().workItems;
    const auto item = items.find(itemID);
    if (item == items.end()) return;
    SharedEditDraft draft = draftForStaging(itemID);
    if (!draft.text) draft.text = SharedEditDraft::Text::board(item->second);
    draft.text->type(title, summary);
    (void)stage(std::move(draft), false);
}

std::optional<SharedEditDraft::BlockerEcho> SharedEditSession::stageSharedBlocker(
    const WorkItemID& itemID, const BlockerAutosaveDraft& blocker) {
    if (!store_.snapshot().workItems.contains(itemID)) return std::nullopt;
    SharedEditDraft draft = draftForStaging(itemID);
    draft.blocker = blocker;
    // The blocker its fields were typed over, as the board shows it now.
    if (!draft.blockerAsRead) draft.blockerAsRead = blockerAsShown(itemID);
    const Staged staged = stage(std::move(draft), false);
    if (pendingItemID_ != itemID || !staged.judgement) return std::nullopt;
    return staged.judgement->blockerEcho;
}

bool SharedEditSession::isSendable(const SharedEditDraft& draft) const {
    return draft.projectID == store_.activeProjectID() && store_.isActiveProjectBound() &&
           store_.snapshot().workItems.contains(draft.itemID);
}

void SharedEditSession::cancelWindow() {
    windowTimer_.cancel();
    pendingItemID_.reset();
}

SharedEditSession::Staged SharedEditSession::stage(SharedEditDraft draft, bool isDue) {
    // Every staging of the pending task restarts its window.
    if (pendingItemID_ == draft.itemID) cancelWindow();
    if (!isSendable(draft)) {
        draft.isOwed = true;
        putDraft(std::move(draft));
        return {};
    }
    const SharedEditDraft::Judgement judgement = judged(draft);
    draft.isOwed = false;
    // Any shared write still out may change the board under the draft, so even a draft
    // without changes waits for its window then.
    const CommitTiming timing =
        CommitTiming::of(judgement.hasChanges, sharedWritesOutstanding() > 0, isDue, windows_);
    const WorkItemID itemID = draft.itemID;
    return std::visit(
        Overloaded{
            [&](const CommitTiming::Nothing&) -> Staged {
                dropDraft(itemID);
                return {judgement, std::nullopt};
            },
            [&](const CommitTiming::Now&) -> Staged {
                putDraft(std::move(draft));
                return {judgement, send(itemID)};
            },
            [&](const CommitTiming::After& after) -> Staged {
                putDraft(std::move(draft));
                pendingItemID_ = itemID;
                const double seconds = std::chrono::duration<double>(after.delay).count();
                windowTimer_ = store_.scheduler().schedule(seconds, [this] { (void)closeEditWindow(); });
                return {judgement, std::nullopt};
            },
        },
        timing.value);
}

std::optional<Write> SharedEditSession::closeEditWindow() {
    if (!pendingItemID_) return std::nullopt;
    const auto& edits = store_.sharedEdits();
    const auto found = edits.find(*pendingItemID_);
    if (found == edits.end()) {
        cancelWindow();
        return std::nullopt;
    }
    SharedEditDraft draft = found->second;
    return stage(std::move(draft), true).write;
}

std::optional<Write> SharedEditSession::sendSharedEditDraft() {
    auto writes = std::make_shared<std::vector<Write>>(sendOwed());
    // The pending draft goes after the owed ones.
    if (auto write = closeEditWindow()) writes->push_back(*write);
    return combined(std::move(writes));
}

std::optional<Write> SharedEditSession::sendOwedSharedEdits() {
    auto edits = combined(std::make_shared<std::vector<Write>>(sendOwed()));
    sendOwedTypedWrites(false);
    return edits;
}

std::vector<Write> SharedEditSession::sendOwed() {
    std::vector<SharedEditDraft> owed;
    for (const auto& [itemID, draft] : store_.sharedEdits()) {
        if (draft.isOwed && draft.projectID == store_.activeProjectID() && pendingItemID_ != itemID) {
            owed.push_back(draft);
        }
    }
    std::sort(owed.begin(), owed.end(), [](const SharedEditDraft& lhs, const SharedEditDraft& rhs) {
        return lhs.itemID.rawValue < rhs.itemID.rawValue;
    });
    std::vector<Write> writes;
    for (auto& draft : owed) {
        if (auto write = stage(std::move(draft), true).write) writes.push_back(*write);
    }
    return writes;
}

std::optional<Write> SharedEditSession::combined(std::shared_ptr<std::vector<Write>> writes) {
    if (writes->empty()) return std::nullopt;
    if (writes->size() == 1) return writes->front();
    Write all = newWrite();
    answerInTurn(writes, 0, all);
    return all;
}

// --- What the editor shows

std::optional<SharedEditDraft> SharedEditSession::sharedEditDraft() const {
    if (!pendingItemID_) return std::nullopt;
    const auto& edits = store_.sharedEdits();
    const auto found = edits.find(*pendingItemID_);
    if (found == edits.end()) return std::nullopt;
    return found->second;
}

bool SharedEditSession::hasUnsentSharedEdits() const {
    const auto& edits = store_.sharedEdits();
    const bool activeDraft = std::any_of(edits.begin(), edits.end(), [&](const auto& entry) {
        return entry.second.projectID == store_.activeProjectID();
    });
    return activeDraft || sharedWritesOutstanding() > 0;
}

int SharedEditSession::sharedWritesOutstanding() const {
    const SharedWorkspaceSyncing* sync = writes_.sharedSyncClient();
    return outstanding_ + (sync ? sync->sharedWritesOutstanding() : 0);
}

bool SharedEditSession::sharedEditAssignsOwner(const WorkItemID& itemID) const {
    if (pendingItemID_ != itemID) return false;
    const auto draft = sharedEditDraft();
    return draft && judged(*draft).ownerAssignment.has_value();
}

bool SharedEditSession::hasPendingSharedBlocker(const WorkItemID& itemID) const {
    const auto draft = unsentDraft(itemID);
    return draft && draft->blocker.has_value();
}

bool SharedEditSession::hasPendingSharedEdit(const WorkItemID& itemID) const {
    return unsentDraft(itemID).has_value();
}

std::optional<SentText> SharedEditSession::sharedEditorText(const WorkItemID& itemID) const {
    const auto& items = store_.snapshot().workItems;
    const auto item = items.find(itemID);
    if (item == items.end()) return std::nullopt;
    const auto draft = unsentDraft(itemID);
    if (draft && draft->text) return draft->text->shown(item->second.title, item->second.summary);
    return SentText{item->second.title, item->second.summary};
}

std::optional<SentText> SharedEditSession::openSharedEditorText(const WorkItemID& itemID) {
    const auto& items = store_.snapshot().workItems;
    const auto item = items.find(itemID);
    if (item != items.end()) {
        if (auto draft = unsentDraft(itemID); draft && draft->text) {
            draft->text->rebaseUntouched(item->second);
            putDraft(std::move(*draft));
        }
    }
    return sharedEditorText(itemID);
}

std::optional<BlockerAutosaveDraft> SharedEditSession::sharedEditorBlocker(const WorkItemID& itemID) const {
    const auto draft = unsentDraft(itemID);
    if (!draft) return std::nullopt;
    return draft->blocker;
}

std::pair<SharedEditDraft, std::optional<PersonID>> SharedEditSession::asWritten(const SharedEditDraft& draft) const {
    if (!draft.blocker) return {draft, std::nullopt};
    if (auto name = store_.notAMemberHolderNamed(draft.itemID, draft.blocker->who)) {
        // Read as the holder she is, never as the member whose name she shares.
        SharedEditDraft written = draft;
        written.blocker->who = std::move(*name);
        return {std::move(written), store_.snapshot().blockers.at(draft.itemID).ownerID};
    }
    return {draft, store_.resolveAssignedMemberPersonID(draft.blocker->who)};
}

SharedEditDraft::Judgement SharedEditSession::judged(const SharedEditDraft& draft) const {
    const auto [written, who] = asWritten(draft);
    return written.judged(store_.snapshot(), who);
}

std::optional<DecisionBasis> SharedEditSession::blockerAsShown(const WorkItemID& itemID) const {
    return store_.decisionBasis(WorkspaceCommand::ClearBlocker{WorkspaceCommandID(""), itemID});
}

std::optional<UUID> SharedEditSession::accountID() const {
    return store_.signedInUserID();
}

// --- Sending

Write SharedEditSession::send(const WorkItemID& itemID) {
    const std::int64_t number = ++sent_;
    ++sendsInFlight_[itemID];
    Write write = newWrite();
    queue_.push_back(QueuedWrite{number, itemID, store_.activeProjectID(), write});
    ++outstanding_;
    inFlight_ = std::make_pair(number, write);
    if (!queueRunning_) {
        queueRunning_ = true;
        tasks_.start(runQueue());
    }
    return write;
}

Task<void> SharedEditSession::runQueue() {
    // Writes run in a later turn than the staging that queued them, one at a time.
    co_await nextTurn(store_.mainQueue());
    while (!queue_.empty()) {
        const QueuedWrite next = queue_.front();
        SharedWriteResult result = SharedWriteResult::landed();
        if (store_.activeProjectID() != next.projectID) {
            // Its project closed while it waited: it is not sent, and stays owed.
            errors_.setLastError(std::string(projectClosedMessage));
            result = SharedWriteResult::refused(std::string(projectClosedMessage));
        } else {
            result = co_await writeStep(next.itemID);
        }
        queue_.pop_front();
        --outstanding_;
        finishWrite(next.number, next.itemID);
        next.write->give(result);
    }
    queueRunning_ = false;
}

Task<SharedWriteResult> SharedEditSession::writeStep(WorkItemID itemID) {
    const auto& edits = store_.sharedEdits();
    const auto found = edits.find(itemID);
    if (found == edits.end()) co_return SharedWriteResult::landed();
    const SharedEditDraft draft = found->second;
    const std::optional<UUID> account = accountID();
    const auto item = store_.snapshot().workItems.find(itemID);
    if (item == store_.snapshot().workItems.end()) {
        co_return SharedWriteResult::notLanded(std::string(boardNotOpenMessage));
    }
    // Each command is judged on the write road (a task the viewer may not change is refused
    // there with its sentence, before anything is sent); the session only settles answers.
    Settlement answers;
    if (draft.text) answers.resolution = draft.text->resolved(item->second);
    const auto [written, who] = asWritten(draft);
    const auto blockerWrite = written.blockerWrite(store_.snapshot(), who);
    const std::vector<WorkspaceCommand> commands =
        written.commands(store_.snapshot(), blockerWrite, [this] { return store_.nextCommandID(); });
    for (const WorkspaceCommand& command : commands) {
        SharedWriteResult result = SharedWriteResult::notLanded(std::string(boardNotOpenMessage));
        if (store_.activeProjectID() == draft.projectID && accountID() == account) {
            // A blocker write decides on the blocker as its fields were typed over.
            std::optional<DecisionBasis> pressed;
            if (draft.blockerAsRead) pressed = StaleDecisionCheck::basisAsRead(command, *draft.blockerAsRead);
            WorkspaceCommand sending = command;
            result = co_await writes_.submitSharedWrite(std::move(sending), SharedWriteKind::followUp, std::move(pressed));
        }
        if (command.getIf<WorkspaceCommand::UpdateWorkItemText>()) {
            answers.text = result;
        } else {
            answers.blocker = result;
        }
    }
    settle(itemID, draft, answers, account);
    SharedWriteResult result = SharedWriteResult::landed();
    if (answers.text && !answers.text->didLand()) {
        result = *answers.text;
    } else if (answers.blocker && !answers.blocker->didLand()) {
        result = *answers.blocker;
    }
    co_return result;
}

void SharedEditSession::finishWrite(std::int64_t number, const WorkItemID& itemID) {
    if (inFlight_ && inFlight_->first == number) inFlight_.reset();
    const auto counted = sendsInFlight_.find(itemID);
    const int remaining = (counted == sendsInFlight_.end() ? 1 : counted->second) - 1;
    if (remaining > 0) {
        sendsInFlight_[itemID] = remaining;
        return;  // a later send of the task settles it
    }
    sendsInFlight_.erase(itemID);
    if (pendingItemID_ == itemID) return;  // a new window is open
    const auto& edits = store_.sharedEdits();
    const auto found = edits.find(itemID);
    if (found == edits.end() || found->second.isOwed) return;
    SharedEditDraft owed = found->second;
    owed.isOwed = true;
    putDraft(std::move(owed));
}

void SharedEditSession::settle(const WorkItemID& itemID, const SharedEditDraft& built, const Settlement& answers,
                               const std::optional<UUID>& account) {
    // A write that finishes for another account changes nothing of this one.
    if (accountID() != account) return;
    const auto& edits = store_.sharedEdits();
    const auto found = edits.find(itemID);
    if (found == edits.end()) return;
    SharedEditDraft current = found->second;
    const WorkItem* item = nullptr;
    if (const auto listed = store_.snapshot().workItems.find(itemID); listed != store_.snapshot().workItems.end()) {
        item = &listed->second;
    }

    SharedEditHandBack handBack;
    handBack.itemID = itemID;
    std::optional<std::string> message;

    if (current.text) {
        const bool same = current.text->hasSameTyping(built.text ? &*built.text : nullptr);
        if (answers.text && answers.text->isRefused()) {
            if (current.text->titleTouched) handBack.title = current.text->title;
            if (current.text->summaryTouched) handBack.summary = current.text->summary;
            message = answers.text->message();
            current.text.reset();
        } else if (answers.text && !answers.text->didLand()) {
            // It may have reached the server after all: its echo must not read as a conflict.
            if (answers.resolution) current.text->recordSent(*answers.resolution);
        } else if (answers.resolution) {
            const auto& resolution = *answers.resolution;
            current.text->recordSent(resolution);
            if (built.text && item) {
                const bool restartTitle = current.text->titleTouched && current.text->title == built.text->title &&
                                          !resolution.handedBackTitle;
                const bool restartSummary = current.text->summaryTouched &&
                                            current.text->summary == built.text->summary &&
                                            !resolution.handedBackSummary;
                current.text->restart(restartTitle, restartSummary, *item);
            }
            if (resolution.handsBack() && item) {
                if (resolution.handedBackTitle) handBack.title = current.text->title;
                if (resolution.handedBackSummary) handBack.summary = current.text->summary;
                message = std::string(conflictMessage);
                current.text->restart(resolution.handedBackTitle.has_value(),
                                      resolution.handedBackSummary.has_value(), *item);
            }
            if (same) current.text.reset();
        }
    }

    if (answers.blocker && answers.blocker->isRefused()) {
        if (current.blocker && !text::isBlank(current.blocker->what)) handBack.blockerWhat = current.blocker->what;
        if (!message) message = answers.blocker->message();
        current.blocker.reset();
        current.blockerAsRead.reset();
    } else if (answers.blocker && answers.blocker->didLand() && current.blocker == built.blocker) {
        current.blocker.reset();
        current.blockerAsRead.reset();
    } else if (answers.blocker && answers.blocker->didLand()) {
        // Typed on since: what follows is typed over the blocker as this write left it.
        current.blockerAsRead = blockerAsShown(itemID);
    }

    const auto counted = sendsInFlight_.find(itemID);
    const bool busy = pendingItemID_ == itemID || (counted != sendsInFlight_.end() && counted->second > 1);
    const bool empty = !current.text && !current.blocker;
    const bool finished = empty || (current.projectID == store_.activeProjectID() && item && !busy &&
                                    !current.isOwed && !judged(current).hasChanges);
    const bool wasKept = keptItemIDs_.contains(itemID);

    // A later change of the task that the server took leaves an earlier hand-back where it
    // is: its text is the person's until they dismiss it.
    if (message) {
        handBack.projectID = built.projectID;
        handBack.id = ++handBacksMade_;
        handBack.message = std::move(*message);
        if (wasKept) keptHandBackIDs_.insert(handBack.id);
        addHandBack(std::move(handBack));
    }
    if (!finished) {
        putDraft(std::move(current));
        if (wasKept) rewriteKeptSharedEdits();
        return;
    }
    dropDraft(itemID);
    if (pendingItemID_ == itemID) cancelWindow();
}

// --- Typed writes

Write SharedEditSession::sendTypedWrite(WorkspaceCommand command) {
    // What a decision decides, as the board shows it at the press: every sending of it is
    // judged on this, however long it waits and across quitting.
    std::optional<DecisionBasis> basis = store_.decisionBasis(command);
    OwedSharedWrite owed{std::move(command), store_.activeProjectID(), std::move(basis)};
    owedWrites_.push_back(owed);
    // On disk before it is sent: a quit or a crash while it is on its way sends it again,
    // and the server takes a command it already holds as done.
    rewriteKeptSharedEdits();
    Write write = newWrite();
    typedInFlight_.insert_or_assign(owed.command.id().rawValue, write);
    tasks_.start(typedWriteStep(std::move(owed)), [write](SharedWriteResult result) { write->give(std::move(result)); });
    return write;
}

std::vector<WorkspaceCommand> SharedEditSession::deferredTypedWrites(const ProjectID& projectID) const {
    std::vector<WorkspaceCommand> deferred;
    for (const auto& owed : owedWrites_) {
        if (owed.projectID == projectID && deferredTyped_.contains(owed.command.id().rawValue)) {
            deferred.push_back(owed.command);
        }
    }
    return deferred;
}

std::optional<Write> SharedEditSession::typedWrite(const WorkspaceCommandID& commandID) const {
    const auto found = typedInFlight_.find(commandID.rawValue);
    if (found == typedInFlight_.end()) return std::nullopt;
    return found->second;
}

Task<SharedWriteResult> SharedEditSession::typedWriteStep(OwedSharedWrite owed) {
    const std::optional<UUID> account = accountID();
    WorkspaceCommand sending = owed.command;
    SharedWriteResult result =
        co_await writes_.submitSharedWrite(std::move(sending), SharedWriteKind::gesture, owed.basis);
    typedInFlight_.erase(owed.command.id().rawValue);
    // A write that finishes for another account changes nothing of this one: its owed
    // writes were kept in its own file when it left.
    if (accountID() == account) settleTypedWrite(owed, result);
    co_return result;
}

void SharedEditSession::settleTypedWrite(const OwedSharedWrite& owed, const SharedWriteResult& result) {
    const auto sameCommand = [&](const OwedSharedWrite& other) { return other.command.id() == owed.command.id(); };
    if (result.isNotLanded()) {
        // Still owed. Only the open project's write speaks: a write kept for a project that
        // closed meanwhile is sent once that project is open again.
        if (!std::ranges::any_of(owedWrites_, sameCommand)) return;
        if (deferredTyped_.insert(owed.command.id().rawValue).second) tellTypedTextChanged();
        if (owed.projectID == store_.activeProjectID()) {
            errors_.setLastError(SharedTypedWrite::deferredSentence(owed.command));
            scheduleTypedRetry();
        }
        return;
    }
    const auto removed = std::erase_if(owedWrites_, sameCommand);
    const bool wasShown = deferredTyped_.erase(owed.command.id().rawValue) > 0;
    if (result.didLand()) {
        typedRetryDelay_ = typedRetryFirstDelay;
        if (removed > 0) rewriteKeptSharedEdits();
        if (wasShown) tellTypedTextChanged();
        if (wasShown && owedWriteLanded_) owedWriteLanded_(owed.command);
        // The server takes writes again: the rest of the project's owed writes follow.
        if (owed.projectID == store_.activeProjectID()) sendOwedTypedWrites(true);
        return;
    }
    // Settled already (its project's binding ended while it was on its way): its text was
    // handed back then.
    if (removed == 0) return;
    // A conflict or a refusal: what was typed goes back with the reason, until the person
    // takes it back or dismisses it, across quitting too.
    SharedEditHandBack handBack;
    handBack.itemID = SharedTypedWrite::workItemID(owed.command).value_or(WorkItemID(""));
    handBack.message = result.isConflict() ? SharedTypedWrite::conflictSentence(owed.command)
                                           : result.message().value_or(std::string());
    handBack.projectID = owed.projectID;
    handBack.command = owed.command;
    handBack.id = ++handBacksMade_;
    keptHandBackIDs_.insert(handBack.id);
    // Text typed in Varid Ez is told in Varid Ez's own notice, with the text: the store's
    // line would follow the person into Tasks, over tasks it is not about.
    if (!SharedTypedWrite::assumptionID(owed.command)) {
        errors_.setLastError(handBack.message);
    } else if (errors_.lastError() == SharedTypedWrite::deferredSentence(owed.command) &&
               std::ranges::none_of(owedWrites_, [&](const OwedSharedWrite& other) {
                   return other.projectID == owed.projectID;
               })) {
        // The line said this was still to be sent; it no longer is, and nothing else is owed.
        errors_.setLastError(std::nullopt);
    }
    addHandBack(std::move(handBack));
    rewriteKeptSharedEdits();
}

void SharedEditSession::sendOwedTypedWrites(bool all) {
    if (!store_.isActiveProjectBound()) return;
    std::vector<OwedSharedWrite> due;
    bool onItsWay = false;
    for (const auto& owed : owedWrites_) {
        if (owed.projectID != store_.activeProjectID()) continue;
        if (typedInFlight_.contains(owed.command.id().rawValue)) {
            onItsWay = true;
        } else {
            due.push_back(owed);
        }
    }
    // A round while the server puts writes off asks with one write, and none while one is
    // on its way already: however many are owed, a busy server is asked once a round.
    if (!all) {
        if (onItsWay) return;
        if (due.size() > 1) due.erase(due.begin() + 1, due.end());
    }
    // Every one is on its way before any is started: a write that lands at once sends the
    // rest itself, and must not send again those this round is about to send.
    std::vector<Write> writes;
    writes.reserve(due.size());
    for (const auto& owed : due) {
        writes.push_back(newWrite());
        typedInFlight_.insert_or_assign(owed.command.id().rawValue, writes.back());
    }
    // In the order they were typed, each with its own command again.
    for (std::size_t index = 0; index < due.size(); ++index) {
        tasks_.start(typedWriteStep(std::move(due[index])),
                     [write = writes[index]](SharedWriteResult result) { write->give(std::move(result)); });
    }
}

void SharedEditSession::scheduleTypedRetry() {
    if (typedRetryTimer_.isPending()) return;
    const double delay = typedRetryDelay_;
    typedRetryDelay_ = std::min(typedRetryDelay_ * 2, typedRetryLongestDelay);
    typedRetryTimer_ = store_.scheduler().schedule(delay, [this] { sendOwedTypedWrites(false); });
}

// --- Drafts, hand-backs and the kept file

void SharedEditSession::putDraft(SharedEditDraft draft) {
    auto edits = store_.sharedEdits();
    const WorkItemID itemID = draft.itemID;
    edits.insert_or_assign(itemID, std::move(draft));
    store_.setSharedEdits(std::move(edits));
}

void SharedEditSession::dropDraft(const WorkItemID& itemID) {
    auto edits = store_.sharedEdits();
    edits.erase(itemID);
    store_.setSharedEdits(std::move(edits));
    if (keptItemIDs_.erase(itemID) > 0) rewriteKeptSharedEdits();
}

void SharedEditSession::addHandBack(SharedEditHandBack handBack) {
    handBacks_.push_back(std::move(handBack));
    tellTypedTextChanged();
}

void SharedEditSession::tellTypedTextChanged() {
    if (handBacksChanged_) handBacksChanged_();
}

void SharedEditSession::handBackUnsent(SharedEditHandBack handBack) {
    // The same text handed back again for the same place and reason (the inspector noted
    // its typing once more as the project went, or a restart found it again) is shown once;
    // the same words typed for two places (two assumptions' reasons, two tasks' rows) are
    // two hand-backs, each going back where it was typed.
    const std::string text = handBack.copyableText();
    const bool shown = std::ranges::any_of(handBacks_, [&](const SharedEditHandBack& each) {
        return each.projectID == handBack.projectID && each.message == handBack.message &&
               sameTextPlace(each, handBack) && each.copyableText() == text;
    });
    if (shown) return;
    handBack.id = ++handBacksMade_;
    keptHandBackIDs_.insert(handBack.id);
    addHandBack(std::move(handBack));
    rewriteKeptSharedEdits();
}

void SharedEditSession::dismissSharedEditHandBack(std::int64_t handBackID) {
    const auto removed = std::erase_if(handBacks_, [&](const SharedEditHandBack& handBack) {
        return handBack.id == handBackID;
    });
    if (removed > 0) tellTypedTextChanged();
    if (keptHandBackIDs_.erase(handBackID) > 0) rewriteKeptSharedEdits();
}

void SharedEditSession::restoreKeptSharedEdits() {
    // Read once per load; a failed read is not retried until the account is forgotten.
    if (keptRestored_) return;
    keptRestored_ = true;
    const auto& paths = store_.runtimePaths();
    if (!paths) return;
    const KeptSharedEditsStore file(paths->keptSharedEditsURL());
    const auto kept = file.load();
    if (!kept) {
        // A file that does not read is moved aside unchanged, and said, now rather than at
        // the next write.
        tellKeptFileNotice(file.clear().setAsideNotice);
        return;
    }
    std::unordered_set<ProjectID> known;
    for (const auto& project : store_.projects()) known.insert(project.id);
    // Typing owed to a project this account no longer has is handed back below, not dropped.
    std::unordered_set<ProjectID> gone;
    bool unjudged = false;
    auto edits = store_.sharedEdits();
    for (const auto& record : kept->records) {
        if (edits.contains(record.itemID)) continue;
        if (!known.contains(record.projectID)) gone.insert(record.projectID);
        edits.emplace(record.itemID, record);
        keptItemIDs_.insert(record.itemID);
    }
    store_.setSharedEdits(std::move(edits));
    // Looked up by command, not by walking the list for each: a file may hold many.
    std::unordered_set<std::string> held;
    for (const auto& owed : owedWrites_) held.insert(owed.command.id().rawValue);
    for (const auto& owed : kept->owedWrites) {
        if (!held.contains(owed.command.id().rawValue) && !owed.basis && StaleDecisionCheck::decides(owed.command)) {
            // A decision kept by an older build without what it was made on: nothing can
            // tell whether a teammate's change overtook it, so it is handed back, not sent.
            held.insert(owed.command.id().rawValue);
            SharedEditHandBack handBack;
            handBack.itemID = SharedTypedWrite::workItemID(owed.command).value_or(WorkItemID(""));
            handBack.message = StaleDecisionCheck::unjudgedSentence(owed.command);
            handBack.projectID = owed.projectID;
            handBack.command = owed.command;
            handBack.id = ++handBacksMade_;
            keptHandBackIDs_.insert(handBack.id);
            handBacks_.push_back(std::move(handBack));
            unjudged = true;
            continue;
        }
        if (held.insert(owed.command.id().rawValue).second) {
            if (!known.contains(owed.projectID)) gone.insert(owed.projectID);
            owedWrites_.push_back(owed);
            deferredTyped_.insert(owed.command.id().rawValue);
        }
    }
    if (!owedWrites_.empty()) scheduleTypedRetry();
    for (SharedEditHandBack handBack : kept->handBacks) {
        handBack.id = ++handBacksMade_;
        keptHandBackIDs_.insert(handBack.id);
        handBacks_.push_back(std::move(handBack));
    }
    if (!kept->handBacks.empty() || !kept->owedWrites.empty()) tellTypedTextChanged();
    if (unjudged) errors_.setLastError(handBacks_.back().message);
    for (const auto& projectID : gone) (void)settleEndedBinding(projectID, std::string(StrandedSharedWrites::goneSentence));
    rewriteKeptSharedEdits();
}

void SharedEditSession::keepSharedEdits() {
    if (!store_.runtimePaths()) return;
    if (store_.sharedEdits().empty() && handBacks_.empty() && takenHandBacks_.empty() && owedWrites_.empty()) return;
    std::vector<SharedEditDraft> drafts;
    for (const auto& [itemID, draft] : store_.sharedEdits()) drafts.push_back(draft);
    std::vector<SharedEditHandBack> handBacks = handBacks_;
    handBacks.insert(handBacks.end(), takenHandBacks_.begin(), takenHandBacks_.end());
    saveKept(std::move(drafts), std::move(handBacks));
}

void SharedEditSession::forgetSharedEdits() {
    // The runtime paths still point at the account being forgotten.
    keepSharedEdits();
    cancelWindow();
    store_.setSharedEdits({});
    const bool shown = !handBacks_.empty() || !owedWrites_.empty();
    handBacks_.clear();
    takenHandBacks_.clear();
    keptItemIDs_.clear();
    keptHandBackIDs_.clear();
    keptRestored_ = false;
    owedWrites_.clear();
    deferredTyped_.clear();
    if (shown) tellTypedTextChanged();
    typedInFlight_.clear();
    typedRetryTimer_.cancel();
    typedRetryDelay_ = typedRetryFirstDelay;
}

void SharedEditSession::rewriteKeptSharedEdits() {
    const auto& paths = store_.runtimePaths();
    if (!paths) return;
    std::vector<SharedEditDraft> drafts;
    for (const auto& [itemID, draft] : store_.sharedEdits()) {
        if (keptItemIDs_.contains(itemID)) drafts.push_back(draft);
    }
    std::vector<SharedEditHandBack> handBacks;
    for (const auto* list : {&handBacks_, &takenHandBacks_}) {
        for (const auto& handBack : *list) {
            if (keptHandBackIDs_.contains(handBack.id)) handBacks.push_back(handBack);
        }
    }
    if (drafts.empty() && handBacks.empty() && owedWrites_.empty()) {
        tellKeptFileNotice(KeptSharedEditsStore(paths->keptSharedEditsURL()).clear().setAsideNotice);
        return;
    }
    saveKept(std::move(drafts), std::move(handBacks));
}

void SharedEditSession::saveKept(std::vector<SharedEditDraft> drafts, std::vector<SharedEditHandBack> handBacks) {
    const auto& paths = store_.runtimePaths();
    if (!paths) return;
    // A failure to save leaves memory as it is, and the previous file.
    const auto saved = KeptSharedEditsStore(paths->keptSharedEditsURL())
                           .save(KeptSharedEdits::keeping(std::move(drafts), std::move(handBacks), owedWrites_));
    if (saved) {
        tellKeptFileNotice(saved->setAsideNotice);
    } else if (saved.error().code == EFBIG) {
        tellKeptFileNotice(std::string(keptFileTooLargeMessage));
    }
}

// --- Leaving

Task<void> SharedEditSession::drainSharedWrites() {
    // An edit write puts its commands into the sync client's queue, and a gesture there
    // may wait for an edit write: only both drained one after the other, with nothing new
    // in either, is the end. Each drain only waits, so neither holds the other up.
    for (;;) {
        if (!queue_.empty()) {
            Write last = queue_.back().write;
            auto waiting = awaitValue(last, store_.mainQueue());
            (void)co_await waiting;
            continue;
        }
        SharedWorkspaceSyncing* sync = writes_.sharedSyncClient();
        if (!sync || sync->sharedWritesOutstanding() < 1) co_return;
        co_await sync->drainSharedWrites();
    }
}

Task<void> SharedEditSession::drainThen(std::function<void()> settled) {
    co_await drainSharedWrites();
    settled();
}

void SharedEditSession::flushAndWhenDrained(std::function<void()> settled) {
    (void)sendSharedEditDraft();
    if (sharedWritesOutstanding() < 1) {
        settled();
        return;
    }
    tasks_.start(drainThen(std::move(settled)));
}

Task<bool> SharedEditSession::sendPendingSharedEdits(double within) {
    (void)sendSharedEditDraft();
    if (sharedWritesOutstanding() < 1) co_return true;
    // Whichever comes first answers: every shared write ending, or the limit.
    auto answer = std::make_shared<OneShotValue<bool>>();
    auto limit = std::make_shared<TimerHandle>(store_.scheduler().schedule(within, [answer] { answer->give(false); }));
    tasks_.start(drainThen([answer, limit] {
        answer->give(true);
        limit->cancel();
    }));
    auto waiting = awaitValue(answer, store_.mainQueue());
    const bool drained = co_await waiting;
    co_return drained;
}

Task<bool> SharedEditSession::signOutSendingEdits(double within, LeaveStep signOut) {
    const std::int64_t before = handBacksMade_;
    (void)co_await sendPendingSharedEdits(within);
    // An edit handed back meanwhile keeps the user here to see it.
    if (handBacksMade_ != before) co_return false;
    co_await signOut();
    co_return true;
}

Task<void> SharedEditSession::switchProjectSendingEdits(ProjectID projectID, double within) {
    if (projectID == store_.activeProjectID()) co_return;
    const ProjectID before = store_.activeProjectID();
    // A shared project has the same local identifier in every account: a switch chosen in
    // one account must not run in the next, nor after the account's scope was reset.
    const std::optional<UUID> account = store_.signedInUserID();
    const std::uint64_t generation = store_.accountScopeGeneration();
    (void)co_await sendPendingSharedEdits(within);
    if (store_.accountScopeGeneration() != generation || store_.signedInUserID() != account) co_return;
    if (store_.activeProjectID() == before) store_.switchProject(projectID);
}

Task<void> SharedEditSession::leaveSendingEdits(double within, LeaveStep leave) {
    (void)co_await sendPendingSharedEdits(within);
    co_await leave();
}

}  // namespace dovede
