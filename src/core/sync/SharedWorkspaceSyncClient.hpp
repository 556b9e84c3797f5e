#pragma once

#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sync/DecisionBasis.hpp"
#include "core/models/sync/OvertakingChange.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/sync/SharedWriteError.hpp"
#include "core/models/sync/SharedWriteKind.hpp"
#include "core/models/sync/SharedWriteResult.hpp"
#include "core/models/sync/SharedWriteStage.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/SyncRefreshSkipReason.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/sync/SharedBoardEventIndex.hpp"
#include "core/sync/SharedClaimPolicy.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelope.hpp"
#include "core/sync/SharedWorkScope.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/platform/LogSink.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

struct SharedSyncPorts;
class SharedWorkspacesClienting;
class SharedWorkspaceStateRefresh;

// The workspace store's side of shared projects on the main road: it takes server events
// into the open board, rebuilds the board from the cache and the server, and sends the
// user's commands to the server strictly one at a time, recovering from stale and refused
// writes. Everything runs on the main thread.
//
// It refers to the store through the store's lifetime handle, looked up again after every
// suspension: a queued write never keeps the store alive, and a write whose store has gone
// ends without touching anything. Session lookups that run on the store run in the store's
// own task scope, so that they die with it.
class SharedWorkspaceSyncClient final : public SharedWorkspaceSyncing {
public:
    using WriteHandle = std::shared_ptr<OneShotValue<SharedWriteResult>>;
    using WriteBody = std::move_only_function<Task<SharedWriteResult>()>;
    using Finished = std::move_only_function<void(const SharedSyncPorts&)>;

    // What neighbouring parts of the sync client lend this one; each is optional.
    struct Hooks {
        // The refresh of everything the account shares, in place of the client's own
        // (`SharedWorkspaceStateRefresh` over the attached store).
        std::function<Task<SharedRefreshOutcome>()> refreshSharedWorkspaceState;
        std::function<void()> restoreKeptSharedEdits;
        std::function<void()> forgetSharedEdits;
        // Sends the pending shared-text edit now, ahead of a gesture write, and answers its
        // write, or the write of the edit already on its way; none when nothing is pending.
        // Unset, the attached store's shared edits answer.
        std::function<std::optional<WriteHandle>()> sendPendingSharedEdit;
    };

    // Why events were not taken in; no error: the work went stale and is dropped quietly.
    struct ApplyFailure {
        std::optional<SharedWriteError> error;
        bool isCancelled() const { return !error.has_value(); }
    };
    using ApplyResult = std::expected<void, ApplyFailure>;

    static constexpr std::string_view closedProjectMessage =
        "An edit was not sent because its project is no longer open. Open that project to make it again.";
    static constexpr std::string_view networkMessage = "Shared workspace edits require network access.";
    static constexpr std::string_view storeClosedMessage = "Dovede closed before this change was sent.";
    static constexpr std::string_view takenMessage = "This task has just been taken.";
    static constexpr std::string_view conflictMessage =
        "This shared edit conflicts with newer workspace changes. The latest server state has been loaded.";
    static constexpr std::string_view cacheFailureMessage =
        "The project update could not be cached. Try refreshing again.";
    static constexpr std::string_view reloadNetworkMessage = "Shared workspace projects require network access.";
    static constexpr std::string_view collectiveBoardMessage = SharedClaimPolicy::collectiveBoardMessage;
    static constexpr std::string_view activeTaskOnlyMessage = SharedClaimPolicy::activeTaskOnlyMessage;
    static constexpr std::string_view releaseNotAllowedMessage = SharedClaimPolicy::releaseNotAllowedMessage;

    explicit SharedWorkspaceSyncClient(MainQueue& mainQueue, Hooks hooks = {}, LogSink log = standardErrorLogSink());
    SharedWorkspaceSyncClient(const SharedWorkspaceSyncClient&) = delete;
    SharedWorkspaceSyncClient& operator=(const SharedWorkspaceSyncClient&) = delete;
    ~SharedWorkspaceSyncClient() override;

