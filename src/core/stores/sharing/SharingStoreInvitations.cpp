// Membership of shared workspaces: the active project's pending invites,
// inviting by e-mail, accepting project and company invitations, and the notification
// inbox. Every server call uses the client and session taken when the operation started;
// an answer that arrives after the store was re-pointed elsewhere changes nothing.
#include <algorithm>

#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

SharingStore::SharingStore(WorkspaceKernelPort& port, const AccessStore& access, AttachmentsStore& attachments, ProjectsStore& projects, SharedSyncStore& sync, SignedInAccount& account, AccountDataFolder& folder) : port_(port), access_(access), attachments_(attachments), projects_(projects), sync_(sync), account_(account), folder_(folder) {}

WorkspaceStoreFieldSet SharingStore::fields() {
    return {WorkspaceStoreField::pendingInvitations, WorkspaceStoreField::sharedNotifications};
}

WorkspaceStoreSubscription SharingStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

// The write rule: an equal value is stored silently, a different one notifies.
void SharingStore::setPendingInvitations(std::vector<InboundInvitation> value) {
    if (state_.pendingInvitations == value) return;
    state_.pendingInvitations = std::move(value);
    port_.notify(WorkspaceStoreField::pendingInvitations);
}

void SharingStore::setSharedNotifications(std::vector<SharedWorkspaceNotification> value) {
    if (state_.sharedNotifications == value) return;
    state_.sharedNotifications = std::move(value);
    port_.notify(WorkspaceStoreField::sharedNotifications);
}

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
Task<std::optional<AuthSession>> acceptingSession(WorkspaceKernelPort& store, SignedInAccount& account,
                                                  std::string sentence) {
    if (!account.sharedAPIClient()) {
        store.setLastError(sentence);
        co_return std::nullopt;
    }
    std::optional<AuthSession> session = co_await account.currentSession(sentence);
    if (!session) store.setLastError(sentence);
    co_return session;
}

// An acceptance the server or the binding refused, after the store was marked busy.
InvitationAcceptOutcome failedAcceptance(WorkspaceKernelPort& store, std::string sentence) {
    store.setLastError(sentence);
    store.setSharedWorkspaceWorking(false);
    return InvitationAcceptOutcome::failed(std::move(sentence));
}

}  // namespace

