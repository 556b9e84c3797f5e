// The signed-in user's teams as the workspace knows them.
#include "core/stores/teams/TeamsStore.hpp"

#include <functional>

#include "core/projections/settings/CreateProjectOwnerProjection.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/text/Text.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"

namespace dovede {

namespace {

constexpr const char* onlineSessionMessage = "Teams require a signed-in online session.";

// What a change's request answered: nothing on success, else the server's or the
// transfer's error. The reply's value is never used: the reload is the only source.
using Sent = std::optional<SharedWorkspaceAPIError>;

template <typename T>
Task<Sent> sentOutcome(SharedWorkspaceAPIResult<T> pending) {
    auto answer = co_await std::move(pending);
    if (answer) co_return std::nullopt;
    co_return std::move(answer.error());
}

bool stillAsked(const SignedInAccount& account, const SharedAccountScope& scope,
                const std::shared_ptr<SharedTeamsClienting>& client) {
    return scope.holds(account) && account.sharedAPIClient() == client;
}

}  // namespace

WorkspaceStoreFieldSet TeamsStore::fields() { return {WorkspaceStoreField::teamsState}; }

WorkspaceStoreSubscription TeamsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

void TeamsStore::setTeamsState(TeamsLoadState value) {
    if (state_ == value) return;
    state_ = std::move(value);
    port_.notify(WorkspaceStoreField::teamsState);
}

Task<bool> TeamsStore::refreshTeams() {
    const std::shared_ptr<SharedTeamsClienting> client = account_.sharedAPIClient();
    // A load that cannot be made or fails keeps what was known, marked as not current.
    std::optional<std::vector<SharedTeam>> answer;
    if (client) {
        // The answer belongs to the account, scope and server it was asked for: one
        // arriving after any of them changed must not show another account's teams.
        const SharedAccountScope scope = SharedAccountScope::capture(account_);
        const SessionLookup lookup = co_await account_.currentSessionOrThrow();
        if (!stillAsked(account_, scope, client)) co_return false;
        if (!lookup && std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return false;
        if (lookup && *lookup) {
            auto listed = co_await client->listTeams((*lookup)->tokens.accessToken);
            if (!stillAsked(account_, scope, client)) co_return false;
            if (listed) answer = std::move(*listed);
        }
    }
    const bool stored = answer.has_value();
    setTeamsState(stored ? TeamsLoadState::loaded(std::move(*answer)) : TeamsLoadState::unavailable(teams()));
    co_return stored;
}

// --- Reads

std::optional<SharedTeam> TeamsStore::team(const UUID& teamID) const {
    for (const auto& candidate : teams()) {
        if (candidate.id == teamID) return candidate;
    }
    return std::nullopt;
}

std::set<UUID> TeamsStore::linkedCompanyIDs() const {
    std::set<UUID> linked;
    for (const auto& candidate : teams()) {
        if (const auto link = candidate.companyLink.link()) linked.insert(link->companyID);
    }
    return linked;
}

std::vector<SharedTeam> TeamsStore::teamsAvailableForNewProjects() const {
    return CreateProjectOwnerProjection::teamsAvailableForNewProjects(teams(), port_.projectionLocale());
}

std::vector<WorkspaceBillingOwner> TeamsStore::billingOwners() const {
    return CreateProjectOwnerProjection::billingOwners(teams(), port_.projectionLocale());
}

// --- Changes

// One change's own steps; the sequence around them is `change`.
struct TeamsStore::Change {
    // Checked first, needing no server: a sentence refuses at once.
    std::optional<std::string> ownRefusal;
    // For owner-only changes: the team that must be listed with the viewer as owner, and
    // the sentence when it is not.
    std::optional<UUID> ownedTeamID;
    std::string ownerSentence;
    // Checked once a session is in hand.
    std::function<std::optional<std::string>()> laterRefusal;
    std::function<Task<Sent>(SharedTeamsClienting&, std::string accessToken)> send;
    // Leaving also takes the team's projects away: the shared state is refreshed too.
    bool refreshesSharedState = false;
};

Task<std::optional<std::string>> TeamsStore::change(Change steps) {
    if (steps.ownRefusal) co_return steps.ownRefusal;
    if (steps.ownedTeamID) {
        const auto listed = team(*steps.ownedTeamID);
        if (!listed || !listed->viewerIsOwner()) co_return steps.ownerSentence;
    }
    const std::shared_ptr<SharedTeamsClienting> client = account_.sharedAPIClient();
    if (!client) co_return std::string(onlineSessionMessage);
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    const std::optional<AuthSession> session = co_await account_.currentSession(std::string(onlineSessionMessage));
    if (!session) co_return std::string(onlineSessionMessage);
    // A session found for another account or server than the change was asked in sends nothing.
    if (!stillAsked(account_, scope, client)) co_return std::string(onlineSessionMessage);
    if (steps.laterRefusal) {
        if (auto refused = steps.laterRefusal()) co_return refused;
    }

    port_.setSharedWorkspaceWorking(true);
    const Sent failure = co_await steps.send(*client, session->tokens.accessToken);
    // The change was made for the account, scope and server it started in; one that now
    // shows another writes nothing of it into the store.
    const bool current = stillAsked(account_, scope, client);
    if (!failure && current) {
        co_await refreshTeams();
        if (steps.refreshesSharedState && stillAsked(account_, scope, client)) {
            if (SharedWorkspaceSyncing* sync = account_.sharedSyncClient()) {
                co_await sync->refreshSharedWorkspaceState();
            }
        }
    }
    port_.setSharedWorkspaceWorking(false);
    if (failure) co_return sharedWorkspaceFailureText(*failure);
    co_return std::nullopt;
}

Task<std::optional<std::string>> TeamsStore::createTeam(std::string name, UUID clientCreationID) {
    std::string trimmed = text::trimmed(name);
    Change made;
    if (trimmed.empty()) made.ownRefusal = "Give the team a name.";
    made.send = [trimmed, clientCreationID](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.createTeam(trimmed, clientCreationID, std::move(token)));
    };
    return change(std::move(made));
}

Task<std::optional<std::string>> TeamsStore::inviteToTeam(UUID teamID, std::string email) {
    // The address goes trimmed with its letters as typed, as a project invitation does: a
    // stray space would otherwise never match an account.
    std::string trimmed = text::trimmed(email);
    Change made;
    made.ownedTeamID = teamID;
    made.ownerSentence = "Only a team owner can invite people.";
    made.laterRefusal = [trimmed]() -> std::optional<std::string> {
        if (text::lowercased(trimmed).find('@') == std::string::npos) return "Enter a valid email address.";
        return std::nullopt;
    };
    made.send = [teamID, trimmed](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.createTeamInvite(teamID, trimmed, std::move(token)));
    };
    return change(std::move(made));
}

