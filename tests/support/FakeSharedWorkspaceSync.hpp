#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/sync/SharedClaimPolicy.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/concurrency/MainQueue.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/concurrency/Scheduler.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede::testing {

// A sync client that records what the store asks of it. Writes land (or not) by a script
// of answers, after `writeDelay` seconds of the injected scheduler when one is given.
class FakeSharedWorkspaceSync final : public SharedWorkspaceSyncing {
public:
    struct Write {
        WorkspaceCommand command;
        SharedWriteKind kind;
    };

    std::vector<Write> writes;
    // The answer of each write in order; writes beyond the script get `lands`.
    std::vector<bool> script;
    bool lands = true;
    double writeDelay = 0;
    Scheduler* scheduler = nullptr;
    MainQueue* mainQueue = nullptr;
    // Runs when a write lands, before its answer is given (to apply the server's events).
    std::function<void(const WorkspaceCommand&)> onLanded;
    // The sentence a write that does not land leaves in the store's last error, as the real
    // client tells the server's refusal; none leaves the last error alone.
    std::optional<std::string> refusalSentence;

    // Runs in each reload (to stand for what a reload leaves in the store).
    std::function<void()> onReload;

    int refreshCount = 0;
    int hydrateCount = 0;
    int reloadCount = 0;
    int restoreKeptEditsCount = 0;
    int forgetEditsCount = 0;

    // How each write ends, by its position among all writes; positions beyond it (or
    // without an entry) answer by `script` and `lands`, a miss without a sentence.
    std::vector<std::optional<SharedWriteResult>> results;

    Task<SharedWriteResult> submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                              std::optional<DecisionBasis> = std::nullopt) override {
        const std::size_t index = writes.size();
        const bool landed = co_await submitSharedCommand(std::move(command), kind);
        if (index < results.size() && results[index]) co_return *results[index];
        co_return landed ? SharedWriteResult::landed() : SharedWriteResult::notLanded("");
    }

    Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) override {
        writes.push_back(Write{command, kind});
        const std::size_t index = writes.size() - 1;
        if (outstanding_++ == 0) drained_ = std::make_shared<OneShotValue<bool>>();
        if (writeDelay > 0 && scheduler && mainQueue) co_await sleep(*scheduler, *mainQueue, writeDelay);
        const bool landed = index < script.size() ? script[index] : lands;
        if (landed && onLanded) onLanded(command);
        if (!landed && refusalSentence && store) store->setLastError(*refusalSentence);
        if (--outstanding_ == 0) drained_->give(true);
        co_return landed;
    }
    // The store whose board a take or release is checked against, as the real client checks
    // it; without one, every take and release is sent.
    WorkspaceStore* store = nullptr;

    Task<SharedWriteResult> claimWorkItemWrite(WorkItemID itemID, std::optional<WorkspaceCommandID> commandID) override {
        if (auto refusal = localRefusal(itemID, SharedClaimPolicy::takeRefusal)) co_return std::move(*refusal);
        WorkspaceCommand::ClaimWorkItem claim{commandID ? *commandID : mintedCommandID(), std::move(itemID)};
        co_return co_await submitSharedWrite(WorkspaceCommand(std::move(claim)), SharedWriteKind::gesture);
    }
    Task<SharedWriteResult> releaseWorkItemWrite(WorkItemID itemID,
                                                 std::optional<WorkspaceCommandID> commandID) override {
        if (auto refusal = localRefusal(itemID, SharedClaimPolicy::releaseRefusal)) co_return std::move(*refusal);
        WorkspaceCommand::ReleaseWorkItem release{commandID ? *commandID : mintedCommandID(), std::move(itemID)};
        co_return co_await submitSharedWrite(WorkspaceCommand(std::move(release)), SharedWriteKind::gesture);
    }

    // Writes submitted and not yet answered.
    int sharedWritesOutstanding() const override { return outstanding_; }
    Task<void> drainSharedWrites() override {
        while (outstanding_ > 0 && mainQueue) {
            const std::shared_ptr<OneShotValue<bool>> drained = drained_;
            (void)co_await awaitValue(drained, *mainQueue);
        }
    }
    struct Apply {
        std::vector<SharedWorkspaceEventEnvelope> envelopes;
        std::int64_t latestSequence = 0;
        SharedWorkspaceProjectBinding binding;
    };
    std::vector<Apply> applies;
    // The answer of every apply; none means it succeeded.
    std::optional<SharedEventsApplyFailure> applyFailure;

    Task<std::expected<void, SharedEventsApplyFailure>> applySharedEvents(
        std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
        SharedWorkspaceProjectBinding binding, Closure /*takenIn*/) override {
        applies.push_back(Apply{std::move(envelopes), latestSequence, std::move(binding)});
        if (applyFailure) co_return std::unexpected(*applyFailure);
        co_return std::expected<void, SharedEventsApplyFailure>{};
    }
    Task<void> refreshSharedWorkspaceState() override {
        ++refreshCount;
        if (onRefresh) onRefresh();
        co_return;
    }
    // How each full refresh and reload ends, in order; beyond the scripts they end
    // `refreshed`. The hooks run as each one starts (to record what a real one records).
    std::deque<SharedRefreshOutcome> refreshOutcomes;
    std::deque<SharedRefreshOutcome> reloadOutcomes;
    std::function<void()> onRefresh;

    Task<SharedRefreshOutcome> refreshSharedWorkspaceStateWithOutcome() override {
        ++refreshCount;
        if (onRefresh) onRefresh();
        co_return nextOutcome(refreshOutcomes);
    }
    Task<SharedRefreshOutcome> reloadActiveSharedProjectWithOutcome() override {
        ++reloadCount;
        if (onReload) onReload();
        co_return nextOutcome(reloadOutcomes);
    }
    void hydrateActiveSharedProjectFromCache() override { ++hydrateCount; }
    Task<void> reloadActiveSharedProject() override {
        ++reloadCount;
        if (onReload) onReload();
        co_return;
    }
    void restoreKeptSharedEdits() override { ++restoreKeptEditsCount; }
    void forgetSharedEdits() override { ++forgetEditsCount; }

private:
    using ItemRefusal = std::optional<std::string> (*)(const SharedSyncPorts&, const WorkItemID&);

    std::optional<SharedWriteResult> localRefusal(const WorkItemID& itemID, ItemRefusal itemRefusal) {
        if (!store) return std::nullopt;
        const SharedSyncPorts& port = sharedSyncPorts(*store);
        auto refusal = SharedClaimPolicy::boardRefusal(port);
        if (!refusal) refusal = itemRefusal(port, itemID);
        if (!refusal) return std::nullopt;
        store->setLastError(*refusal);
        return SharedWriteResult::refused(std::move(*refusal));
    }
    WorkspaceCommandID mintedCommandID() { return WorkspaceCommandID("command.shared." + std::to_string(++minted_)); }
    int minted_ = 0;
    int outstanding_ = 0;
    // Given when the last outstanding write is answered.
    std::shared_ptr<OneShotValue<bool>> drained_;

    static SharedRefreshOutcome nextOutcome(std::deque<SharedRefreshOutcome>& script) {
        if (script.empty()) return SharedRefreshOutcome::refreshed();
        SharedRefreshOutcome outcome = script.front();
        script.pop_front();
        return outcome;
    }
};

}  // namespace dovede::testing
