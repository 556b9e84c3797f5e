// Taking server events into the open shared board: the one road between full reloads.
#include <algorithm>

#include "core/reducers/AgentTaskReplay.hpp"
#include "core/reducers/TaskResponsibilityFold.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/storage/eventlog/AgentReplayFailureText.hpp"
#include "core/sync/SharedBoardReconstruction.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

namespace {

using ApplyFailure = SharedWorkspaceSyncClient::ApplyFailure;
using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;

ApplyFailure applyCancelled() { return ApplyFailure{std::nullopt}; }
ApplyFailure applyFailed(SharedWriteError error) { return ApplyFailure{std::move(error)}; }
ApplyFailure cacheNotWritten() {
    return applyFailed(
        SharedWriteError{SharedWorkspaceAPIError::transport(std::string(SharedWorkspaceSyncClient::cacheFailureMessage))});
}

// Server order is sequence order; a batch handed over out of order is put back in it, so
// that the board built here equals the board replayed from the sorted cache.
Envelopes aboveInSequenceOrder(const Envelopes& envelopes, std::int64_t cursor) {
    Envelopes above = SharedBoardReconstruction::after(envelopes, cursor);
    std::stable_sort(above.begin(), above.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs.serverSequence < rhs.serverSequence; });
    return above;
}

// The checks a batch must pass before anything of it is kept: its agent batches, and its
// claims and releases folded onto the current responsibility state (the tasks they name).
std::expected<void, SharedWriteError> acceptedBatch(const Envelopes& batch, const SharedSyncPorts& store,
                                                    ProjectBoardMode mode) {
    if (auto valid = SharedBoardReconstruction::validateAgentBatch(batch, store.board.snapshot()); !valid) {
        return std::unexpected(valid.error());
    }
    if (auto folded = TaskResponsibilityFold::check(mode, batch, store.board.sharedTaskResponsibilityState()); !folded) {
        return std::unexpected(SharedWriteError{folded.error()});
    }
    return {};
}

}  // namespace

namespace syncclient_detail {

// The cache append, run on the cache writer's worker.
struct CacheAppend {
    std::shared_ptr<SharedProjectEventCacheMemory> memory;
    SharedProjectEventCacheStore cache;
    std::vector<SharedWorkspaceEventEnvelope> batch;
    std::int64_t priorCursor = 0;
    std::string projectID;
    LogSink log;
    std::optional<std::int64_t> operator()() const {
        return SharedProjectEventCacheWriter::appendNow(*memory, cache, batch, priorCursor, projectID, log);
    }
};

}  // namespace syncclient_detail

std::expected<std::vector<WorkspaceEvent>, SharedWriteError> SharedWorkspaceSyncClient::localAttachmentEvents() const {
    const SharedSyncPorts* current = store();
    if (!current) return std::vector<WorkspaceEvent>{};
    // Read from the log once per opened project and kept up to date by the store's own
    // local writes, so an applied batch touches no file.
    auto events = current->files.localAttachmentEvents();
    if (!events) return std::unexpected(SharedWriteError::described(std::move(events).error()));
    return std::move(*events);
}

Task<SharedWorkspaceSyncClient::ApplyResult> SharedWorkspaceSyncClient::applyEvents(
    std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
    SharedWorkspaceProjectBinding binding) {
    ApplyResult result = co_await applyTakingIn(std::move(envelopes), latestSequence, std::move(binding), false);
    co_return result;
}

