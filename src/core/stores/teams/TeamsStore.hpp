#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/teams/SharedTeam.hpp"
#include "core/models/teams/TeamsLoadState.hpp"
#include "core/models/sharing/WorkspaceBillingOwner.hpp"
#include "core/stores/teams/WorkspaceOwnerMoveOutcome.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class SignedInAccount;

class WorkspaceKernelPort;

// The signed-in user's teams as the workspace knows them. Its state value is the
// `TeamsLoadState`, observed as `teamsState`. Reached from the workspace store as
// `store.teams()`; it lives and dies with that store, which forgets the teams with the
// account.
class TeamsStore final : public FeatureStore {
public:
    TeamsStore(WorkspaceKernelPort& port, SignedInAccount& account) : port_(port), account_(account) {}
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

    // --- Reads over the teams `teamsState` carries

    // The first team of that id; none when no team matches or nothing is known.
    std::optional<SharedTeam> team(const UUID& teamID) const;
    // The companies one of the teams is linked to (readable links only).
    std::set<UUID> linkedCompanyIDs() const;
    // The teams a new project may go to, and every owner a project may belong to (the user
    // first), ordered under the store's projection locale.
    std::vector<SharedTeam> teamsAvailableForNewProjects() const;
    std::vector<WorkspaceBillingOwner> billingOwners() const;

    // --- Changes: each answers none on success or the sentence to show. Each checks what it
    // can here (sending nothing on a refusal), sends one request, then reloads the teams;
    // the reply itself is never written into `teamsState`. An answer that arrives after the
    // account, scope or server changed reloads nothing.

    // The name goes trimmed; the creation id makes a repeated press create one team.
    Task<std::optional<std::string>> createTeam(std::string name, UUID clientCreationID);
    // The address goes trimmed, its letters as typed.
    Task<std::optional<std::string>> inviteToTeam(UUID teamID, std::string email);
    Task<std::optional<std::string>> setTeamMemberRole(UUID teamID, UUID memberUserID, SharedWorkspaceRole role);
    Task<std::optional<std::string>> setTeamCreationPolicy(UUID teamID, TeamCreationPolicy policy);
    // Also refreshes the shared state: leaving takes away every project the team owns.
    Task<std::optional<std::string>> leaveTeam(UUID teamID);
    Task<std::optional<std::string>> deleteTeam(UUID teamID);
    Task<std::optional<std::string>> linkTeamToCompany(UUID teamID);
    Task<std::optional<std::string>> unlinkTeamFromCompany(UUID teamID);
    // Moves a shared project to a team, or to the user personally without one. The
    // confirmation goes as given: the store never confirms a deletion by itself.
    Task<WorkspaceOwnerMoveOutcome> moveWorkspaceOwner(UUID workspaceID, std::optional<UUID> ownerTeamID,
                                                       bool confirmAttachmentDeletion);

private:
    struct Change;
    Task<std::optional<std::string>> change(Change steps);

    WorkspaceKernelPort& port_;
    SignedInAccount& account_;
    TeamsLoadState state_;
};

}  // namespace dovede
