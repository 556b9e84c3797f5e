/*
 * Ties the sync client to its store and answers the store's requests, mostly by forwarding them to
 * the write queue, the event apply, the reload or the refresh. Attaching comes first: it keeps the
 * ports and builds the refresh with hooks that lead back into the store. After that the ports are
 * reached through one accessor, which gives null once the store's lifetime has expired. Session
 * lookups run in the store's task scope and hand their result back through a one-shot value, so a
 * waiting caller gets an answer even if the store drops the task.
 */
#include "core/sync/SharedWorkspaceStateRefresh.hpp"
#include "core/sync/ports/SharedRefreshStoring.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"

namespace dovede {

SharedWorkspaceSyncClient::SharedWorkspaceSyncClient(MainQueue& mainQueue, Hooks hooks, LogSink log)
    : mainQueue_(mainQueue), hooks_(std::move(hooks)), log_(std::move(log)) {}

// Defined here because the header only forward-declares the ports and the refresh, and destroying
// their unique pointers needs the complete types.
SharedWorkspaceSyncClient::~SharedWorkspaceSyncClient() = default;

namespace {

// The refresh goes on whatever the teams load answered.
Task<void> ignoringResult(Task<bool> task) { (void)co_await std::move(task); }

}  // namespace

void SharedWorkspaceSyncClient::attach(const SharedSyncPorts& store) {
    ports_ = std::make_unique<SharedSyncPorts>(store);
    SharedWorkspaceStateRefresh::Hooks hooks;
    // The refresh's closing reload goes through the store's one load at a time.
    hooks.reloadActiveSharedProject = [&refresh = store.refresh.store] { return refresh.loadActiveSharedProjectInFull(); };
    hooks.refreshTeams = [&account = store.account] { return ignoringResult(account.refreshTeams()); };
    // The status hooks hold a copy of the lifetime handle and check it first, because the captured
    // status reference must not be used once the store is gone.
    hooks.recordSkip = [&status = store.status, lifetime = store.lifetime](const SyncRefreshSkipRecord& skip) {
        if (!lifetime.expired()) status.recordSyncSkip(skip.reason);
    };
    hooks.recordFailure = [&status = store.status, lifetime = store.lifetime](const SyncRefreshErrorRecord& failure) {
        if (!lifetime.expired()) status.recordSharedFailure(failure.message, failure.kind);
    };
    hooks.recordSuccess = [&status = store.status, lifetime = store.lifetime](Instant) {
        if (!lifetime.expired()) status.recordSyncSuccess();
    };
    refresh_ = std::make_unique<SharedWorkspaceStateRefresh>(store.refresh, std::move(hooks), log_);
}

// Null both before a store is attached and after it has gone. A pointer obtained before a wait may
// be stale after it, so ask again after each suspension.
const SharedSyncPorts* SharedWorkspaceSyncClient::store() const {
    if (!ports_ || ports_->lifetime.expired()) return nullptr;
    return ports_.get();
}

bool SharedWorkspaceSyncClient::isCurrent(const SharedWorkScope& scope) const {
    // The lifetime check has to come first, since the scope reads the account and the open project
    // through the ports.
    const SharedSyncPorts* current = store();
    return current && scope.holds(*current);
}

namespace syncclient_detail {

// Settles the awaited result with none when the store's scope drops the task unfinished.
template <typename T>
class SettleOnDrop {
public:
    explicit SettleOnDrop(std::shared_ptr<OneShotValue<std::optional<T>>> result) : result_(std::move(result)) {}
    // Empties the source, so that the destructor of the moved-from guard does not settle the
    // result with none while the task is still running.
    SettleOnDrop(SettleOnDrop&& other) noexcept : result_(std::exchange(other.result_, {})) {}
    // A copy would leave two guards settling the same one-shot value.
    SettleOnDrop(const SettleOnDrop&) = delete;
    SettleOnDrop& operator=(const SettleOnDrop&) = delete;
    SettleOnDrop& operator=(SettleOnDrop&&) = delete;
    ~SettleOnDrop() {
        if (result_) result_->give(std::nullopt);
    }
    // Takes the pointer out before giving the value, so the destructor finds nothing left to
    // settle and the result is given once.
    void settle(T value) {
        if (auto result = std::exchange(result_, {})) result->give(std::move(value));
    }

private:
    std::shared_ptr<OneShotValue<std::optional<T>>> result_;
};

}  // namespace syncclient_detail

template <typename T>
Task<std::optional<T>> SharedWorkspaceSyncClient::awaitOnStore(Task<T> task) {
    const SharedSyncPorts* current = store();
    if (!current) co_return std::nullopt;
    auto result = std::make_shared<OneShotValue<std::optional<T>>>();
    // The completion callback owns the guard. If the task finishes, the guard gives its value; if
    // the scope destroys the callback unrun, the guard's destructor gives none, and the wait below
    // ends either way.
    current->account.tasks().start(std::move(task),
                           [guard = syncclient_detail::SettleOnDrop<T>(result)](T value) mutable { guard.settle(std::move(value)); });
    std::optional<T> answer = co_await awaitValue(result, mainQueue_);
    co_return answer;
}

Task<std::optional<AuthSession>> SharedWorkspaceSyncClient::currentSession(std::optional<std::string> requiredMessage) {
    const SharedSyncPorts* current = store();
    if (!current) co_return std::nullopt;
    // The outer optional is empty when the store went away, the inner one when there is no
    // session. Both come back to the caller as none; use the lookup below to tell them apart.
    std::optional<std::optional<AuthSession>> session =
        co_await awaitOnStore(current->account.currentSession(std::move(requiredMessage)));
    if (!session) co_return std::nullopt;
    co_return *session;
}

Task<SharedWorkspaceSyncClient::SessionAnswer> SharedWorkspaceSyncClient::sessionLookup() {
    const SharedSyncPorts* current = store();
    if (!current) co_return std::unexpected(std::optional<AuthError>());
    std::optional<SessionLookup> lookup = co_await awaitOnStore(current->account.currentSessionOrThrow());
    if (!lookup) co_return std::unexpected(std::optional<AuthError>());
    // A successful lookup is passed on as it is, so a signed-out account arrives as a value
    // holding no session and not as an error.
    if (*lookup) co_return SessionAnswer(**lookup);
    // Only an account error is carried over; a cancelled lookup falls through to the empty error,
    // the same answer as for a store that has gone.
    if (const auto* error = std::get_if<AuthError>(&lookup->error())) co_return std::unexpected(std::optional(*error));
    co_return std::unexpected(std::optional<AuthError>());
}

// --- What the store asks

Task<bool> SharedWorkspaceSyncClient::submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) {
    WriteHandle write = enqueueSharedCommand(std::move(command), kind);
    const SharedWriteResult result = co_await awaitValue(write, mainQueue_);
    // The reason for a write that did not land is dropped here; the caller gets only false.
    co_return result.didLand();
}