    // Points the client at the store it serves (once the store exists), through the
    // store's ports.
    void attach(const SharedSyncPorts& store);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // --- What the store asks (SharedWorkspaceSyncing)

    Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) override;
    Task<std::expected<void, SharedEventsApplyFailure>> applySharedEvents(
        std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
        SharedWorkspaceProjectBinding binding, Closure takenIn) override;
    Task<void> refreshSharedWorkspaceState() override;
    Task<SharedRefreshOutcome> refreshSharedWorkspaceStateWithOutcome() override;
    Task<SharedRefreshOutcome> reloadActiveSharedProjectWithOutcome() override;
    void hydrateActiveSharedProjectFromCache() override;
    Task<void> reloadActiveSharedProject() override;
    void restoreKeptSharedEdits() override;
    void forgetSharedEdits() override;

    // --- Applying server events (SharedWorkspaceSyncClientApply.cpp)

    // Takes in the envelopes above the project's cursor. They are applied as given only
    // when they carry each sequence from the cursor + 1 to `latestSequence` once; anything
    // else (a hole, a repeated sequence, a latest sequence beyond them) first fetches
    // every event after the cursor and applies that listing. Events whose identifier the
    // board already holds are dropped, and the cursor never passes over an event that the
    // server listed but the board did not take in.
    Task<ApplyResult> applyEvents(std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
                                  SharedWorkspaceProjectBinding binding);

    // --- Reload and cache hydration (SharedWorkspaceSyncClientReload.cpp)

    Task<SharedRefreshOutcome> reloadActiveSharedProjectOutcome();

    // --- The ordered write queue (SharedWorkspaceSyncClientWrites.cpp)

    // Queues a write body behind every write queued before it and answers its handle at
    // once. `finished` hears the store when the write's turn ends.
    WriteHandle enqueueSharedWrite(Finished finished, WriteBody body);
    // `pressed`: what a decision was made on, as the board showed it when its maker pressed;
    // none, and a gesture's is read from the board as it shows it now.
    WriteHandle enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind,
                                     std::optional<DecisionBasis> pressed = std::nullopt);
    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                              std::optional<DecisionBasis> pressed = std::nullopt) override;
    // Returns once no queued write remains, also those queued while it waits.
    Task<void> drainSharedWrites() override;
    // Queued writes whose turn has not ended, gestures still waiting for an edit included.
    int sharedWritesOutstanding() const override { return outstanding_; }

    // --- Failures (SharedWorkspaceSyncClientFailures.cpp)

    SharedWriteResult recordSharedWriteFailure(const SharedWriteError& error, SharedWriteStage stage);
    // Puts the failure's sentence in `lastError` and records it as the sync status's
    // last error.
    void recordSharedFailure(const SharedWriteError& error);

    // --- Claim and release (SharedWorkspaceSyncClientClaims.cpp)

    Task<SharedWriteResult> claimWorkItemWrite(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) override;
    Task<SharedWriteResult> releaseWorkItemWrite(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) override;
    Task<bool> claimWorkItem(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID);
    Task<bool> releaseWorkItem(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID);

