// The signed-in user's teams as the workspace knows them.
#include "core/stores/teams/TeamsStore.hpp"

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/account/AccountStore.hpp"

namespace dovede {

namespace {

bool stillAsked(const WorkspaceStore& store, const SharedAccountScope& scope,
                const std::shared_ptr<SharedTeamsClienting>& client) {
    return scope.holds(store) && store.account().sharedAPIClient() == client;
}

}  // namespace

WorkspaceStoreFieldSet TeamsStore::fields() { return {WorkspaceStoreField::teamsState}; }

WorkspaceStoreSubscription TeamsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(kernel_, fields(), std::move(observer));
}

void TeamsStore::setTeamsState(TeamsLoadState value) {
    if (state_ == value) return;
    state_ = std::move(value);
    port_.notify(WorkspaceStoreField::teamsState);
}

Task<bool> TeamsStore::refreshTeams() {
    const std::shared_ptr<SharedTeamsClienting> client = kernel_.account().sharedAPIClient();
    // A load that cannot be made or fails keeps what was known, marked as not current.
    std::optional<std::vector<SharedTeam>> answer;
    if (client) {
        // The answer belongs to the account, scope and server it was asked for: one
        // arriving after any of them changed must not show another account's teams.
        const SharedAccountScope scope = SharedAccountScope::capture(kernel_);
        const SessionLookup lookup = co_await kernel_.account().currentSessionOrThrow();
        if (!stillAsked(kernel_, scope, client)) co_return false;
        if (!lookup && std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return false;
        if (lookup && *lookup) {
            auto listed = co_await client->listTeams((*lookup)->tokens.accessToken);
            if (!stillAsked(kernel_, scope, client)) co_return false;
            if (listed) answer = std::move(*listed);
        }
    }
    const bool stored = answer.has_value();
    setTeamsState(stored ? TeamsLoadState::loaded(std::move(*answer)) : TeamsLoadState::unavailable(teams()));
    co_return stored;
}

}  // namespace dovede
