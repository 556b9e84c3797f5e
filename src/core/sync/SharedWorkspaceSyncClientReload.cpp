// Rebuilding the open shared board as a whole: painted from the local cache at load,
// rebuilt from the server's whole history on reload.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "core/reducers/AgentTaskReplay.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/storage/eventlog/AgentReplayFailureText.hpp"
#include "core/sync/SharedBoardReconstruction.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedTaskOwnershipRescue.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

namespace {

// Reads one project's cached envelopes and reports their number to the status port on the way, so
// hydrate and reload both refresh that count simply by loading. Gives nullopt when there are no
// runtime paths, no usable cache location or nothing to load.
std::optional<SharedProjectEventCacheEnvelope> loadSharedEventCache(const SharedSyncPorts& store, const ProjectID& projectID) {
    const auto& paths = store.files.runtimePaths();
    // Missing runtime paths become a failed location, so the one check of url below covers both
    // cases.
    auto url = paths ? paths->sharedEventCacheURL(projectID) : WorkspaceRuntimePaths::Location(std::unexpect, "");
    std::optional<SharedProjectEventCacheEnvelope> cache;
    if (url) cache = SharedProjectEventCacheStore(*url).load();
    // An absent cache is reported as nullopt, not zero, which keeps it apart from a cache that
    // holds no events.
    store.status.noteSharedCachedEventCount(cache ? std::optional<std::int64_t>(static_cast<std::int64_t>(cache->events.size()))
                                           : std::nullopt,
                                     projectID);
    return cache;
}

// Whether a personal board may be taken from the local log, and the log when it may.
SharedBoardReconstruction::LocalBoardSourceReader localBoardSource(const SharedSyncPorts& store,
                                                                   const SharedWorkspaceProjectBinding& binding) {
    // The reader holds the ports by reference and the binding by copy, so it must be called while
    // the ports live. Both callers here hand it straight to snapshotForReload and do not keep it
    // across a wait.
    return [&store, binding]() -> std::expected<std::optional<SharedBoardReconstruction::LocalBoardSource>,
                                                SharedWriteError> {
        // Nullopt means there is no local source, which is not an error. The session check also
        // guards the dereference further down, where the log is paired with the signed-in user's
        // id.
        if (binding.boardMode != ProjectBoardMode::personal || !store.files.hasProjectLog() || !store.account.loadedSession()) {
            return std::nullopt;
        }
        auto events = store.files.projectLogEvents();
        // A log that is there but cannot be read is an error, not nullopt, so it is not mistaken
        // for a board without a local source.
        if (!events) return std::unexpected(SharedWriteError::described(events.error().errorDescription()));
        return SharedBoardReconstruction::LocalBoardSource{std::move(*events), store.account.loadedSession()->user.id};
    };
}

// A board rebuilt from history holds claims the member listing may be too old to know of:
// a teammate who joined after it was read is noted, so their claim counts as theirs rather
// than as one left behind, until a listing read after it settles whether they are still in.
// Each claim is placed at the envelope that made it, so a claim the listing was read after
// is left to the listing; a claim the history does not show being made (a seeded board)
// stands at the history's end.
void noteUnlistedClaimants(const SharedSyncPorts& store, const SharedWorkspaceProjectBinding& binding,
                           const std::vector<SharedWorkspaceEventEnvelope>& envelopes,
                           const std::unordered_map<WorkItemID, UUID>& owners) {
    // A later claim of the same item overwrites the earlier one. With claims of A at 3 and 7 and
    // another event at 9, A is placed at 7, while an owned item B without a claim in the list is
    // placed at 9.
    std::unordered_map<WorkItemID, std::int64_t> claimedAt;
    std::int64_t highest = 0;
    for (const auto& envelope : envelopes) {
        highest = std::max(highest, envelope.serverSequence);
        if (const auto* claim = envelope.payload.getIf<WorkspaceEvent::WorkItemClaimed>()) {
            claimedAt[claim->itemID] = envelope.serverSequence;
        }
    }
    std::vector<WorkspaceEventActor> claimants;
    // One entry goes in per owned item, so a person who holds two tasks is listed twice, each time
    // with that task's own sequence.
    for (const auto& [itemID, claimant] : owners) {
        const auto made = claimedAt.find(itemID);
        claimants.push_back({claimant, made == claimedAt.end() ? highest : made->second});
    }
    (void)store.members.noteWorkspaceEventActors(binding.workspaceID, binding.serverProjectID, claimants);
}

}  // namespace