private:
    // The store's ports while the store lives; none afterwards.
    const SharedSyncPorts* store() const;
    // Whether the store still lives and the work's scope still holds in it.
    bool isCurrent(const SharedWorkScope& scope) const;
    // Runs a task of the store in the store's own scope and answers its result, or none
    // when the store went away first.
    template <typename T>
    Task<std::optional<T>> awaitOnStore(Task<T> task);
    Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage);
    // The session lookup that tells a failure (with the account's error) from a lookup
    // that went stale (no error).
    using SessionAnswer = std::expected<std::optional<AuthSession>, std::optional<AuthError>>;
    Task<SessionAnswer> sessionLookup();
    // The answer of a write that found no session: one that could not be renewed for want
    // of a network is not sent now and may pass later; a signed-out or refused one is
    // refused with the account's sentence.
    SharedWriteResult withoutSession(const SessionAnswer& lookup);

    // Apply; `takenIn` as for `applySharedEvents`.
    Task<ApplyResult> applyTakingIn(std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
                                    SharedWorkspaceProjectBinding binding, bool isServerListing,
                                    Closure takenIn = {});
    std::expected<std::vector<WorkspaceEvent>, SharedWriteError> localAttachmentEvents() const;

    // Reload
    Task<bool> persistSharedProjectCache(SharedWorkspaceProjectBinding binding,
                                         std::vector<SharedWorkspaceEventEnvelope> envelopes,
                                         std::optional<SharedProjectEventCacheEnvelope> expectedCache,
                                         std::unordered_set<WorkItemID> rescued,
                                         std::vector<SharedWorkspaceEventEnvelope> cached);
    SharedRefreshOutcome endReload(SharedRefreshOutcome outcome);
    // The sync status of a refresh that went through: when, with no error or skip left.
    void recordRefreshSuccess();
    SharedRefreshOutcome recordSkip(SyncRefreshSkipReason reason);
    SharedRefreshOutcome reloadFailed(const SharedWorkScope& scope, const SharedWriteError& error);

    // Writes
    Task<SharedWriteResult> runWrite(WriteHandle predecessor, ProjectID recordedProject, Finished finished,
                                     WriteBody body);
    using Gate = std::shared_ptr<OneShotValue<bool>>;
    WriteHandle enqueueWrite(ProjectID recordedProject, Finished finished, WriteBody body);
    std::optional<WriteHandle> pendingEditWrite();
    bool gestureWaiting() const { return gestureGate_ && !gestureGate_->isGiven(); }
    // A gesture behind an edit write that has not ended: it enters the queue only once that
    // write has, after the gestures that waited before it.
    Task<SharedWriteResult> gestureAfterEdit(Gate previous, Gate entered, std::optional<WriteHandle> edit,
                                             ProjectID recordedProject, WorkspaceCommand command,
                                             std::optional<DecisionBasis> pressed);
    Task<SharedWriteResult> gestureBody(std::optional<WriteHandle> edit, WorkspaceCommand command,
                                        std::optional<DecisionBasis> pressed);
    // `pressed`: what a gesture decides as the board showed it when the person made it; a
    // follow-up has none and is judged on the board it is sent on.
    Task<SharedWriteResult> submitSharedCommandInTurn(WorkspaceCommand command,
                                                      std::optional<DecisionBasis> pressed = std::nullopt);
    Task<SharedWriteResult> applyAcceptedReply(SharedWorkScope scope, std::vector<SharedWorkspaceEventEnvelope> events,
                                               std::int64_t latestSequence);
    Task<SharedWriteResult> afterSendFailure(SharedWorkScope scope, SharedWorkspaceAPIError error, WorkspaceCommand command,
                                             std::shared_ptr<SharedWorkspacesClienting> client,
                                             std::string accessToken);
    SharedWriteResult afterWorkspaceDeleted(const SharedWorkScope& scope, const SharedWorkspaceAPIError& error);
    SharedWriteResult refuse(std::string sentence, bool conflict = false);
    // A decision overtaken by a change it did not see: refused with the sentence, which is
    // the store's last error too unless the decision goes back to Varid Ez's own notice.
    SharedWriteResult refuseOvertaken(std::string sentence, const WorkspaceCommand& command);
    static SharedWriteResult closedProject() {
        return SharedWriteResult::notLanded(std::string(closedProjectMessage));
    }
    SharedWriteResult endWorking(SharedWriteResult result);
    void noteServerRefusal(const SharedWorkspaceAPIError& error, const WorkspaceCommand& command);
    Task<void> catchUpAfterRuleRefusal(SharedWorkspaceAPIError error, SharedWorkScope scope,
                                       std::shared_ptr<SharedWorkspacesClienting> client, std::string accessToken);

    // Recovery. `basis`: what the command decides as the board showed it when it was sent
    // (`StaleDecisionCheck`); a decision whose basis the catch-up changed goes back unsent.
    Task<SharedWriteResult> recoverSharedCommand(WorkspaceCommand command, SharedWorkspaceProjectBinding binding,
                                                 std::optional<DecisionBasis> basis);
    // The refusal of a decision whose basis the board no longer shows, naming who changed
    // it; none when it still does, or when the change was the viewer's own.
    Task<std::optional<SharedWriteResult>> refusalIfOvertaken(const DecisionBasis& basis, const WorkspaceCommand& command,
                                                              SharedWorkScope scope,
                                                              std::shared_ptr<SharedWorkspacesClienting> client,
                                                              std::string accessToken);
    // The refusal naming who made `change`, read after `seenThrough`; none when the change
    // was the viewer's own, made here.
    Task<std::optional<SharedWriteResult>> refusalFor(OvertakingChange change, std::int64_t seenThrough,
                                                      const WorkspaceCommand& command, SharedWorkScope scope,
                                                      std::shared_ptr<SharedWorkspacesClienting> client,
                                                      std::string accessToken);
    // The server refused the decision as overtaken (its basis `sent` no longer holds
    // there): the board catches up, and the decision goes back with who changed what.
    Task<SharedWriteResult> afterOvertakenOnServer(SharedWorkScope scope, SharedWorkspaceAPIError error,
                                                   WorkspaceCommand command, std::optional<DecisionBasis> sent,
                                                   std::shared_ptr<SharedWorkspacesClienting> client,
                                                   std::string accessToken);
    bool commandStillValidAfterRecovery(const WorkspaceCommand& command,
                                        const SharedWorkspaceProjectBinding& binding) const;
    // Claims
    // The refusal of a claim or release outside a shared collective board.
    std::optional<SharedWriteResult> collectiveBoardRefusal();
    std::optional<std::string> releaseRefusal(const WorkItemID& itemID) const;

    MainQueue& mainQueue_;
    Hooks hooks_;
    LogSink log_;
    std::unique_ptr<SharedSyncPorts> ports_;
    // The refresh of the attached store; it holds the store by reference, so it is used
    // only while the store answers.
    std::unique_ptr<SharedWorkspaceStateRefresh> refresh_;
    WriteHandle tail_;
    int outstanding_ = 0;
    // The commands this client saw the server take lately, newest last: a change of the
    // person's own that overtook her later decision was made here only if it is one of them.
    std::deque<WorkspaceCommandID> landedHere_;
    static constexpr std::size_t landedHereKept = 256;
    void noteLandedHere(const std::vector<SharedWorkspaceEventEnvelope>& events);
    bool landedHere(const WorkspaceCommandID& commandID) const;
    // Given once the last gesture that waited for an edit has entered the queue.
    Gate gestureGate_;
    // The event identifiers the open board holds, for the apply's duplicate check.
    SharedBoardEventIndex appliedEvents_;

    // Last, so that no write outlives the fields it uses.
    TaskScope tasks_;
};

}  // namespace dovede
