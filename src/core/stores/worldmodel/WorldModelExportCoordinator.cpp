/*
 * Exports events in bounded requests and records the progress after each answer. `exportIfEnabled`
 * lets one run through at a time and then serves the single waiting request; `runOnce` plans the
 * envelopes, pushes them chunk by chunk and folds each answer into the state. After construction,
 * `change` is where the state is replaced, saved and announced.
 */
#include "core/stores/worldmodel/WorldModelExportCoordinator.hpp"

#include <algorithm>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/projections/worldmodel/WorldModelExportPlanning.hpp"
#include "core/services/worldmodel/WorldModelIngestionClienting.hpp"

namespace dovede {

WorldModelExportCoordinator::WorldModelExportCoordinator(std::shared_ptr<WorldModelIngestionClienting> client,
                                                         WorldModelExportStateStore stateStore, Clock clock)
    : client_(std::move(client)), stateStore_(std::move(stateStore)), clock_(std::move(clock)),
      state_(stateStore_.load()) {}

void WorldModelExportCoordinator::change(WorldModelExportState state) {
    state_ = std::move(state);
    if (auto saved = stateStore_.save(state_); !saved) {
        // Kept in memory: the next save that works writes it.
        state_.lastError = WorldModelExportPlanning::shortenedError(saved.error());
    }
    if (observer_) observer_();
}

void WorldModelExportCoordinator::setEnabled(bool enabled) {
    WorldModelExportState next = state_;
    next.isEnabled = enabled;
    next.lastError.reset();
    change(std::move(next));
}

Task<std::optional<std::size_t>> WorldModelExportCoordinator::exportIfEnabled(Request request) {
    if (!state_.isEnabled) co_return std::nullopt;
    if (running_) {
        waiting_ = std::move(request);
        co_return std::nullopt;
    }
    running_ = true;
    std::optional<std::size_t> own;
    std::optional<Request> next = std::move(request);
    while (next) {
        const Request current = std::move(*next);
        next.reset();
        const std::size_t sent = co_await runOnce(current);
        // Only the first run belongs to this caller; those who left a waiting request were already
        // told none.
        if (!own) own = sent;
        if (waiting_ && state_.isEnabled) next = std::move(waiting_);
        // A moved-from optional still holds a value, so without this reset the same request would
        // run again. It also drops a request whose switch was turned off meanwhile.
        waiting_.reset();
    }
    running_ = false;
    co_return own;
}

Task<std::size_t> WorldModelExportCoordinator::runOnce(const Request& request) {
    if (!request.currentPerson) {
        WorldModelExportState next = state_;
        next.lastError = worldModelNoCurrentPersonSentence;
        change(std::move(next));
        co_return 0;
    }
    WorldModelExportState started = state_;
    started.lastAttemptedAt = clock_();
    const WorldModelExportPlanning::Exporter exporter{request.tenantID, request.projectID, *request.currentPerson,
                                                      request.accountEmail};
    const WorldModelExportPlan plan =
        WorldModelExportPlanning::plan(started, request.history ? request.history() : std::span<const WorkspaceEvent>{},
                                       exporter);
    // Saved before the first push, so the attempt's time is kept even if no answer comes.
    change(std::move(started));
    std::int64_t rejected = 0;
    const std::size_t count = plan.envelopes.size();
    // At 500 to a request, 1200 envelopes go as 0-500, 500-1000 and 1000-1200.
    for (std::size_t begin = 0; begin < count; begin += WorldModelExportPlanning::maximumEnvelopesPerRequest) {
        const std::size_t end = std::min(count, begin + WorldModelExportPlanning::maximumEnvelopesPerRequest);
        const std::span<const WorldModelEnvelope> chunk(plan.envelopes.data() + begin, end - begin);
        const auto answer = co_await client_->push(chunk, request.accessToken);
        if (!answer) {
            // Builds on `state_`, not on the copy from the start, so a switch changed during the
            // wait survives. The first failure ends the run, while chunks already answered stay
            // recorded.
            change(WorldModelExportPlanning::applyFailure(state_, plan, begin, end, answer.error().description()));
            co_return count;
        }
        // A running total: chunks rejecting 2 and then 3 pass on 2 and then 5. A negative count
        // adds nothing.
        rejected += std::max<std::int64_t>(0, answer->rejected);
        change(WorldModelExportPlanning::applyAnswer(state_, plan, begin, end, *answer, rejected, clock_()));
    }
    co_return count;
}

}  // namespace dovede