Task<std::optional<std::string>> TeamsStore::setTeamMemberRole(UUID teamID, UUID memberUserID,
                                                               SharedWorkspaceRole role) {
    Change made;
    made.ownedTeamID = teamID;
    made.ownerSentence = "Only a team owner can change roles.";
    made.send = [teamID, memberUserID, role](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.updateTeamMemberRole(teamID, memberUserID, role, std::move(token)));
    };
    return change(std::move(made));
}

Task<std::optional<std::string>> TeamsStore::setTeamCreationPolicy(UUID teamID, TeamCreationPolicy policy) {
    Change made;
    made.ownedTeamID = teamID;
    made.ownerSentence = "Only a team owner can change who creates projects.";
    made.send = [teamID, policy](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.updateTeamCreationPolicy(teamID, policy, std::move(token)));
    };
    return change(std::move(made));
}

Task<std::optional<std::string>> TeamsStore::leaveTeam(UUID teamID) {
    // The team need not be listed: the server decides whether the user is in it.
    Change made;
    made.refreshesSharedState = true;
    made.send = [teamID](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.leaveTeam(teamID, std::move(token)));
    };
    return change(std::move(made));
}

Task<std::optional<std::string>> TeamsStore::deleteTeam(UUID teamID) {
    Change made;
    made.ownedTeamID = teamID;
    made.ownerSentence = "Only a team owner can delete a team.";
    made.send = [teamID](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.deleteTeam(teamID, std::move(token)));
    };
    return change(std::move(made));
}

Task<std::optional<std::string>> TeamsStore::linkTeamToCompany(UUID teamID) {
    Change made;
    made.ownedTeamID = teamID;
    made.ownerSentence = "Only a team owner can link this team to a company.";
    made.send = [teamID](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.linkTeamToCompany(teamID, std::move(token)));
    };
    return change(std::move(made));
}

Task<std::optional<std::string>> TeamsStore::unlinkTeamFromCompany(UUID teamID) {
    Change made;
    made.ownedTeamID = teamID;
    made.ownerSentence = "Only a team owner can unlink this team from a company.";
    made.send = [teamID](SharedTeamsClienting& client, std::string token) {
        return sentOutcome(client.unlinkTeamFromCompany(teamID, std::move(token)));
    };
    return change(std::move(made));
}

Task<WorkspaceOwnerMoveOutcome> TeamsStore::moveWorkspaceOwner(UUID workspaceID, std::optional<UUID> ownerTeamID,
                                                               bool confirmAttachmentDeletion) {
    const std::shared_ptr<SharedTeamsClienting> client = account_.sharedAPIClient();
    if (!client) co_return WorkspaceOwnerMoveOutcome::failed(onlineSessionMessage);
    // The flag goes up before the session is looked up.
    port_.setSharedWorkspaceWorking(true);
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    const std::optional<AuthSession> session = co_await account_.currentSession(std::string(onlineSessionMessage));
    if (!session || !stillAsked(account_, scope, client)) {
        port_.setSharedWorkspaceWorking(false);
        co_return WorkspaceOwnerMoveOutcome::failed(onlineSessionMessage);
    }
    auto moved = co_await client->moveWorkspaceOwner(workspaceID, ownerTeamID, confirmAttachmentDeletion,
                                                     session->tokens.accessToken);
    if (!moved) {
        port_.setSharedWorkspaceWorking(false);
        if (std::holds_alternative<SharedWorkspaceAPIError::DowngradeDeletesAttachments>(moved.error().value)) {
            co_return WorkspaceOwnerMoveOutcome::needsDeletionConfirmation();
        }
        co_return WorkspaceOwnerMoveOutcome::failed(sharedWorkspaceFailureText(moved.error()));
    }
    // Moved for the account it started in; the reloads belong to that account only.
    if (stillAsked(account_, scope, client)) {
        co_await refreshTeams();
        if (stillAsked(account_, scope, client)) {
            if (SharedWorkspaceSyncing* sync = account_.sharedSyncClient()) {
                co_await sync->refreshSharedWorkspaceState();
            }
        }
    }
    port_.setSharedWorkspaceWorking(false);
    co_return WorkspaceOwnerMoveOutcome::moved(std::move(*moved));
}

}  // namespace dovede
