// Membership of shared workspaces on the store: the active project's pending invites,
// inviting by e-mail, accepting project and company invitations, and the notification
// inbox. Every server call uses the client and session taken when the operation started;
// an answer that arrives after the store was re-pointed elsewhere changes nothing.
#include <algorithm>

#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/SharedAccountScope.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

constexpr std::string_view ownerOnlyInviteMessage = "Only the project owner can invite people.";
constexpr std::string_view inviteSessionMessage = "Shared workspace invites require a signed-in online session.";
constexpr std::string_view invalidEmailMessage = "Enter a valid email address.";
constexpr std::string_view acceptInviteSessionMessage = "Accepting invites requires a signed-in online session.";
constexpr std::string_view acceptCompanySessionMessage =
    "Accepting invitations requires a signed-in online session.";

std::vector<InboundInvitation> withoutInvitation(std::vector<InboundInvitation> invitations, const UUID& id) {
    std::erase_if(invitations, [&](const InboundInvitation& invitation) { return invitation.id() == id; });
    return invitations;
}

// The session an acceptance acts with; none, with the sentence in `lastError` (in place
// of whatever the lookup wrote), without a server client or a session.
Task<std::optional<AuthSession>> acceptingSession(WorkspaceStore& store, std::string sentence) {
    if (!store.sharedAPIClient()) {
        store.setLastError(sentence);
        co_return std::nullopt;
    }
    std::optional<AuthSession> session = co_await store.currentSession(sentence);
    if (!session) store.setLastError(sentence);
    co_return session;
}

// An acceptance the server or the binding refused, after the store was marked busy.
InvitationAcceptOutcome failedAcceptance(WorkspaceStore& store, std::string sentence) {
    store.setLastError(sentence);
    store.setSharedWorkspaceWorking(false);
    return InvitationAcceptOutcome::failed(std::move(sentence));
}

}  // namespace

std::vector<SharedWorkspaceInvite> WorkspaceStore::activePendingInvites() const {
    const auto binding = activeSharedProjectBinding();
    const auto workspace = activeSharedWorkspace();
    if (!binding || !workspace) return {};
    std::vector<SharedWorkspaceInvite> pending;
    for (const auto& invite : workspace->invites) {
        if (invite.workspaceID == binding->workspaceID && invite.status == SharedWorkspaceInvite::pendingStatus) {
            pending.push_back(invite);
        }
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const auto& lhs, const auto& rhs) { return lhs.createdAt > rhs.createdAt; });
    return pending;
}

Task<std::optional<std::string>> WorkspaceStore::currentAccessToken(std::optional<std::string> requiredMessage) {
    const std::optional<AuthSession> session = co_await currentSession(std::move(requiredMessage));
    if (!session) co_return std::nullopt;
    co_return session->tokens.accessToken;
}

Task<std::optional<std::string>> WorkspaceStore::inviteToWorkspace(UUID workspaceID, std::string email) {
    // Ownership first, then connectivity, then the address: a member is told why they
    // cannot invite even while offline.
    const auto workspace = std::find_if(sharedWorkspaces_.begin(), sharedWorkspaces_.end(),
                                        [&](const SharedWorkspace& listed) { return listed.id == workspaceID; });
    if (workspace == sharedWorkspaces_.end() || workspace->role == SharedWorkspaceRole::member) {
        co_return std::string(ownerOnlyInviteMessage);
    }
    if (!sharedAPIClient_) co_return std::string(inviteSessionMessage);
    const std::shared_ptr<SharedInvitationsClienting> client = sharedAPIClient_;
    const std::optional<AuthSession> session = co_await currentSession(std::string(inviteSessionMessage));
    if (!session) co_return std::string(inviteSessionMessage);
    if (text::lowercased(text::trimmed(email)).find('@') == std::string::npos) {
        co_return std::string(invalidEmailMessage);
    }

    const SharedAccountScope scope = SharedAccountScope::capture(*this);
    setSharedWorkspaceWorking(true);
    // The address goes to the server as the caller gave it.
    auto created = co_await client->createInvite(workspaceID, std::move(email), session->tokens.accessToken);
    if (!scope.holds(*this)) {
        setSharedWorkspaceWorking(false);
        co_return created ? std::nullopt : std::optional<std::string>(sharedMessage(created.error()));
    }
    if (!created) {
        setSharedWorkspaceWorking(false);
        co_return sharedMessage(created.error());
    }
    // The invitation reaches the screens through the refresh, not through the answer.
    if (sharedSync_) {
        const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
        co_await sync->refreshSharedWorkspaceState();
    }
    setSharedWorkspaceWorking(false);
    co_return std::nullopt;
}