namespace syncclient_detail {

// The guarded cache replace of a reload, run on the cache writer's worker.
struct CacheReplace {
    // Shared ownership keeps the writer's memory alive for as long as the worker runs. The struct
    // refers to neither the client nor the ports, so it can run after either has gone.
    std::shared_ptr<SharedProjectEventCacheMemory> memory;
    SharedProjectEventCacheStore cache;
    std::vector<SharedWorkspaceEventEnvelope> list;
    std::int64_t latestSequence = 0;
    // The cache as the reload read it before building its board, nullopt when there was none; the
    // replace is held against it.
    std::optional<SharedProjectEventCacheEnvelope> expected;
    // The binding's cursor from the start of the reload, which can differ from latestSequence, the
    // highest sequence in the fresh listing.
    std::int64_t acceptedCursor = 0;
    ProjectBoardMode mode = ProjectBoardMode::personal;
    std::string projectID;
    LogSink log;
    // Answers with the number of cached events, or nullopt when the replace did not go through,
    // which persistSharedProjectCache turns into false.
    std::optional<std::int64_t> operator()() const {
        return SharedProjectEventCacheWriter::replaceNow(*memory, cache, list, latestSequence, expected, acceptedCursor, mode,
                                                         projectID, log);
    }
};

}  // namespace syncclient_detail

// Paints the board from the cache without asking the server. Everything that can fail is done
// before the transaction opens, so an early return leaves the present board as it was.
void SharedWorkspaceSyncClient::hydrateActiveSharedProjectFromCache() {
    const SharedSyncPorts* current = store();
    if (!current) return;
    const auto binding = current->board.activeSharedProjectBinding();
    if (!binding) return;
    auto cache = loadSharedEventCache(*current, binding->localProjectID);
    if (!cache) return;
    // Envelopes above the cursor were cached by an apply that did not finish; the network
    // brings them again.
    std::vector<SharedWorkspaceEventEnvelope> kept;
    for (auto& envelope : cache->events) {
        // With the cursor at 40 and cached envelopes at 38, 40 and 41, the first two are kept and
        // 41 is dropped.
        if (envelope.serverSequence <= binding->lastServerSequence) kept.push_back(std::move(envelope));
    }
    // With nothing at or below the cursor, the board is left alone rather than replaced by an
    // empty one.
    if (kept.empty()) return;

    // A failed hydrate is only logged, and only if a log sink is set; no error is shown, since the
    // board can still come from the network.
    const auto failed = [&](const std::string& description) {
        if (log_) {
            log_(LogRecord{LogLevel::error, "Sync",
                           "shared_cache_hydrate_failed project=" + binding->localProjectID.rawValue +
                               " error=" + description + " — leaving the board to the network refresh."});
        }
    };
    // The last argument is empty because the envelopes are the cache itself; a reload passes its
    // cached envelopes there beside the server's.
    auto ownership = SharedTaskOwnershipRescue::sharedTaskOwnership(kept, binding->boardMode, {});
    if (!ownership) return failed(ownership.error().errorDescription());
    auto attachments = localAttachmentEvents();
    if (!attachments) return failed(attachments.error().sentence());
    auto board = SharedBoardReconstruction::snapshotForReload(kept, *attachments, localBoardSource(*current, *binding));
    if (!board) return failed(board.error().sentence());

    // When the rebuilt board brings its own responsibility, that wins over the ownership worked
    // out from the envelopes. The reload makes the same choice.
    TaskResponsibilityState state = board->seededResponsibility ? *board->seededResponsibility : *ownership;
    // Board, responsibility and owners are told together.
    const auto transaction = current->board.transaction();
    current->board.setSnapshot(std::move(board->snapshot));
    current->board.setSharedTaskResponsibilityState(std::move(state));
    // The owners are read back from the state just set, so the two cannot disagree. Claimants must
    // be noted before the map is moved into the board.
    std::unordered_map<WorkItemID, UUID> owners = current->board.sharedTaskResponsibilityState().owners();
    noteUnlistedClaimants(*current, *binding, kept, owners);
    current->board.setSharedTaskOwners(std::move(owners));
    if (current->board.activeProjectID() == binding->localProjectID) {
        current->followUps.setAgentBoardAcquiredProjectID(binding->localProjectID);
    }
    // Comes last, so that what follows from the board finds snapshot, responsibility and owners
    // already in place.
    current->followUps.afterSnapshotChange();
}

