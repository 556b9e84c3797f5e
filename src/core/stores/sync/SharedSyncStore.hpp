#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/models/commands/RuleRefusalCode.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"
#include "core/models/sync/SyncFreshnessPhase.hpp"
#include "core/models/sync/SyncRefreshBackoff.hpp"
#include "core/models/sync/SyncRefreshErrorKind.hpp"
#include "core/models/sync/SyncRefreshSkipReason.hpp"
#include "core/models/commands/WorkspaceCommandID.hpp"
#include "core/models/sync/WorkspaceSyncStatus.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/sync/SharedSyncState.hpp"
#include "core/sync/ports/SyncStatusReading.hpp"
#include "core/sync/ports/SyncStatusRecording.hpp"
#include "core/sync/ports/UnlistedMembersNoting.hpp"
#include "core/support/concurrency/Closure.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/platform/LogSink.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class SignedInAccount;
class AccountDataFolder;
class WorkspaceClock;

struct AuthError;
struct WorkspaceCommand;
class SharedWorkspaceSyncing;
struct SharedWorkspaceAPIError;
class WorkspaceKernelPort;
class AccessStore;
class SharedBoardStore;

// Shared sync and refresh: how the account's shared projects are kept fresh (the foreground
// tick, the full refresh retried with backoff, the active project's delta poll, starting a
// project over from the server), the sync status every attempt records, and what the sync
// client notes as it goes (the server's refusals, the cached event counts). Reached from the
// workspace store as `store.sync()`; it lives and dies with that store.
//
// Its changes are told through the store's notifications, inside the store's transactions,
// so a poll's ending and the board it changed are told as the store tells them; `subscribe`
// hears only notifications that carry one of this store's fields.
class SharedSyncStore final : public FeatureStore,
                              public SyncStatusRecording,
                              public SyncStatusReading,
                              public UnlistedMembersNoting {
public:
    SharedSyncStore(WorkspaceKernelPort& port, const AccessStore& access, SharedBoardStore& sharedBoard, SignedInAccount& account, AccountDataFolder& folder, const WorkspaceClock& clock);
    SharedSyncStore(const SharedSyncStore&) = delete;
    SharedSyncStore& operator=(const SharedSyncStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onProjectSwitch() override { forgetSharedServerRefusals(); }
    // A listing forgets the unlisted accounts it names and the workspaces it no longer holds.
    void onWorkspacesListed() override;

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    const SharedSyncState& state() const { return state_; }

    // --- Sync status

    // How the last attempts to bring shared state up to date went; observed.
    const WorkspaceSyncStatus& syncStatus() const override { return state_.status; }
    // Whether a shared refresh or write is under way (the store's observed working flag).
    bool isWorking() const;
    // The recorders: each stamps the store's clock and changes `syncStatus` once.
    void recordSyncSuccess() override;
    void recordSyncSkip(SyncRefreshSkipReason reason) override;
    void disarmPendingSharedRefresh();
    // Starts the record over (another user took over a headless session's store).
    void resetSyncStatus() override;
    // A failure that counts as a sync failure: its sentence goes to `lastError` and into
    // `syncStatus` with its kind, and the network failure count grows by one.
    void recordSharedFailure(const SharedWorkspaceAPIError& error);
    void recordSharedFailure(const AuthError& error);
    void recordSharedFailure(std::string message, SyncRefreshErrorKind kind) override;
    std::int64_t sharedNetworkFailureCount() const { return state_.networkFailureCount; }
    // The freshness of the active project, from `syncStatus`, the working flag and
    // whether the project is shared.
    SyncFreshnessPhase syncFreshnessPhase() const;
    const SyncRefreshBackoff& syncRefreshBackoff() const { return state_.backoff; }
    void setSyncRefreshBackoff(SyncRefreshBackoff backoff) { state_.backoff = backoff; }
    // Where the "Sync" log lines go; standard error unless set.
    void setSyncLogSink(LogSink sink) { log_ = std::move(sink); }
    // The poll of the signed-in user's notifications that each foreground tick runs;
    // nothing when unset.
    void setSharedNotificationPoll(std::function<Task<void>()> poll) { notificationPoll_ = std::move(poll); }

    // --- The acquired board and the reports' sync time

    // The project whose board has been acquired from the server in full; a delta poll
    // builds only on it. Observed, notifying only on a change.
    const std::optional<ProjectID>& agentBoardAcquiredProjectID() const { return state_.acquiredProjectID; }
    void setAgentBoardAcquiredProjectID(std::optional<ProjectID> value);
    // When the project's events (the agents' reports among them) were last brought up to
    // date; observed, notifying on every write.
    const std::optional<AgentReportsSync>& agentReportsSyncedAt() const { return state_.reportsSyncedAt; }
    void setAgentReportsSyncedAt(std::optional<AgentReportsSync> value);

    // --- Polls and resynchronisation

    // One foreground tick: the full refresh a skip left pending, the notifications, and
    // the active project's delta poll when it is due. Never overlaps itself when awaited.
    Task<void> pollSharedForeground();
    // The full refresh, retried after the backoff's waits while it fails; a skip is not
    // retried.
    Task<SharedRefreshOutcome> refreshSharedWorkspaceStateWithRecovery();
    // The window came back to the front: that refresh, when the cadence says one is due
    // (`SyncCadence::shouldRefreshOnReturn` against the last one's start); nothing otherwise.
    Task<void> refreshSharedWorkspaceStateIfDue();
    // The active shared project's server events after its cursor, applied through the
    // sync client; a full reload when the board was not acquired for this project.
    Task<SharedRefreshOutcome> pollActiveSharedProjectDelta() override;
    // Starts the active shared project over: cursor 0, event cache removed, full reload.
    Task<SharedRefreshOutcome> resyncActiveSharedProjectFromServer();

    // --- The open shared project's load, one at a time

    // Brings the open shared project's board up to date now: rebuilt in full when `inFull`
    // or when the board was not acquired for it, else the events after its cursor. One load
    // runs at a time. Asked for while one runs, it joins that load, which then runs once more
    // when the board is still behind (or at all when asked in full); a round that ended
    // superseded while the board is still behind runs again too. Answers how the last round
    // ended.
    Task<SharedRefreshOutcome> loadActiveSharedProject(bool inFull = false);
    // Starts that load, or joins the one running, when the listing shows the open project
    // to be behind; nothing otherwise.
    void loadActiveSharedProjectIfBehind();
    // Opening the board of a shared project brings it up to date: what the other members
    // did since the last poll is on it then, not at the next poll. `boardIsOpen` reads,
    // when the selected section changes, whether the board is the one shown now; handed at
    // assembly.
    void loadWhenTheBoardOpens(std::function<bool()> boardIsOpen);
    // When the server takes a typed write it had put off, the open project is polled at
    // once while the sync record still holds a failure, so that the chip leaves "Offline —
    // retrying" as soon as the state is known; the error line then speaks of what is still
    // owed, if anything. Installed once the shared-edit session exists.
    void pollWhenOwedWritesLand();
    // Reads the account's workspaces again while events have named accounts the listing
    // lacks, and settles them: whoever the newer listing leaves out has left. One read at a
    // time; a call during a read asks that read's caller for one more. Failures change
    // nothing: those accounts keep counting until a later read.
    Task<void> refreshUnlistedMembers();

    // --- Members the listing has not seen yet

    // The accounts server events named that the workspace listing lacks: they count as
    // members (the access rules read this set) until a listing read after them settles it.
    // Told as `sharedWorkspaces`.
    const UnlistedWorkspaceMembers& unlistedWorkspaceMembers() const { return state_.unlistedMembers; }
    bool noteWorkspaceEventActors(const UUID& workspaceID, const UUID& serverProjectID,
                                  const std::vector<WorkspaceEventActor>& actors) override;

    // --- Diagnostics of the active project for the sync status panel; none where unknown

    std::optional<std::filesystem::path> activeLocalEventLogURL() const;
    std::optional<std::int64_t> activeLocalEventCount() const;
    std::optional<std::int64_t> activeServerLatestSequence() const;
    std::optional<std::int64_t> activeSharedCachedEventCount() const;
    // Whether the server's listing holds events of the active shared project above its
    // cursor: the board is known to be behind.
    bool isActiveSharedProjectBehind() const;

    // --- What the sync client notes

    const std::unordered_map<WorkspaceCommandID, std::optional<RuleRefusalCode>>& sharedServerRefusals() const {
        return state_.serverRefusals;
    }
    void noteSharedServerRefusal(WorkspaceCommandID commandID, std::optional<RuleRefusalCode> code) override;
    // Takes the command's entry out, answering it.
    std::optional<std::optional<RuleRefusalCode>> takeSharedServerRefusal(const WorkspaceCommandID& commandID) override;
    // A refusal noted for another project's command would answer nothing there.
    void forgetSharedServerRefusals() { state_.serverRefusals.clear(); }
    // How many server events the project's cache file holds, as last recorded.
    std::optional<std::int64_t> sharedCachedEventCount(const ProjectID& projectID) const override;
    // Records (none clears) a project's number of cached server events; observed as
    // `sharedCachedEventCounts`, notifying only when a count changes.
    void noteSharedCachedEventCount(std::optional<std::int64_t> count, const ProjectID& projectID) override;

private:
    // The delta poll's attempt, recorded without telling anyone; `finishDeltaPoll` tells it
    // with how the poll ended when the status differs from `before` the poll.
    void recordDeltaPollAttempt();
    void finishDeltaPoll(const WorkspaceSyncStatus& before);
    // The ending of a poll whose events (if any) were taken in: the agent reports synced,
    // the success recorded, the last error cleared, the status told.
    void finishRefreshedDeltaPoll(const ProjectID& projectID, const WorkspaceSyncStatus& before);
    // That ending, for the apply to run inside its own transaction; `ended` is set once it
    // ran. Made outside the poll's coroutine, so that its frame holds no closure type.
    Closure refreshedDeltaPollEnding(ProjectID projectID, WorkspaceSyncStatus before, bool& ended);
    void writeStatus(WorkspaceSyncStatus next);
    void owedWriteLanded(const WorkspaceCommand& landed);
    // The full reload of the active project, then the listing read that settles the
    // claimants it noted.
    Task<SharedRefreshOutcome> reloadActiveSharedProject(SharedWorkspaceSyncing& sync);

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    SharedBoardStore& sharedBoard_;
    SignedInAccount& account_;
    AccountDataFolder& folder_;
    const WorkspaceClock& clock_;
    SharedSyncState state_;
    LogSink log_;
    std::function<Task<void>()> notificationPoll_;
    bool memberReadInFlight_ = false;
    bool memberReadAgain_ = false;

    // The load running now (its answer not given yet), and what was asked of it meanwhile.
    using LoadAnswer = std::shared_ptr<OneShotValue<SharedRefreshOutcome>>;
    LoadAnswer startOrJoinLoad(bool inFull);
    Task<void> runLoads(LoadAnswer answer);
    LoadAnswer load_;
    bool loadAgain_ = false;
    bool loadInFull_ = false;
    std::function<bool()> boardIsOpen_;
    WorkspaceStoreSubscription boardOpening_;
};

}  // namespace dovede
