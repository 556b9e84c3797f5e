#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/models/blockers/BlockerAutosaveDraft.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/assumptions/SentText.hpp"
#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/sync/SharedEditDraft.hpp"
#include "core/models/sync/SharedEditHandBack.hpp"
#include "core/models/sync/SharedEditWindows.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/storage/sharededits/OwedSharedWrite.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/sync/ports/SharedEditHandoff.hpp"

namespace dovede {

struct SharedEditPorts;
class LastErrorStoring;
class SharedEditStoring;
class SharedWriteSubmitting;

// The user's edits of shared tasks between the editor and the server: each task's typing
// is staged as one draft, sent once the user pauses for the edit window (or at once when
// the user moves on), settled against the board when the server answers, handed back
// when it cannot be saved, and kept on disk across a sign-out. Drafts live in the store's
// `sharedEdits`; everything else here. Main thread only.
class SharedEditSession final : public SharedEditHandoff {
public:
    // The answer of one send, or of a flush of several: given once, awaited by anyone.
    using Write = std::shared_ptr<OneShotValue<SharedWriteResult>>;
    // Runs after a change of the hand-backs or of the owed typed writes (what was typed and
    // is not on the board), so the store can tell its observers.
    using HandBacksChanged = std::function<void()>;

    static constexpr std::string_view boardNotOpenMessage =
        "This project's board is not open, so the edit is waiting to be sent.";
    static constexpr std::string_view readOnlyMessage = "This task is read-only.";
    static constexpr std::string_view conflictMessage =
        "Someone else changed this task while you were typing, so your change was not saved.";
    static constexpr std::string_view projectClosedMessage =
        "An edit was not sent because its project is no longer open. Open that project to make it again.";
    static constexpr std::string_view keptFileTooLargeMessage =
        "Unsent shared edits are too many to keep on disk: they are kept in this window until they are sent.";
    // How long leaving waits for unsent edits, in seconds.
    static constexpr double leaveWaitLimit = 5;

    SharedEditSession(const SharedEditPorts& store, HandBacksChanged handBacksChanged);
    SharedEditSession(const SharedEditSession&) = delete;
    SharedEditSession& operator=(const SharedEditSession&) = delete;
    ~SharedEditSession() override;

    // --- Staging

    // The editor hands over the whole title and summary at every change; a blank title
    // stages nothing.
    void stageSharedText(const WorkItemID& itemID, std::string_view title, std::string_view summary);
    // The editor hands over its blocker fields; answers the blocker the draft will write
    // while the task's window is open.
    std::optional<SharedEditDraft::BlockerEcho> stageSharedBlocker(const WorkItemID& itemID,
                                                                    const BlockerAutosaveDraft& blocker);
    // Sends the owed drafts of the active project (by task identifier) and then the
    // pending one; none when nothing was sent.
    std::optional<Write> sendSharedEditDraft() override;
    // Sends only the owed drafts of the active project, those whose send failed among
    // them, and leaves the pending one to its window; none when nothing was sent.
    std::optional<Write> sendOwedSharedEdits();
    // (It sends the owed typed writes of the active project again too, on their own.)

    // --- Typed writes
    //
    // A shared write of text typed outside the task editor (an assumption row, a comment,
    // a reason, a note, a decision, blocker fields: see `SharedTypedWrite`) is held here
    // until the server answers it. Taken: done. Not taken for a reason that may pass (a busy
    // server, too many changes at once, no network): owed, on disk, and sent again with the
    // same command until it lands. A conflict or a refusal: handed back with its sentence,
    // for the place it was typed in to show again.

    // How long the first wait before sending an owed typed write again is, and the longest,
    // in seconds; each wait doubles the last.
    static constexpr double typedRetryFirstDelay = 5;
    static constexpr double typedRetryLongestDelay = 60;

    Write sendTypedWrite(WorkspaceCommand command);
    // The answer of a typed write still on its way, by its command's identifier.
    std::optional<Write> typedWrite(const WorkspaceCommandID& commandID) const;
    // The typed writes the server has not taken yet, of every project.
    const std::vector<OwedSharedWrite>& owedTypedWrites() const { return owedWrites_; }
    // The commands of the project's owed typed writes that the server put off at least once
    // (or that a past run left owed), in the order they were typed: what the places they
    // were typed in show as not saved yet. A write on its first way is not among them.
    // Each change of them is told as a change of the hand-backs.
    std::vector<WorkspaceCommand> deferredTypedWrites(const ProjectID& projectID) const;
    // Runs when the server takes a typed write it had put off, after the write is no longer
    // owed: the store's sync record may still say the server is out of reach.
    void setOwedWriteLanded(std::function<void(const WorkspaceCommand&)> landed) { owedWriteLanded_ = std::move(landed); }