std::vector<SharedWorkspaceInvite> SharingStore::activePendingInvites() const {
    const auto binding = port_.activeSharedProjectBinding();
    const auto workspace = access_.activeSharedWorkspace();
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

Task<std::optional<std::string>> SharingStore::currentAccessToken(std::optional<std::string> requiredMessage) {
    const std::optional<AuthSession> session = co_await account_.currentSession(std::move(requiredMessage));
    if (!session) co_return std::nullopt;
    co_return session->tokens.accessToken;
}

Task<std::optional<std::string>> SharingStore::inviteToWorkspace(UUID workspaceID, std::string email) {
    // Ownership first, then connectivity, then the address: a member is told why they
    // cannot invite even while offline.
    const auto workspace = std::find_if(port_.sharedWorkspaces().begin(), port_.sharedWorkspaces().end(),
                                        [&](const SharedWorkspace& listed) { return listed.id == workspaceID; });
    if (workspace == port_.sharedWorkspaces().end() || workspace->role == SharedWorkspaceRole::member) {
        co_return std::string(ownerOnlyInviteMessage);
    }
    if (!account_.sharedAPIClient()) co_return std::string(inviteSessionMessage);
    const std::shared_ptr<SharedInvitationsClienting> client = account_.sharedAPIClient();
    const std::optional<AuthSession> session = co_await account_.currentSession(std::string(inviteSessionMessage));
    if (!session) co_return std::string(inviteSessionMessage);
    if (text::lowercased(text::trimmed(email)).find('@') == std::string::npos) {
        co_return std::string(invalidEmailMessage);
    }

    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    port_.setSharedWorkspaceWorking(true);
    // The address goes to the server as the caller gave it.
    auto created = co_await client->createInvite(workspaceID, std::move(email), session->tokens.accessToken);
    if (!scope.holds(account_)) {
        port_.setSharedWorkspaceWorking(false);
        co_return created ? std::nullopt : std::optional<std::string>(ProjectsStore::sharedMessage(created.error()));
    }
    if (!created) {
        port_.setSharedWorkspaceWorking(false);
        co_return ProjectsStore::sharedMessage(created.error());
    }
    // The invitation reaches the screens through the refresh, not through the answer.
    if (account_.sharedSync()) {
        const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
        co_await sync->refreshSharedWorkspaceState();
    }
    port_.setSharedWorkspaceWorking(false);
    co_return std::nullopt;
}

Task<InvitationAcceptOutcome> SharingStore::acceptSharedInvite(SharedWorkspaceInvite invite) {
    const std::string sessionMessage(acceptInviteSessionMessage);
    const std::shared_ptr<SharedInvitationsClienting> client = account_.sharedAPIClient();
    const std::optional<AuthSession> session = co_await acceptingSession(port_, account_, sessionMessage);
    if (!session) co_return InvitationAcceptOutcome::failed(sessionMessage);

    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    port_.setSharedWorkspaceWorking(true);
    auto joined = co_await client->acceptInvite(invite.id, session->tokens.accessToken);
    if (!scope.holds(account_)) {
        // Joined for an account or server the store no longer shows: the next refresh of
        // that account binds it, nothing is written into this one.
        port_.setSharedWorkspaceWorking(false);
        co_return joined ? InvitationAcceptOutcome::accepted(false)
                         : InvitationAcceptOutcome::failed(ProjectsStore::sharedMessage(joined.error()));
    }
    if (!joined) co_return failedAcceptance(port_, ProjectsStore::sharedMessage(joined.error()));
    if (joined->projects.empty()) {
        co_return failedAcceptance(port_, ProjectsStore::sharedMessage(SharedWorkspaceAPIError::invalidResponse()));
    }

    bool opened = false;
    {
        WorkspaceKernelPort::Transaction transaction(port_);
        const ProjectID localID = projects_.sharedLocalProjectID(joined->projects.front());
        // Bound without being marked active: the switch below opens the project, and a
        // switch that cannot open it leaves the project the user had.
        if (auto bound = projects_.upsertSharedWorkspace(*joined, localID, false); !bound) {
            co_return failedAcceptance(port_, std::move(bound.error()));
        }
        port_.setSharedWorkspaces(SharedProjectBindingPolicy::replacing(*joined, port_.sharedWorkspaces()));
        setPendingInvitations(withoutInvitation(state_.pendingInvitations, invite.id));

        projects_.switchProject(localID);
        opened = port_.activeProjectID() == localID;
        // A switch that failed keeps its sentence: the invitation is accepted, but the user
        // must learn why the project did not open.
        if (opened) port_.setLastError(std::nullopt);
    }
    // The joined project's board is loaded before the acceptance ends, as after a share:
    // the work stays under way (the chip says so) until the board holds the server's
    // tasks. The acceptance joins the load the switch started, so the two never race each
    // other, and a board still behind after it is loaded again before the acceptance ends.
    if (opened && account_.sharedSync()) (void)co_await sync_.loadActiveSharedProject(true);
    port_.setSharedWorkspaceWorking(false);
    co_return InvitationAcceptOutcome::accepted(opened);
}

Task<InvitationAcceptOutcome> SharingStore::acceptCompanyInvitation(YondelCompanyInvitation invitation) {
    const std::string sessionMessage(acceptCompanySessionMessage);
    const std::shared_ptr<SharedInvitationsClienting> client = account_.sharedAPIClient();
    const std::optional<AuthSession> session = co_await acceptingSession(port_, account_, sessionMessage);
    if (!session) co_return InvitationAcceptOutcome::failed(sessionMessage);

    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    port_.setSharedWorkspaceWorking(true);
    auto accepted =
        co_await client->acceptCompanyInvitation(invitation.companyID, invitation.id, session->tokens.accessToken);
    if (!scope.holds(account_)) {
        port_.setSharedWorkspaceWorking(false);
        co_return accepted ? InvitationAcceptOutcome::accepted(false)
                           : InvitationAcceptOutcome::failed(ProjectsStore::sharedMessage(accepted.error()));
    }
    if (!accepted) co_return failedAcceptance(port_, ProjectsStore::sharedMessage(accepted.error()));
    setPendingInvitations(withoutInvitation(state_.pendingInvitations, invitation.id));
    port_.setLastError(std::nullopt);
    port_.setSharedWorkspaceWorking(false);
    co_return InvitationAcceptOutcome::accepted(false);
}

Task<void> SharingStore::pollSharedNotifications() {
    if (!account_.sharedAPIClient()) co_return;
    const std::shared_ptr<SharedInvitationsClienting> client = account_.sharedAPIClient();
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) co_return;
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    auto listed = co_await client->listNotifications(session->tokens.accessToken);
    if (!scope.holds(account_)) co_return;
    if (!listed) {
        port_.setLastError(ProjectsStore::sharedMessage(listed.error()));
        co_return;
    }
    setSharedNotifications(std::move(*listed));
}

Task<void> SharingStore::markSharedNotificationRead(SharedWorkspaceNotification notification) {
    if (!account_.sharedAPIClient()) co_return;
    const std::shared_ptr<SharedInvitationsClienting> client = account_.sharedAPIClient();
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) co_return;
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    auto updated = co_await client->markNotificationRead(notification.id, session->tokens.accessToken);
    if (!scope.holds(account_)) co_return;
    if (!updated) {
        port_.setLastError(ProjectsStore::sharedMessage(updated.error()));
        co_return;
    }
    const auto found =
        std::find_if(state_.sharedNotifications.begin(), state_.sharedNotifications.end(),
                     [&](const SharedWorkspaceNotification& held) { return held.id == notification.id; });
    if (found == state_.sharedNotifications.end()) co_return;
    const auto index = static_cast<std::size_t>(found - state_.sharedNotifications.begin());
    // An in-place change always notifies.
    state_.sharedNotifications[index] = std::move(*updated);
    port_.notify(WorkspaceStoreField::sharedNotifications);
}

void SharingStore::applySharedInboxForTesting(std::vector<InboundInvitation> invitations,
                                                std::vector<SharedWorkspaceNotification> notifications) {
    WorkspaceKernelPort::Transaction transaction(port_);
    setPendingInvitations(InboundInvitation::sortedByUrgency(std::move(invitations)));
    setSharedNotifications(std::move(notifications));
}

Task<std::vector<YondelCompanyInvitation>> SharingStore::companyInvitations(
    std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
    auto listed = co_await client->listPendingCompanyInvitations(std::move(accessToken));
    if (listed) co_return std::move(*listed);
    std::vector<YondelCompanyInvitation> held;
    for (const auto& invitation : state_.pendingInvitations) {
        if (const auto* company = invitation.companyInvitation()) held.push_back(*company);
    }
    co_return held;
}

}  // namespace dovede
