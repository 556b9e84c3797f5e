// The account load's entry points; the load itself is the account store's.
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

void WorkspaceStore::loadWorkspace(const AuthSession& session, const std::string& apiBaseURLString,
                                   SessionProvider provider) {
    AccountStore& account = *state_->account;
    Transaction transaction(*this);
    auto paths = account.beginAccountLoad(session, apiBaseURLString, std::move(provider));
    if (!paths) return;
    account.finishAccountLoad(session, readAccountData(*paths, account.dataClockSource(), account.dataIDSource()));
}

Task<void> WorkspaceStore::loadWorkspaceInBackground(AuthSession session, std::string apiBaseURLString,
                                                     SessionProvider provider) {
    AccountStore& account = *state_->account;
    std::optional<WorkspaceRuntimePaths> paths;
    {
        Transaction transaction(*this);
        paths = account.beginAccountLoad(session, apiBaseURLString, std::move(provider));
    }
    if (!paths) co_return;
    // The files are read and the history replayed on a worker; the store itself changes
    // only here on the main thread, in one transaction, once everything is read.
    auto read = [paths = *paths, clock = account.dataClockSource(), ids = account.dataIDSource()] {
        return readAccountData(paths, clock, ids);
    };
    auto result = co_await runInBackground(state_->runtime.backgroundExecutor, state_->runtime.mainQueue, read);
    Transaction transaction(*this);
    account.finishAccountLoad(session, std::move(result));
}

}  // namespace dovede