// Once the working flag is raised, each return of the reload goes through here to lower it. The
// scope is not checked, so the flag is also lowered when the project was closed meanwhile. The
// outcome passes through unchanged.
SharedRefreshOutcome SharedWorkspaceSyncClient::endReload(SharedRefreshOutcome outcome) {
    if (const SharedSyncPorts* current = store()) current->board.setSharedWorkspaceWorking(false);
    return outcome;
}

void SharedWorkspaceSyncClient::recordRefreshSuccess() {
    if (const SharedSyncPorts* current = store()) current->status.recordSyncSuccess();
}

// For skips that the status should remember: not shared, no client, no token. Cancelled reloads
// return their outcome directly and leave the recorded status alone.
SharedRefreshOutcome SharedWorkspaceSyncClient::recordSkip(SyncRefreshSkipReason reason) {
    // A missing client or session arms the next foreground refresh; other skips disarm it.
    if (const SharedSyncPorts* current = store()) current->status.recordSyncSkip(reason);
    return SharedRefreshOutcome::skipped(reason);
}

SharedRefreshOutcome SharedWorkspaceSyncClient::reloadFailed(const SharedWorkScope& scope, const SharedWriteError& error) {
    // Comes first, so that a failure arriving after the project or account changed is not recorded
    // against whatever is open now.
    if (!isCurrent(scope)) return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);
    const SharedSyncPorts* current = store();
    const auto* server = error.getIf<SharedWorkspaceAPIError>();
    // A deleted workspace is an answer, not a failure: once the binding is dealt with, the refresh
    // counts as successful. If the deletion cannot be decided at this point, it is recorded like
    // any other error.
    if (server && server->is<SharedWorkspaceAPIError::WorkspaceDeleted>() && current->bindings.canDecideWorkspaceDeletion()) {
        current->bindings.handleWorkspaceDeleted(scope.binding.localProjectID);
        recordRefreshSuccess();
        return SharedRefreshOutcome::refreshed();
    }
    recordSharedFailure(error);
    return SharedRefreshOutcome::failed();
}