Task<InvitationAcceptOutcome> WorkspaceStore::acceptSharedInvite(SharedWorkspaceInvite invite) {
    const std::string sessionMessage(acceptInviteSessionMessage);
    const std::shared_ptr<SharedInvitationsClienting> client = sharedAPIClient_;
    const std::optional<AuthSession> session = co_await acceptingSession(*this, sessionMessage);
    if (!session) co_return InvitationAcceptOutcome::failed(sessionMessage);

    const SharedAccountScope scope = SharedAccountScope::capture(*this);
    setSharedWorkspaceWorking(true);
    auto joined = co_await client->acceptInvite(invite.id, session->tokens.accessToken);
    if (!scope.holds(*this)) {
        // Joined for an account or server the store no longer shows: the next refresh of
        // that account binds it, nothing is written into this one.
        setSharedWorkspaceWorking(false);
        co_return joined ? InvitationAcceptOutcome::accepted(false)
                         : InvitationAcceptOutcome::failed(sharedMessage(joined.error()));
    }
    if (!joined) co_return failedAcceptance(*this, sharedMessage(joined.error()));
    if (joined->projects.empty()) {
        co_return failedAcceptance(*this, sharedMessage(SharedWorkspaceAPIError::invalidResponse()));
    }

    Transaction transaction(*this);
    const ProjectID localID = sharedLocalProjectID(joined->projects.front());
    // Bound without being marked active: the switch below opens the project, and a
    // switch that cannot open it leaves the project the user had.
    if (auto bound = upsertSharedWorkspace(*joined, localID, false); !bound) {
        co_return failedAcceptance(*this, std::move(bound.error()));
    }
    setSharedWorkspaces(replacing(*joined, sharedWorkspaces_));
    setPendingInvitations(withoutInvitation(pendingInvitations_, invite.id));

    switchProject(localID);
    const bool opened = activeProjectID_ == localID;
    // A switch that failed keeps its sentence: the invitation is accepted, but the user
    // must learn why the project did not open.
    if (opened) setLastError(std::nullopt);
    setSharedWorkspaceWorking(false);
    co_return InvitationAcceptOutcome::accepted(opened);
}

Task<InvitationAcceptOutcome> WorkspaceStore::acceptCompanyInvitation(YondelCompanyInvitation invitation) {
    const std::string sessionMessage(acceptCompanySessionMessage);
    const std::shared_ptr<SharedInvitationsClienting> client = sharedAPIClient_;
    const std::optional<AuthSession> session = co_await acceptingSession(*this, sessionMessage);
    if (!session) co_return InvitationAcceptOutcome::failed(sessionMessage);

    const SharedAccountScope scope = SharedAccountScope::capture(*this);
    setSharedWorkspaceWorking(true);
    auto accepted =
        co_await client->acceptCompanyInvitation(invitation.companyID, invitation.id, session->tokens.accessToken);
    if (!scope.holds(*this)) {
        setSharedWorkspaceWorking(false);
        co_return accepted ? InvitationAcceptOutcome::accepted(false)
                           : InvitationAcceptOutcome::failed(sharedMessage(accepted.error()));
    }
    if (!accepted) co_return failedAcceptance(*this, sharedMessage(accepted.error()));
    setPendingInvitations(withoutInvitation(pendingInvitations_, invitation.id));
    setLastError(std::nullopt);
    setSharedWorkspaceWorking(false);
    co_return InvitationAcceptOutcome::accepted(false);
}

Task<void> WorkspaceStore::pollSharedNotifications() {
    if (!sharedAPIClient_) co_return;
    const std::shared_ptr<SharedInvitationsClienting> client = sharedAPIClient_;
    const std::optional<AuthSession> session = co_await currentSession(std::nullopt);
    if (!session) co_return;
    const SharedAccountScope scope = SharedAccountScope::capture(*this);
    auto listed = co_await client->listNotifications(session->tokens.accessToken);
    if (!scope.holds(*this)) co_return;
    if (!listed) {
        setLastError(sharedMessage(listed.error()));
        co_return;
    }
    setSharedNotifications(std::move(*listed));
}

Task<void> WorkspaceStore::markSharedNotificationRead(SharedWorkspaceNotification notification) {
    if (!sharedAPIClient_) co_return;
    const std::shared_ptr<SharedInvitationsClienting> client = sharedAPIClient_;
    const std::optional<AuthSession> session = co_await currentSession(std::nullopt);
    if (!session) co_return;
    const SharedAccountScope scope = SharedAccountScope::capture(*this);
    auto updated = co_await client->markNotificationRead(notification.id, session->tokens.accessToken);
    if (!scope.holds(*this)) co_return;
    if (!updated) {
        setLastError(sharedMessage(updated.error()));
        co_return;
    }
    const auto found =
        std::find_if(sharedNotifications_.begin(), sharedNotifications_.end(),
                     [&](const SharedWorkspaceNotification& held) { return held.id == notification.id; });
    if (found == sharedNotifications_.end()) co_return;
    const auto index = static_cast<std::size_t>(found - sharedNotifications_.begin());
    change(Field::sharedNotifications, sharedNotifications_,
           [&](auto& notifications) { notifications[index] = std::move(*updated); });
}

void WorkspaceStore::applySharedInboxForTesting(std::vector<InboundInvitation> invitations,
                                                std::vector<SharedWorkspaceNotification> notifications) {
    Transaction transaction(*this);
    setPendingInvitations(InboundInvitation::sortedByUrgency(std::move(invitations)));
    setSharedNotifications(std::move(notifications));
}

Task<std::vector<YondelCompanyInvitation>> WorkspaceStore::companyInvitations(
    std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
    auto listed = co_await client->listPendingCompanyInvitations(std::move(accessToken));
    if (listed) co_return std::move(*listed);
    std::vector<YondelCompanyInvitation> held;
    for (const auto& invitation : pendingInvitations_) {
        if (const auto* company = invitation.companyInvitation()) held.push_back(*company);
    }
    co_return held;
}

}  // namespace dovede