    // --- What the editor shows

    std::optional<SharedEditDraft> sharedEditDraft() const;
    const std::optional<WorkItemID>& pendingSharedEditItemID() const { return pendingItemID_; }
    bool hasUnsentSharedEdits() const;
    bool sharedEditAssignsOwner(const WorkItemID& itemID) const;
    bool hasPendingSharedBlocker(const WorkItemID& itemID) const;
    bool hasPendingSharedEdit(const WorkItemID& itemID) const;
    std::optional<SentText> sharedEditorText(const WorkItemID& itemID) const;
    // The same, after the parts the user has not typed in follow the board again.
    std::optional<SentText> openSharedEditorText(const WorkItemID& itemID);
    std::optional<BlockerAutosaveDraft> sharedEditorBlocker(const WorkItemID& itemID) const;

    // --- Hand-backs and the kept file

    const std::vector<SharedEditHandBack>& sharedEditHandBacks() const { return handBacks_; }
    void dismissSharedEditHandBack(std::int64_t handBackID);
    // Text typed in the app that was never sent, given back like a refused write: shown with
    // its text to copy and kept across quitting until it is taken back or dismissed.
    void handBackUnsent(SharedEditHandBack handBack);
    // Reads the kept file once per load of the account's workspace.
    void restoreKeptSharedEdits();
    // Keeps every draft and hand-back in the account's file, then forgets them.
    void forgetSharedEdits();
    // Keeps every draft (of every project) and hand-back in the account's file without
    // forgetting them: what quitting leaves for the next start.
    void keepSharedEdits();

    // --- Projects whose binding ended
    //
    // Nothing owed to a project whose binding ended (its workspace deleted, the person left
    // it or was removed) can be sent again: its owed typed writes and drafts become
    // hand-backs refused with `reason`, kept like any other until dismissed. A write of the
    // project still on its way settles nothing more when it ends. True when anything was
    // settled.
    bool settleEndedBinding(const ProjectID& projectID, const std::string& reason);
    // The projects with typed writes or drafts owed, each once.
    std::vector<ProjectID> projectsOwing() const;
    // The typed write of a hand-back whose text went back to where it was typed: the
    // hand-back keeps its other texts (a title, a summary, a blocker's what) for the person
    // to copy, and goes once it holds none. The typed text itself stays in the kept file,
    // out of sight (`takenTypedTexts`), until it is sent, dismissed where it went, or handed
    // back again: a quit before that brings it back as a hand-back at the next start.
    void takeTypedTextOfHandBack(std::int64_t handBackID);
    const std::vector<SharedEditHandBack>& takenTypedTexts() const { return takenHandBacks_; }
    // The taken text was sent, or dismissed where it went: kept no more.
    void settleTakenTypedText(std::int64_t takenID);
    // The taken text left the place it went to unsent: shown again among the hand-backs.
    void returnTakenTypedText(std::int64_t takenID);

    // --- Writes and leaving

    // Every shared write queued and not yet finished: the edit writes here and the board
    // writes (gestures, claims, follow-ups) of the store's sync client.
    int sharedWritesOutstanding() const;
    // Returns once no shared write of either kind remains, also those queued while it
    // waits; at once when none is.
    Task<void> drainSharedWrites();
    // Flushes, then runs `settled` once every shared write has ended (at once when none is
    // outstanding).
    void flushAndWhenDrained(std::function<void()> settled);
    // Flushes and waits for every shared write to end, at most `within` seconds: true when
    // they ended in time. The writes go on when time runs out.
    Task<bool> sendPendingSharedEdits(double within);
    using LeaveStep = std::function<Task<void>()>;
    // Signs out after the wait, unless an edit was handed back meanwhile (then false).
    Task<bool> signOutSendingEdits(double within, LeaveStep signOut);
    // Switches after the wait, unless the active project, the signed-in account or the
    // account's scope changed meanwhile.
    Task<void> switchProjectSendingEdits(ProjectID projectID, double within);
    // Leaves after the wait, whatever came of it.
    Task<void> leaveSendingEdits(double within, LeaveStep leave);
    // The most recently started send, until it finishes: a board gesture waits for it.
    std::optional<Write> sharedEditInFlight() const override {
        if (!inFlight_) return std::nullopt;
        return inFlight_->second;
    }

