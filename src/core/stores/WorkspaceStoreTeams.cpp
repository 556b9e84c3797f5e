// The signed-in user's teams as the store knows them.
#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/SharedAccountScope.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

namespace {

bool stillAsked(const WorkspaceStore& store, const SharedAccountScope& scope,
                const std::shared_ptr<SharedTeamsClienting>& client) {
    return scope.holds(store) && store.sharedAPIClient() == client;
}

}  // namespace

void WorkspaceStore::setTeamsState(TeamsLoadState value) { write(Field::teamsState, teamsState_, std::move(value)); }

Task<bool> WorkspaceStore::refreshTeams() {
    const std::shared_ptr<SharedTeamsClienting> client = sharedAPIClient_;
    // A load that cannot be made or fails keeps what was known, marked as not current.
    std::optional<std::vector<SharedTeam>> answer;
    if (client) {
        // The answer belongs to the account, scope and server it was asked for: one
        // arriving after any of them changed must not show another account's teams.
        const SharedAccountScope scope = SharedAccountScope::capture(*this);
        const SessionLookup lookup = co_await currentSessionOrThrow();
        if (!stillAsked(*this, scope, client)) co_return false;
        if (!lookup && std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return false;
        if (lookup && *lookup) {
            auto listed = co_await client->listTeams((*lookup)->tokens.accessToken);
            if (!stillAsked(*this, scope, client)) co_return false;
            if (listed) answer = std::move(*listed);
        }
    }
    const bool stored = answer.has_value();
    setTeamsState(stored ? TeamsLoadState::loaded(std::move(*answer)) : TeamsLoadState::unavailable(teams()));
    co_return stored;
}

}  // namespace dovede
