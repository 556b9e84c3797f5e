#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/connections/AgentProjectRef.hpp"
#include "core/models/teams/InboundInvitation.hpp"
#include "core/models/teams/InvitationAcceptOutcome.hpp"
#include "core/models/sharing/PendingSharedProjectCreation.hpp"
#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceInvite.hpp"
#include "core/models/sharing/SharedWorkspaceNotification.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/models/attachments/TaskAttachment.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/models/teams/YondelCompanyInvitation.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/stores/sharing/SharingState.hpp"
#include "core/sync/ports/SharedInboxStoring.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class SignedInAccount;
class AccountDataFolder;

struct SharedWorkspaceAPIError;
class SharedWorkspaceAPIClienting;
class WorkspaceKernelPort;
class AccessStore;
class AttachmentsStore;
class ProjectsStore;
class SharedSyncStore;

// Sharing and invitations: putting projects on the workspace server (creating a shared
// project, sharing the open local one), inviting by e-mail, accepting project and company
// invitations, and the notification inbox. Reached from the workspace store as
// `store.sharing()`; it lives and dies with that store.
//
// Every server call uses the client and session taken when the operation started; an
// answer that arrives after the store was re-pointed elsewhere changes nothing. Changes are
// told through the store's notifications, inside its transactions; `subscribe` hears only
// notifications that carry one of this store's fields.
class SharingStore final : public FeatureStore, public SharedInboxStoring {
public:
    SharingStore(WorkspaceKernelPort& port, const AccessStore& access, AttachmentsStore& attachments, ProjectsStore& projects, SharedSyncStore& sync, SignedInAccount& account, AccountDataFolder& folder);
    SharingStore(const SharingStore&) = delete;
    SharingStore& operator=(const SharingStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onAccountReset() override {
        setPendingInvitations({});
        setSharedNotifications({});
    }

    // The observed fields this store writes.
    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    const SharingState& state() const { return state_; }

    // --- Invitations and notifications (kept by the shared refresh)

    // Project and company invitations waiting for the user, soonest expiry first.
    const std::vector<InboundInvitation>& pendingInvitations() const { return state_.pendingInvitations; }
    void setPendingInvitations(std::vector<InboundInvitation> value) override;
    const std::vector<SharedWorkspaceNotification>& sharedNotifications() const { return state_.sharedNotifications; }
    void setSharedNotifications(std::vector<SharedWorkspaceNotification> value) override;
    // The still pending invites of the active shared project, latest created first.
    std::vector<SharedWorkspaceInvite> activePendingInvites() const;
    // The access token of a valid session; none (with the session's sentence in
    // `lastError` when a message is given) without one.
    Task<std::optional<std::string>> currentAccessToken(std::optional<std::string> requiredMessage);
    // Invites the address to a workspace the viewer owns: none once sent (and the shared
    // state refreshed), else the sentence to show. Never writes `lastError` itself.
    Task<std::optional<std::string>> inviteToWorkspace(UUID workspaceID, std::string email);
    // Joins the invite's project and opens it.
    Task<InvitationAcceptOutcome> acceptSharedInvite(SharedWorkspaceInvite invite);
    // Joins a company roster; the open project stays.
    Task<InvitationAcceptOutcome> acceptCompanyInvitation(YondelCompanyInvitation invitation);
    Task<void> pollSharedNotifications();
    Task<void> markSharedNotificationRead(SharedWorkspaceNotification notification);
    void applySharedInboxForTesting(std::vector<InboundInvitation> invitations,
                                    std::vector<SharedWorkspaceNotification> notifications);
    // The company invitations the server lists; on any failure the ones already shown,
    // so that a failing company listing neither empties the inbox nor fails a refresh.
    Task<std::vector<YondelCompanyInvitation>> companyInvitations(std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                                 std::string accessToken) override;

    // --- Creating and sharing projects

    // Creates a server workspace with one empty project, binds it and opens it: none on
    // success, else the sentence (also in `lastError`). The request's client creation id
    // is kept on disk until the project is open, so a repeat after a lost answer, a
    // failure that may not be final or a restart names the same creation.
    Task<std::optional<std::string>> createAndShareProject(std::string name, ProjectBoardMode boardMode,
                                                           std::optional<UUID> ownerTeamID);
    // The same creation, answering with the created workspace's and project's ids, so that
    // what follows it works on that project and not on whichever one is open by then.
    using SharedProjectCreation = std::expected<AgentProjectRef, std::string>;
    Task<SharedProjectCreation> createSharedProject(std::string name, ProjectBoardMode boardMode,
                                                    std::optional<UUID> ownerTeamID);
    // Uploads the open local project with its history and turns it into a shared one,
    // then sends its local files to the server one by one; the outcome shows in
    // `lastError` and the store. A promotion that stops part-way leaves the project shared
    // with the files sent so far and the rest local, and its sentence in `lastError`.
    Task<void> shareActiveProject();
    // Writes the shared cache with the current bindings and this creation (or none),
    // without reading it first; the sentence of why it could not.
    std::expected<void, std::string> persistPendingProjectCreation(const PendingSharedProjectCreation& creation);
    std::expected<void, std::string> clearPendingProjectCreation();
    // Binds the answered creation's project, opens it and forgets the creation.
    std::expected<void, std::string> finishCreatedWorkspace(const SharedWorkspace& workspace,
                                                            const PendingSharedProjectCreation& intent);
    // Whether a failed create request can never succeed as it is, so its client creation
    // id is dropped; a failure that may pass on a repeat keeps it.
    static bool isDefinitiveCreateFailure(const SharedWorkspaceAPIError& error);
    // The history a share uploads, without the attachment events when excluding.
    std::vector<WorkspaceEvent> initialShareEvents(bool excludingAttachments) const;

private:
    // The promotion of a just-shared project's files, applied and recorded here; the
    // sentence of what stopped it, if anything did.
    Task<std::optional<std::string>> promoteSharedAttachments(std::vector<TaskAttachment> attachments,
                                                              ProjectID localID, std::int64_t initialSequence,
                                                              std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                              std::string accessToken);

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    AttachmentsStore& attachments_;
    ProjectsStore& projects_;
    SharedSyncStore& sync_;
    SignedInAccount& account_;
    AccountDataFolder& folder_;
    SharingState state_;
};

}  // namespace dovede