    // The edit window; tests shorten it.
    void setWindows(SharedEditWindows windows) { windows_ = windows; }
    std::int64_t sharedEditHandBacksMade() const { return handBacksMade_; }

private:
    struct Staged {
        std::optional<SharedEditDraft::Judgement> judgement;
        std::optional<Write> write;
    };
    struct Settlement {
        std::optional<SharedEditDraft::Text::Resolution> resolution;
        std::optional<SharedWriteResult> text;
        std::optional<SharedWriteResult> blocker;
    };
    struct QueuedWrite {
        std::int64_t number = 0;
        WorkItemID itemID;
        ProjectID projectID;
        Write write;
    };

    SharedEditDraft draftForStaging(const WorkItemID& itemID);
    Staged stage(SharedEditDraft draft, bool isDue);
    std::optional<Write> closeEditWindow();
    // Stages every owed draft of the active project as due, by task identifier; answers
    // the writes that went out.
    std::vector<Write> sendOwed();
    // One write for several: it answers the first that did not land, else landed.
    static std::optional<Write> combined(std::shared_ptr<std::vector<Write>> writes);
    std::optional<SharedEditDraft> unsentDraft(const WorkItemID& itemID) const;
    void cancelWindow();
    SharedEditDraft::Judgement judged(const SharedEditDraft& draft) const;
    // The draft as it is judged and written, and the person its who names: the blocker's
    // holder with no account where the who is the text she is shown by, told apart from
    // another of her name (the draft then names her by her record, so what tells her apart
    // is never written as part of her name); else the member the who names, if any.
    std::pair<SharedEditDraft, std::optional<PersonID>> asWritten(const SharedEditDraft& draft) const;
    bool isSendable(const SharedEditDraft& draft) const;
    std::optional<UUID> accountID() const;
    // The task's blocker as the open board shows it, with the cursor it was read at.
    std::optional<DecisionBasis> blockerAsShown(const WorkItemID& itemID) const;

    Task<SharedWriteResult> typedWriteStep(OwedSharedWrite owed);
    void settleTypedWrite(const OwedSharedWrite& owed, const SharedWriteResult& result);
    void scheduleTypedRetry();

    Write send(const WorkItemID& itemID);
    Task<void> runQueue();
    Task<SharedWriteResult> writeStep(WorkItemID itemID);
    void finishWrite(std::int64_t number, const WorkItemID& itemID);
    Task<void> drainThen(std::function<void()> settled);
    void settle(const WorkItemID& itemID, const SharedEditDraft& built, const Settlement& answers,
                const std::optional<UUID>& account);

    void putDraft(SharedEditDraft draft);
    void dropDraft(const WorkItemID& itemID);
    void rewriteKeptSharedEdits();
    void saveKept(std::vector<SharedEditDraft> drafts, std::vector<SharedEditHandBack> handBacks);
    void addHandBack(SharedEditHandBack handBack);
    void tellTypedTextChanged();
    // Says that a kept file that did not read whole was moved aside, or that the file could
    // not be written: a hand-back with the sentence and no text, in every project.
    void tellKeptFileNotice(const std::optional<std::string>& sentence);
    // Sends the owed typed writes of the active project not on their way: only the first
    // while the server puts writes off (`all` false), every one once a write landed.
    void sendOwedTypedWrites(bool all);

    SharedEditStoring& store_;
    LastErrorStoring& errors_;
    SharedWriteSubmitting& writes_;
    HandBacksChanged handBacksChanged_;
    SharedEditWindows windows_ = SharedEditWindows::standard();
    std::optional<WorkItemID> pendingItemID_;
    TimerHandle windowTimer_;

    std::int64_t sent_ = 0;
    std::optional<std::pair<std::int64_t, Write>> inFlight_;
    std::unordered_map<WorkItemID, int> sendsInFlight_;
    std::deque<QueuedWrite> queue_;
    int outstanding_ = 0;
    bool queueRunning_ = false;

    std::vector<SharedEditHandBack> handBacks_;
    std::int64_t handBacksMade_ = 0;
    std::unordered_set<WorkItemID> keptItemIDs_;
    std::set<std::int64_t> keptHandBackIDs_;
    // Hand-backs whose typed text went back into the place it was typed (Varid Ez's
    // editor): not shown, kept in the file with the others until settled or returned.
    std::vector<SharedEditHandBack> takenHandBacks_;
    bool keptRestored_ = false;

    std::vector<OwedSharedWrite> owedWrites_;
    std::unordered_map<std::string, Write> typedInFlight_;
    // By command identifier: the owed writes that were put off, or kept by a past run.
    std::unordered_set<std::string> deferredTyped_;
    TimerHandle typedRetryTimer_;
    double typedRetryDelay_ = typedRetryFirstDelay;
    std::function<void(const WorkspaceCommand&)> owedWriteLanded_;

    // Last, so that no task outlives the fields it uses.
    TaskScope tasks_;
};

}  // namespace dovede