Task<std::expected<void, SharedEventsApplyFailure>> SharedWorkspaceSyncClient::applySharedEvents(
    std::vector<SharedWorkspaceEventEnvelope> envelopes, std::int64_t latestSequence,
    SharedWorkspaceProjectBinding binding, Closure takenIn) {
    // The false says that these envelopes are not a server listing.
    ApplyResult applied =
        co_await applyTakingIn(std::move(envelopes), latestSequence, std::move(binding), false, std::move(takenIn));
    if (applied) co_return std::expected<void, SharedEventsApplyFailure>{};
    // Must precede the dereference below, because a cancelled failure is exactly one whose error
    // is empty.
    if (applied.error().isCancelled()) co_return std::unexpected(SharedEventsApplyFailure::cancelled());
    const SharedWriteError& error = *applied.error().error;
    // A server error keeps its type for the caller, while other errors are reduced to their
    // sentence.
    if (const auto* server = error.getIf<SharedWorkspaceAPIError>()) {
        co_return std::unexpected(SharedEventsApplyFailure::server(*server));
    }
    co_return std::unexpected(SharedEventsApplyFailure::rejected(error.sentence()));
}

Task<void> SharedWorkspaceSyncClient::refreshSharedWorkspaceState() {
    (void)co_await refreshSharedWorkspaceStateWithOutcome();
}

Task<SharedRefreshOutcome> SharedWorkspaceSyncClient::refreshSharedWorkspaceStateWithOutcome() {
    // The hook replaces the client's own refresh entirely and is asked first, so it runs even when
    // no store is attached.
    if (hooks_.refreshSharedWorkspaceState) co_return co_await hooks_.refreshSharedWorkspaceState();
    // The refresh refers to the store by reference and may run only while the store lives;
    // otherwise the answer is cancelled and no skip is recorded.
    if (!store() || !refresh_) co_return SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);
    co_return co_await refresh_->run();
}

Task<SharedRefreshOutcome> SharedWorkspaceSyncClient::reloadActiveSharedProjectWithOutcome() {
    co_return co_await reloadActiveSharedProjectOutcome();
}

Task<void> SharedWorkspaceSyncClient::reloadActiveSharedProject() { (void)co_await reloadActiveSharedProjectOutcome(); }

void SharedWorkspaceSyncClient::restoreKeptSharedEdits() {
    // An empty std::function throws when called, so an unset hook is passed over and the request
    // does nothing.
    if (hooks_.restoreKeptSharedEdits) hooks_.restoreKeptSharedEdits();
}

void SharedWorkspaceSyncClient::forgetSharedEdits() {
    if (hooks_.forgetSharedEdits) hooks_.forgetSharedEdits();
}

}  // namespace dovede