Task<SharedWorkspaceSyncClient::ApplyResult> SharedWorkspaceSyncClient::applyTakingIn(
    std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
    SharedWorkspaceProjectBinding binding, bool isServerListing, Closure takenIn) {
    const SharedSyncPorts* current = store();
    if (!current) co_return std::unexpected(applyCancelled());
    const SharedWorkScope scope = SharedWorkScope::capture(*current, binding);
    if (!isCurrent(scope)) co_return std::unexpected(applyCancelled());
    auto active = current->board.activeSharedProjectBinding();
    if (!active) co_return std::unexpected(applyCancelled());
    const std::int64_t firstCursor = active->lastServerSequence;

    Envelopes above = aboveInSequenceOrder(envelopes, firstCursor);
    if (above.empty() && latestSequence <= firstCursor) co_return ApplyResult{};

    if (!isServerListing && !SharedBoardReconstruction::coversContiguously(above, firstCursor, latestSequence)) {
        // A hole, a repeated sequence or a latest sequence beyond the batch: the batch is
        // not taken as it is; the server's listing after the cursor is, so that the cursor
        // never passes over an event the board did not take in.
        const std::shared_ptr<SharedWorkspacesClienting> client = current->account.sharedAPIClient();
        if (!client) co_return std::unexpected(applyFailed(SharedWriteError::described(std::string(networkMessage))));
        const std::optional<AuthSession> session = co_await currentSession(std::nullopt);
        if (!isCurrent(scope)) co_return std::unexpected(applyCancelled());
        if (!session) co_return std::unexpected(applyFailed(SharedWriteError::described(std::string(networkMessage))));
        const std::int64_t cursor = store()->board.activeSharedProjectBinding()->lastServerSequence;
        auto listed = co_await client->listEvents(binding.workspaceID, binding.serverProjectID, cursor,
                                                  binding.boardMode, session->tokens.accessToken);
        if (!isCurrent(scope)) co_return std::unexpected(applyCancelled());
        if (!listed) co_return std::unexpected(applyFailed(SharedWriteError{listed.error()}));
        ApplyResult taken =
            co_await applyTakingIn(std::move(*listed), latestSequence, binding, true, std::move(takenIn));
        co_return taken;
    }

    // What the listing or batch covers: events dropped below as already on the board count
    // as taken in.
    const std::int64_t coveredUpTo =
        isServerListing ? std::max(SharedBoardReconstruction::highestSequence(above), latestSequence) : latestSequence;
    Envelopes fresh =
        SharedBoardReconstruction::withoutAppliedEvents(above, appliedEvents_.over(current->board.snapshot().eventHistory));
    if (auto accepted = acceptedBatch(fresh, *current, binding.boardMode); !accepted) {
        co_return std::unexpected(applyFailed(accepted.error()));
    }

    // The count of cached events is recorded with the board, in the one notification of
    // this apply.
    std::optional<std::int64_t> cachedCount;
    if (!fresh.empty()) {
        if (const auto& paths = current->files.runtimePaths()) {
            auto url = paths->sharedEventCacheURL(binding.localProjectID);
            if (!url) co_return std::unexpected(cacheNotWritten());
            SharedProjectEventCacheWriter& writer = current->files.sharedEventCacheWriter();
            const syncclient_detail::CacheAppend append{writer.memory(), SharedProjectEventCacheStore(*url), fresh, firstCursor,
                                                        binding.localProjectID.rawValue, writer.log()};
            const std::optional<std::int64_t> count =
                co_await runInBackground(writer.serialExecutor(), mainQueue_, append);
            if (!count) {
                if (isCurrent(scope)) co_return std::unexpected(cacheNotWritten());
                co_return std::unexpected(applyCancelled());
            }
            if (!isCurrent(scope)) co_return std::unexpected(applyCancelled());
            cachedCount = *count;
        } else if (current->files.hasSharedCacheStore()) {
            co_return std::unexpected(cacheNotWritten());
        }
    }

    // Second pass: other work may have run while the cache was written.
    if (!isCurrent(scope)) co_return std::unexpected(applyCancelled());
    current = store();
    // From here to the end nothing waits: the board, its responsibility state, the owners,
    // the cursor and what follows from them change together and are told once.
    const auto transaction = current->board.transaction();
    if (cachedCount) current->status.noteSharedCachedEventCount(*cachedCount, binding.localProjectID);
    active = current->board.activeSharedProjectBinding();
    if (!active) co_return std::unexpected(applyCancelled());
    const std::int64_t secondCursor = active->lastServerSequence;
    const auto& applied = appliedEvents_.over(current->board.snapshot().eventHistory);
    Envelopes taken =
        SharedBoardReconstruction::withoutAppliedEvents(SharedBoardReconstruction::after(fresh, secondCursor), applied);
    if (auto accepted = acceptedBatch(taken, *current, binding.boardMode); !accepted) {
        co_return std::unexpected(applyFailed(accepted.error()));
    }
    auto attachments = localAttachmentEvents();
    if (!attachments) co_return std::unexpected(applyFailed(attachments.error()));
    // The batch's agent changes were proven against the board above, and attachments touch
    // no agent state: the board after them keeps the agent limits exactly when the board
    // before them did. So the board is checked as it stands and then changed in place,
    // never copied, and a refusal leaves it untouched.
    if (auto aggregate = AgentTaskReplay::validateAggregate(current->board.snapshot()); !aggregate) {
        co_return std::unexpected(applyFailed(SharedWriteError::described(agentReplayFailureText(aggregate.error()))));
    }

    current->board.changeSharedBoardInPlace(
        [&](WorkspaceSnapshot& board) {
            for (const auto& envelope : taken) WorkspaceReducer::reduce(board, envelope.payload);
            SharedBoardReconstruction::layLocalAttachments(board, *attachments, applied, taken);
        },
        [&](TaskResponsibilityState& state) {
            (void)TaskResponsibilityFold::foldInPlace(binding.boardMode, taken, state);  // checked above
        });

    std::vector<WorkspaceEventActor> actors;
    for (const auto& envelope : taken) {
        if (envelope.actorUserID) actors.push_back({*envelope.actorUserID, envelope.serverSequence});
    }
    (void)current->members.noteWorkspaceEventActors(binding.workspaceID, binding.serverProjectID, actors);

    auto bindings = current->bindings.sharedProjectBindings();
    const auto own = std::find_if(bindings.begin(), bindings.end(), [&](const SharedWorkspaceProjectBinding& each) {
        return each.localProjectID == binding.localProjectID;
    });
    if (own != bindings.end()) {
        own->lastServerSequence = std::max({secondCursor, coveredUpTo, own->lastServerSequence});
        current->bindings.setSharedProjectBindings(std::move(bindings));
        if (auto saved = current->bindings.saveSharedCache(); !saved) {
            co_return std::unexpected(applyFailed(SharedWriteError::described(saved.error())));
        }
    }

    current->followUps.afterSnapshotChange();
    for (const auto& itemID : SharedBoardReconstruction::completedWorkItemIDs(taken)) {
        current->followUps.registerUnblockingCompletionIfNeeded(itemID);
    }
    if (takenIn) takenIn();
    co_return ApplyResult{};
}

}  // namespace dovede
