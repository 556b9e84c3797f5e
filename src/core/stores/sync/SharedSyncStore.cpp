// The sync status (the one place every refresh, reload, poll, resynchronisation and shared
// write records how it went), what the sync client notes, and the diagnostics the sync status
// panel reads.
#include "core/stores/sync/SharedSyncStore.hpp"

#include <algorithm>

#include "core/models/sync/SyncRefreshErrorClassifier.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/storage/eventlog/WorkspaceEventLogging.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"

namespace dovede {

// Keeps one state record and tells observers through the kernel port when an observed part of it
// changes. A recorder copies the status, edits the copy and hands it to `writeStatus`, which
// compares, stores and notifies; the delta poll's attempt alone edits the status in place. The
// diagnostics store nothing: they join the active project's binding with the workspace listing,
// the local log or the cached counts, and answer none when a link is missing. A new listing drops
// the accounts it settles, then may start a load of the open board.
SharedSyncStore::SharedSyncStore(WorkspaceKernelPort& port, const AccessStore& access, SharedBoardStore& sharedBoard, SignedInAccount& account, AccountDataFolder& folder, const WorkspaceClock& clock) : port_(port), access_(access), sharedBoard_(sharedBoard), account_(account), folder_(folder), clock_(clock) {}

// `subscribe` filters on this set, so a field missing here never wakes its observers.
// `sharedWorkspaces` is notified below but is not in the set: a notification carrying only that
// field does not reach them.
WorkspaceStoreFieldSet SharedSyncStore::fields() {
    return {WorkspaceStoreField::syncStatus, WorkspaceStoreField::sharedCachedEventCounts,
            WorkspaceStoreField::agentBoardAcquiredProjectID, WorkspaceStoreField::agentReportsSyncedAt};
}

void SharedSyncStore::setAgentBoardAcquiredProjectID(std::optional<ProjectID> value) {
    port_.write(WorkspaceStoreField::agentBoardAcquiredProjectID, state_.acquiredProjectID, std::move(value));
}

void SharedSyncStore::setAgentReportsSyncedAt(std::optional<AgentReportsSync> value) {
    // Stored before the notification, so an observer that reads the state back finds the new
    // value.
    state_.reportsSyncedAt = std::move(value);
    port_.notify(WorkspaceStoreField::agentReportsSyncedAt);
}

WorkspaceStoreSubscription SharedSyncStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

// Tells the observers only of a real change.
void SharedSyncStore::writeStatus(WorkspaceSyncStatus next) {
    if (state_.status == next) return;
    state_.status = std::move(next);
    port_.notify(WorkspaceStoreField::syncStatus);
}

// Each recorder stamps the store's clock.
void SharedSyncStore::recordSyncSuccess() {
    // Work on a copy: edited in place, the status would equal itself in `writeStatus` and nobody
    // would be told.
    WorkspaceSyncStatus next = state_.status;
    next.recordSuccess(clock_.now());
    writeStatus(std::move(next));
}

void SharedSyncStore::recordSyncSkip(SyncRefreshSkipReason reason) {
    WorkspaceSyncStatus next = state_.status;
    next.recordSkip(reason, clock_.now());
    writeStatus(std::move(next));
}

// The caller must copy the status before this call and pass that copy to `finishDeltaPoll`. A copy
// taken afterwards would already hold the attempt, and a poll that changed nothing else would go
// untold.
void SharedSyncStore::recordDeltaPollAttempt() {
    // Told with how the poll ends (`finishDeltaPoll`), so that a poll that brings nothing
    // is one notification.
    state_.status.recordDeltaPollAttempt(clock_.now());
}

// While the pending refresh is armed, each foreground tick begins with the full refresh; disarming
// drops that step from the next tick.
void SharedSyncStore::disarmPendingSharedRefresh() {
    WorkspaceSyncStatus next = state_.status;
    next.disarmPendingRefresh();
    writeStatus(std::move(next));
}

// Only the status starts over. The failure count, refusals, cached counts and acquired project
// keep their values.
void SharedSyncStore::resetSyncStatus() { writeStatus(WorkspaceSyncStatus{}); }

void SharedSyncStore::recordSharedFailure(const SharedWorkspaceAPIError& error) {
    recordSharedFailure(sharedWorkspaceFailureText(error), SyncRefreshErrorClassifier::classify(error));
}

void SharedSyncStore::recordSharedFailure(const AuthError& error) {
    recordSharedFailure(sessionFailureMessage(SessionLookupFailure(error), "The operation couldn't be completed."),
                        SyncRefreshErrorClassifier::classify(error));
}

void SharedSyncStore::recordSharedFailure(std::string message, SyncRefreshErrorKind kind) {
    // Holds the error line and the status change in one transaction, so that they are told
    // together.
    WorkspaceKernelPort::Transaction transaction(port_);
    // Passes the message by name because it is still needed below, where it is moved into the
    // status.
    port_.setLastError(message);
    WorkspaceSyncStatus next = state_.status;
    next.recordError(std::move(message), clock_.now(), kind);
    writeStatus(std::move(next));
    ++state_.networkFailureCount;
}

bool SharedSyncStore::isWorking() const { return port_.isSharedWorkspaceWorking(); }

SyncFreshnessPhase SharedSyncStore::syncFreshnessPhase() const {
    return state_.status.freshnessPhase(port_.isSharedWorkspaceWorking(), port_.isActiveProjectShared(),
                                        isActiveSharedProjectBehind());
}

bool SharedSyncStore::isActiveSharedProjectBehind() const {
    const auto binding = port_.activeSharedProjectBinding();
    const auto latest = activeServerLatestSequence();
    // With the cursor at 40 and a listed sequence of 42 the board is behind; at 42 and 42 it is
    // not. An unknown binding or sequence answers false, so no load starts on a guess.
    return binding && latest && binding->lastServerSequence < *latest;
}

// --- Diagnostics

std::optional<std::filesystem::path> SharedSyncStore::activeLocalEventLogURL() const {
    const auto& repository = folder_.projectRepository();
    if (!repository) return std::nullopt;
    auto url = repository->eventLogURL(port_.activeProjectID());
    if (!url) return std::nullopt;
    return *url;
}

std::optional<std::int64_t> SharedSyncStore::activeLocalEventCount() const {
    const auto& log = folder_.dispatcher().eventLog;
    if (!log) return std::nullopt;
    // Loads the events just to count them. A failed read answers none, which keeps it apart from
    // an empty log's 0.
    auto events = log->loadEvents();
    if (!events) return std::nullopt;
    return static_cast<std::int64_t>(events->size());
}

// Read from the listing already held, without asking the server, so the answer is only as recent
// as that listing.
std::optional<std::int64_t> SharedSyncStore::activeServerLatestSequence() const {
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    const auto workspace = access_.activeSharedWorkspace();
    if (!workspace) return std::nullopt;
    auto project = std::find_if(workspace->projects.begin(), workspace->projects.end(),
                                [&](const SharedWorkspaceProject& p) { return p.id == binding->serverProjectID; });
    if (project == workspace->projects.end()) return std::nullopt;
    return project->latestSequence;
}

std::optional<std::int64_t> SharedSyncStore::activeSharedCachedEventCount() const {
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    return sharedCachedEventCount(binding->localProjectID);
}

// --- What the sync client notes

// The set completes the listing's membership, so a change is told as the listing's. Noted
// in place: an apply that names nobody new changes nothing and copies nothing.
bool SharedSyncStore::noteWorkspaceEventActors(const UUID& workspaceID, const UUID& serverProjectID,
                                               const std::vector<WorkspaceEventActor>& actors) {
    // How far the project's log reached when the listing was read; nothing when the listing
    // does not hold the project.
    std::int64_t listedUpTo = 0;
    for (const auto& workspace : port_.sharedWorkspaces()) {
        if (workspace.id != workspaceID) continue;
        for (const auto& project : workspace.projects) {
            if (project.id == serverProjectID) listedUpTo = project.latestSequence;
        }
    }
    std::vector<UUID> sinceListing;
    for (const auto& actor : actors) {
        // A listing that reaches an event could already name its actor, so only later events
        // count. Listed up to 50, an actor at 48 or 50 is passed over and one at 51 is kept.
        if (actor.serverSequence > listedUpTo) sinceListing.push_back(actor.userID);
    }
    if (!state_.unlistedMembers.note(workspaceID, port_.sharedWorkspaces(), sinceListing)) return false;
    port_.notify(WorkspaceStoreField::sharedWorkspaces);
    return true;
}

void SharedSyncStore::onWorkspacesListed() {
    if (state_.unlistedMembers.dropListed(port_.sharedWorkspaces())) {
        port_.notify(WorkspaceStoreField::sharedWorkspaces);
    }
    // A listing that shows the open board behind the server brings it up now, not at the
    // next poll.
    loadActiveSharedProjectIfBehind();
}

void SharedSyncStore::noteSharedServerRefusal(WorkspaceCommandID commandID, std::optional<RuleRefusalCode> code) {
    state_.serverRefusals.insert_or_assign(std::move(commandID), code);
}

// The outer none means no refusal was noted; an inner none means the command was refused without a
// rule code.
std::optional<std::optional<RuleRefusalCode>> SharedSyncStore::takeSharedServerRefusal(
    const WorkspaceCommandID& commandID) {
    const auto found = state_.serverRefusals.find(commandID);
    if (found == state_.serverRefusals.end()) return std::nullopt;
    // Copied out first, because erasing the entry ends the life of what `found` points to.
    std::optional<RuleRefusalCode> code = found->second;
    state_.serverRefusals.erase(found);
    return code;
}

std::optional<std::int64_t> SharedSyncStore::sharedCachedEventCount(const ProjectID& projectID) const {
    const auto found = state_.cachedEventCounts.find(projectID);
    if (found == state_.cachedEventCounts.end()) return std::nullopt;
    return found->second;
}

void SharedSyncStore::noteSharedCachedEventCount(std::optional<std::int64_t> count, const ProjectID& projectID) {
    auto& counts = state_.cachedEventCounts;
    const auto found = counts.find(projectID);
    if (count) {
        // Recording 12 over 12 is silent, while 13 over 12 is told.
        if (found != counts.end() && found->second == *count) return;
        counts.insert_or_assign(projectID, *count);
    } else {
        if (found == counts.end()) return;
        // Removes the entry rather than storing 0, so that the count reads as unknown, not as an
        // empty cache.
        counts.erase(found);
    }
    port_.notify(WorkspaceStoreField::sharedCachedEventCounts);
}

}  // namespace dovede
