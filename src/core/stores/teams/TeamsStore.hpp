#pragma once

#include <vector>

#include "core/models/teams/SharedTeam.hpp"
#include "core/models/teams/TeamsLoadState.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class WorkspaceKernelPort;
class WorkspaceStore;

// The signed-in user's teams as the workspace knows them. Its state value is the
// `TeamsLoadState`, observed as `teamsState`. Reached from the workspace store as
// `store.teams()`; it lives and dies with that store, which forgets the teams with the
// account.
class TeamsStore final : public FeatureStore {
public:
    TeamsStore(WorkspaceStore& kernel, WorkspaceKernelPort& port) : kernel_(kernel), port_(port) {}
    TeamsStore(const TeamsStore&) = delete;
    TeamsStore& operator=(const TeamsStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onAccountReset() override { setTeamsState(TeamsLoadState::unknown()); }

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // Observed; unknown until a load of this account's teams ends, and again once the
    // account is forgotten.
    const TeamsLoadState& teamsState() const { return state_; }
    void setTeamsState(TeamsLoadState value);
    // The teams `teamsState` carries, the last known ones while unavailable.
    const std::vector<SharedTeam>& teams() const { return state_.teams(); }
    // Asks the server for the signed-in user's teams and keeps the answer: true when one was
    // stored. Without a client, a session or an answer, the state turns unavailable with the
    // teams known so far; when the account, scope or server changed meanwhile, nothing is
    // written. Never fails.
    Task<bool> refreshTeams();

private:
    WorkspaceStore& kernel_;
    WorkspaceKernelPort& port_;
    TeamsLoadState state_;
};

}  // namespace dovede