// Lists the whole history, builds the new board in memory, saves the cache, and only then replaces
// the board in one transaction. After each wait it checks that the project is still current.
// recoverSharedCommand also calls this to catch up, and treats any outcome but refreshed as a
// failed catch-up.
Task<SharedRefreshOutcome> SharedWorkspaceSyncClient::reloadActiveSharedProjectOutcome() {
    const SharedSyncPorts* current = store();
    if (!current) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);
    const auto captured = current->board.activeSharedProjectBinding();
    if (!captured) co_return recordSkip(SyncRefreshSkipReason::notShared);
    const std::shared_ptr<SharedWorkspacesClienting> client = current->account.sharedAPIClient();
    if (!client) {
        current->errors.setLastError(std::string(reloadNetworkMessage));
        co_return recordSkip(SyncRefreshSkipReason::noClient);
    }
    // Captured before the first wait, so that later isCurrent checks compare against the state in
    // which the reload began.
    const SharedWorkScope scope = SharedWorkScope::capture(*current, *captured);
    const SessionAnswer lookup = co_await sessionLookup();
    // The lookup has three bad ends: failed with an error, which is recorded if the scope still
    // holds; failed without one, which counts as cancelled; and succeeded without a session, which
    // becomes the noToken skip below.
    if (!lookup) {
        if (lookup.error() && isCurrent(scope)) {
            recordSharedFailure(SharedWriteError{*lookup.error()});
            co_return SharedRefreshOutcome::failed();
        }
        co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);
    }
    if (!isCurrent(scope)) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);
    if (!*lookup) co_return recordSkip(SyncRefreshSkipReason::noToken);
    const AuthSession session = **lookup;

    // Fetched again because the earlier pointer dates from before the wait.
    current = store();
    current->board.setSharedWorkspaceWorking(true);

    // Starts at 0, not at the cursor as the recovery's catch-up does, because the board is rebuilt
    // from nothing.
    auto listed = co_await client->listEvents(captured->workspaceID, captured->serverProjectID, 0, captured->boardMode,
                                              session.tokens.accessToken);
    if (!listed) co_return endReload(reloadFailed(scope, SharedWriteError{listed.error()}));
    if (!isCurrent(scope)) co_return endReload(SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
    current = store();
    const std::vector<SharedWorkspaceEventEnvelope> envelopes = std::move(*listed);

    // The new board, built in memory.
    const std::optional<SharedProjectEventCacheEnvelope> cache = loadSharedEventCache(*current, captured->localProjectID);
    const std::vector<SharedWorkspaceEventEnvelope> cached = cache ? cache->events : std::vector<SharedWorkspaceEventEnvelope>{};
    auto ownership = SharedTaskOwnershipRescue::sharedTaskOwnership(envelopes, captured->boardMode, cached);
    if (!ownership) co_return endReload(reloadFailed(scope, SharedWriteError{ownership.error()}));
    auto attachments = localAttachmentEvents();
    if (!attachments) co_return endReload(reloadFailed(scope, attachments.error()));
    auto board =
        SharedBoardReconstruction::snapshotForReload(envelopes, *attachments, localBoardSource(*current, *captured));
    if (!board) co_return endReload(reloadFailed(scope, board.error()));
    std::vector<WorkspaceEvent> serverPayloads;
    serverPayloads.reserve(envelopes.size());
    for (const auto& envelope : envelopes) serverPayloads.push_back(envelope.payload);
    // From here on the rescued snapshot and responsibility replace the ones built above. The ids
    // of the rescued items go on to the cache write, which keeps cached envelopes only when there
    // are some.
    auto rescued = SharedTaskOwnershipRescue::rescueOwnedRedactedTasks(
        std::move(board->snapshot), serverPayloads, cached,
        board->seededResponsibility ? *board->seededResponsibility : *ownership, captured->boardMode,
        current->account.activeAuthUserID(), log_);
    if (!rescued) co_return endReload(reloadFailed(scope, rescued.error()));
    // Checked after the rescue, since that step may change the snapshot, and before anything is
    // saved or shown.
    if (auto aggregate = AgentTaskReplay::validateAggregate(rescued->snapshot); !aggregate) {
        co_return endReload(reloadFailed(scope, SharedWriteError::described(agentReplayFailureText(aggregate.error()))));
    }
    const std::int64_t highest = SharedBoardReconstruction::highestSequence(envelopes);

    // An apply that moved the cursor past this listing while it was fetched wins.
    const auto before = current->board.activeSharedProjectBinding();
    if (!before) co_return endReload(SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
    // If the cursor went from 40 to 45 during the fetch and the listing ends at 43, the reload
    // gives way. If the cursor stayed at 40, a listing that ends at 38 still goes on.
    if (before->lastServerSequence != captured->lastServerSequence && highest < before->lastServerSequence) {
        co_return endReload(SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
    }
    // Cursor, board and responsibility are remembered just before the wait for the cache write, to
    // detect changes made during it.
    const std::int64_t rememberedCursor = before->lastServerSequence;
    const WorkspaceSnapshot rememberedBoard = current->board.snapshot();
    const TaskResponsibilityState rememberedState = current->board.sharedTaskResponsibilityState();

    const bool persisted =
        co_await persistSharedProjectCache(*captured, envelopes, cache, rescued->rescuedItemIDs, cached);

    if (!isCurrent(scope)) co_return endReload(SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
    current = store();
    const auto after = current->board.activeSharedProjectBinding();
    if (!after || after->lastServerSequence != rememberedCursor) co_return endReload(SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
    // A change made during the write is not in the new board, so installing it would lose that
    // change. The cache may already be replaced by then; hydrate copes, as it ignores envelopes
    // above the binding's cursor.
    if (!(current->board.snapshot() == rememberedBoard) || !(current->board.sharedTaskResponsibilityState() == rememberedState)) {
        co_return endReload(SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled));
    }
    // Looked at only after the checks above, so a failed write for a project no longer open is not
    // reported. The new board is not installed unless its cache was saved.
    if (!persisted) {
        co_return endReload(reloadFailed(
            scope, SharedWriteError{SharedWorkspaceAPIError::transport(std::string(cacheFailureMessage))}));
    }

    // Nothing waits from here on: the new board and all that follows from it are told once.
    const auto transaction = current->board.transaction();
    current->board.setSnapshot(std::move(rescued->snapshot));
    current->board.setSharedTaskResponsibilityState(std::move(rescued->responsibilityState));
    std::unordered_map<WorkItemID, UUID> owners = current->board.sharedTaskResponsibilityState().owners();
    // Uses the server's envelopes, so claims are placed by the fresh listing and not by the cache.
    noteUnlistedClaimants(*current, *captured, envelopes, owners);
    current->board.setSharedTaskOwners(std::move(owners));
    current->followUps.setAgentBoardAcquiredProjectID(captured->localProjectID);
    current->followUps.afterSnapshotChange();

    auto bindings = current->bindings.sharedProjectBindings();
    const auto own = std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& each) {
        return each.localProjectID == captured->localProjectID;
    });
    if (own != bindings.end()) {
        // Set, not raised: the server's listing is the truth, even below the old cursor.
        own->lastServerSequence = highest;
        current->bindings.setSharedProjectBindings(std::move(bindings));
        // The board in memory has already changed here. A failed save still ends the reload as
        // failed, and the steps below, such as clearing the last error, are not reached.
        if (auto saved = current->bindings.saveSharedCache(); !saved) {
            co_return endReload(reloadFailed(scope, SharedWriteError::described(saved.error())));
        }
    }
    current->files.garbageCollectLocalAttachmentBlobs(false);
    current->errors.clearLastErrorKeepingOwedWrites();
    current->followUps.setAgentReportsSyncedAt(AgentReportsSync{captured->localProjectID, current->account.clockNow()});
    recordRefreshSuccess();
    co_return endReload(SharedRefreshOutcome::refreshed());
}

// Merges rescued work into the server's list and replaces the cache on the writer's worker. The
// arguments are taken by value because the coroutine waits while it still needs them. False makes
// the reload fail without touching the board.
Task<bool> SharedWorkspaceSyncClient::persistSharedProjectCache(SharedWorkspaceProjectBinding binding,
                                                                std::vector<SharedWorkspaceEventEnvelope> envelopes,
                                                                std::optional<SharedProjectEventCacheEnvelope> expectedCache,
                                                                std::unordered_set<WorkItemID> rescued,
                                                                std::vector<SharedWorkspaceEventEnvelope> cached) {
    const SharedSyncPorts* current = store();
    if (!current) co_return false;
    const auto& paths = current->files.runtimePaths();
    // Without runtime paths this succeeds only if there is no shared cache store either, as there
    // is then nothing to save.
    if (!paths) co_return !current->files.hasSharedCacheStore();
    auto url = paths->sharedEventCacheURL(binding.localProjectID);
    if (!url) co_return false;
    const std::uint64_t generation = current->account.accountScopeGeneration();
    // Taken before cached envelopes are merged in. If the server's list ends at 43 and a kept
    // envelope stands at 47, the cache's latest sequence is still 43.
    const std::int64_t highest = SharedBoardReconstruction::highestSequence(envelopes);

    std::vector<SharedWorkspaceEventEnvelope> list = envelopes;
    if (!rescued.empty() && !cached.empty()) {
        // The viewer's own cached envelopes the server no longer lists stay in the cache,
        // without their coordination requests, so that a later reload can rescue again.
        std::unordered_set<WorkspaceEventID> known;
        for (const auto& envelope : envelopes) known.insert(envelope.eventID);
        const std::optional<UUID> viewer = current->account.activeAuthUserID();
        // Each envelope is copied, so removing its request below does not alter the cached list.
        for (auto envelope : cached) {
            // The insert both tests and records the id, so an envelope the server lists, or one
            // that stands twice in the cache, is not added again.
            if (envelope.actorUserID != viewer || !known.insert(envelope.eventID).second) continue;
            if (auto* update = std::get_if<WorkspaceEvent::AgentTaskUpdated>(&envelope.payload.value)) {
                if (auto* coordination = std::get_if<AgentTaskChange::CoordinationUpdated>(&update->change->value)) {
                    coordination->request.reset();
                }
            }
            list.push_back(std::move(envelope));
        }
        // Merged envelopes were appended at the end and must go back into sequence order. The sort
        // is stable, so at an equal sequence the server's envelope stays ahead of the cached one.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& lhs, const auto& rhs) { return lhs.serverSequence < rhs.serverSequence; });
    }

    SharedProjectEventCacheWriter& writer = current->files.sharedEventCacheWriter();
    const syncclient_detail::CacheReplace replace{writer.memory(), SharedProjectEventCacheStore(*url), std::move(list), highest,
                                                  std::move(expectedCache), binding.lastServerSequence,
                                                  binding.boardMode, binding.localProjectID.rawValue, writer.log()};
    // The replace runs on the writer's own executor, away from the main queue. The store can
    // change meanwhile, so it is fetched again afterwards.
    const std::optional<std::int64_t> count = co_await runInBackground(writer.serialExecutor(), mainQueue_, replace);
    if (!count) co_return false;
    current = store();
    // After an account change the count is not reported, as it belongs to the earlier account. The
    // result is still true because the write went through; the reload's own scope check decides
    // whether to go on.
    if (current && current->account.accountScopeGeneration() == generation) {
        current->status.noteSharedCachedEventCount(*count, binding.localProjectID);
    }
    co_return true;
}

}  // namespace dovede
