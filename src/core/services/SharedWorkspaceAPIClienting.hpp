#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/models/AgentConnection.hpp"
#include "core/models/AgentConnectionSetup.hpp"
#include "core/models/AgentConsent.hpp"
#include "core/models/AgentConsentCallback.hpp"
#include "core/models/AgentConsentDecision.hpp"
#include "core/models/AgentEnablement.hpp"
#include "core/models/AgentEnablementResult.hpp"
#include "core/models/AgentOperationError.hpp"
#include "core/models/AgentReopenRequest.hpp"
#include "core/models/AgentStopRequest.hpp"
#include "core/models/AgentTaskRevision.hpp"
#include "core/models/AttachmentID.hpp"
#include "core/models/AvailabilityDeclarationRequest.hpp"
#include "core/models/PersonAvailabilityDeclaration.hpp"
#include "core/models/WorkspaceAvailabilityEntry.hpp"
#include "core/models/ProjectBoardMode.hpp"
#include "core/models/SharedTeam.hpp"
#include "core/models/SharedTeamInvite.hpp"
#include "core/models/SharedWorkspace.hpp"
#include "core/models/SharedWorkspaceAPIError.hpp"
#include "core/models/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/SharedWorkspaceInvite.hpp"
#include "core/models/SharedWorkspaceNotification.hpp"
#include "core/models/SharedWorkspaceRole.hpp"
#include "core/models/TeamCreationPolicy.hpp"
#include "core/models/WorkspaceCommand.hpp"
#include "core/models/WorkspaceImportAPIError.hpp"
#include "core/models/YondelCompanyAcceptanceResponse.hpp"
#include "core/models/YondelCompanyInvitation.hpp"
#include "core/services/AttachmentDeleteResponse.hpp"
#include "core/services/AttachmentDownloadResponse.hpp"
#include "core/services/AttachmentMetadataResponse.hpp"
#include "core/services/AttachmentUploadCreateRequest.hpp"
#include "core/services/AttachmentUploadCreateResponse.hpp"
#include "core/services/EncodedWorkspaceImportRequest.hpp"
#include "core/services/DovedeMomentumFacadeResponse.hpp"
#include "core/services/ShareLocalProjectRequest.hpp"
#include "core/services/SharedCommandAppendResponse.hpp"
#include "core/services/WorkspaceCreateRequest.hpp"
#include "core/services/WorkspaceImportResultV1.hpp"
#include "core/services/WorkspaceOwnerMoveResult.hpp"
#include "core/support/Instant.hpp"
#include "core/support/Task.hpp"
#include "core/support/Uuid.hpp"

namespace dovede {

// The store's view of the workspace server. Every operation runs on the main thread, takes
// the signed-in user's access token last (the two storage transfers take none, the
// storage address is their authorisation), and fails with a `SharedWorkspaceAPIError`
// unless its result says otherwise. Implementations hold no cache: a new base URL applies
// to requests built afterwards. The operations that are not pure virtual have a default
// that an implementation may keep: the board-mode variants ask the plain ones, the others
// fail at once without a transfer.
class SharedWorkspaceAPIClienting {
public:
    template <typename T>
    using Result = Task<std::expected<T, SharedWorkspaceAPIError>>;

    virtual ~SharedWorkspaceAPIClienting() = default;

    virtual std::string baseURL() const = 0;
    virtual void setBaseURL(std::string baseURL) = 0;

    // --- Workspaces, projects and events

    virtual Result<std::vector<SharedWorkspace>> listWorkspaces(std::string accessToken) = 0;
    virtual Result<SharedWorkspace> createWorkspace(WorkspaceCreateRequest request, std::string accessToken);
    virtual Result<SharedWorkspace> shareLocalProject(ShareLocalProjectRequest request, std::string accessToken) = 0;
    // Every envelope after `afterSequence`, in the server's order.
    virtual Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                        std::int64_t afterSequence,
                                                                        std::string accessToken) = 0;
    // The same request: the board mode does not change what is asked.
    virtual Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                        std::int64_t afterSequence,
                                                                        ProjectBoardMode boardMode,
                                                                        std::string accessToken);
    // Appends under the personal producer contract.
    virtual Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID projectID,
                                                              std::int64_t baseSequence, WorkspaceCommand command,
                                                              std::string accessToken) = 0;
    // Appends under the board mode's producer contract.
    virtual Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID projectID,
                                                              std::int64_t baseSequence, WorkspaceCommand command,
                                                              ProjectBoardMode boardMode, std::string accessToken);
    // Deletes a workspace; it stays restorable on the server for the retention window.
    virtual Result<void> deleteWorkspace(UUID workspaceID, std::string accessToken) = 0;
    // Brings a deleted workspace back and returns it as the server now lists it.
    virtual Result<SharedWorkspace> restoreWorkspace(UUID workspaceID, std::string accessToken) = 0;
    // Ends the signed-in user's own membership of a workspace.
    virtual Result<void> leaveWorkspace(UUID workspaceID, std::string accessToken) = 0;
    // Hands the workspace to another member; with `leave`, the current owner also leaves.
    virtual Result<void> transferOwnership(UUID workspaceID, UUID newOwnerUserID, bool leave,
                                           std::string accessToken) = 0;
    // Moves the workspace to a team, or to the user's own ownership without one. An
    // unconfirmed move that would delete remote attachments fails with
    // `downgradeDeletesAttachments`.
    virtual Result<WorkspaceOwnerMoveResult> moveWorkspaceOwner(UUID workspaceID, std::optional<UUID> ownerTeamID,
                                                                bool confirmAttachmentDeletion,
                                                                std::string accessToken);

    // --- Invitations and notifications

    virtual Result<SharedWorkspaceInvite> createInvite(UUID workspaceID, std::string email,
                                                       std::string accessToken) = 0;
    virtual Result<std::vector<SharedWorkspaceInvite>> listPendingInvites(std::string accessToken) = 0;
    virtual Result<SharedWorkspace> acceptInvite(UUID inviteID, std::string accessToken) = 0;
    // Invitations to Yondel companies, and accepting one (its company, then itself).
    virtual Result<std::vector<YondelCompanyInvitation>> listPendingCompanyInvitations(std::string accessToken) = 0;
    virtual Result<YondelCompanyAcceptanceResponse> acceptCompanyInvitation(UUID companyID, UUID invitationID,
                                                                            std::string accessToken) = 0;
    virtual Result<std::vector<SharedWorkspaceNotification>> listNotifications(std::string accessToken) = 0;
    virtual Result<SharedWorkspaceNotification> markNotificationRead(UUID notificationID,
                                                                     std::string accessToken) = 0;

    // --- Teams

    virtual Result<std::vector<SharedTeam>> listTeams(std::string accessToken);
    virtual Result<SharedTeam> createTeam(std::string name, std::optional<UUID> clientCreationID,
                                          std::string accessToken);
    virtual Result<SharedTeamInvite> createTeamInvite(UUID teamID, std::string email, std::string accessToken);
    virtual Result<std::vector<SharedTeamInvite>> listPendingTeamInvites(std::string accessToken);
    virtual Result<SharedTeam> acceptTeamInvite(UUID inviteID, std::string accessToken);
    virtual Result<SharedTeam> linkTeamToCompany(UUID teamID, std::string accessToken);
    virtual Result<SharedTeam> unlinkTeamFromCompany(UUID teamID, std::string accessToken);
    virtual Result<void> leaveTeam(UUID teamID, std::string accessToken);
    virtual Result<void> deleteTeam(UUID teamID, std::string accessToken);
    virtual Result<SharedTeam> updateTeamMemberRole(UUID teamID, UUID memberUserID, SharedWorkspaceRole role,
                                                    std::string accessToken);
    virtual Result<SharedTeam> updateTeamCreationPolicy(UUID teamID, TeamCreationPolicy policy,
                                                        std::string accessToken);

    // --- Attachments: create, put the bytes to storage, complete; ask for a download, get
    // the bytes from storage; delete.

    virtual Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID workspaceID, UUID projectID,
                                                                          AttachmentUploadCreateRequest request,
                                                                          std::string accessToken) = 0;
    virtual Result<void> uploadAttachmentData(std::string data, AttachmentUploadCreateResponse to) = 0;
    virtual Result<AttachmentMetadataResponse> completeAttachmentUpload(UUID workspaceID, UUID projectID,
                                                                        UUID uploadID, std::string accessToken) = 0;
    virtual Result<AttachmentDownloadResponse> downloadAttachment(UUID workspaceID, UUID projectID,
                                                                  AttachmentID attachmentID,
                                                                  std::string accessToken) = 0;
    virtual Result<std::string> downloadAttachmentData(std::string from) = 0;
    virtual Result<AttachmentDeleteResponse> deleteAttachment(UUID workspaceID, UUID projectID,
                                                              AttachmentID attachmentID, std::string accessToken) = 0;

    // --- Time away: the signed-in person's own periods ("me": the token names the person),
    // and every member's periods in one workspace.

    virtual Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) = 0;
    virtual Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest request,
                                                                      std::string accessToken) = 0;
    virtual Result<PersonAvailabilityDeclaration> changeAvailability(UUID declarationID,
                                                                     AvailabilityDeclarationRequest request,
                                                                     std::string accessToken) = 0;
    virtual Result<void> removeAvailability(UUID declarationID, std::string accessToken) = 0;
    virtual Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                                      std::string accessToken) = 0;

    // --- World-model momentum of one project, now or as of a moment.

    virtual Result<DovedeMomentumFacadeResponse> worldModelMomentum(UUID workspaceID, UUID projectID,
                                                                    std::optional<Instant> asOf,
                                                                    std::string accessToken) = 0;

    // --- Agent consent and connections: reads a pending consent request and sends the
    // user's decision on it; lists the user's connections (of one project, or all); reads a
    // project's MCP setup.

    virtual Result<AgentConsent> readAgentConsent(UUID authorizationID, std::string accessToken);
    virtual Result<AgentConsentCallback> decideAgentConsent(UUID authorizationID, AgentConsentDecision decision,
                                                            std::string accessToken);
    virtual Result<std::vector<AgentConnection>> listAgentConnections(std::optional<UUID> projectID,
                                                                      std::string accessToken);
    virtual Result<AgentConnectionSetup> agentConnectionSetup(UUID workspaceID, UUID projectID,
                                                              std::string accessToken);

    // --- Agent connections: ends one connection of the user's; reads whether agent reporting
    // is on for a project, and turns it on.

    virtual Result<void> disconnectAgentConnection(UUID connectionID, std::string accessToken);
    virtual Result<AgentEnablement> agentEnablement(UUID workspaceID, UUID projectID, std::string accessToken);
    virtual Result<AgentEnablementResult> enableAgentReporting(UUID workspaceID, UUID projectID,
                                                               std::string accessToken);

    // --- Agent task operations: a refusal carries the server's status and code untranslated.

    virtual Task<std::expected<AgentTaskRevision, AgentOperationError>> readAgentTaskRevision(
        UUID workspaceID, UUID projectID, std::string taskID, std::string accessToken);
    virtual Task<std::expected<void, AgentOperationError>> sendAgentStop(AgentStopRequest request, UUID workspaceID,
                                                                         UUID projectID, std::string accessToken);
    virtual Task<std::expected<void, AgentOperationError>> sendAgentReopen(AgentReopenRequest request,
                                                                           UUID workspaceID, UUID projectID,
                                                                           std::string accessToken);

    // --- Imports: each failure says how sure it is that nothing was created.

    virtual Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> createWorkspaceImport(
        EncodedWorkspaceImportRequest request, std::string accessToken);
    virtual Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> getWorkspaceImport(
        UUID clientImportID, std::string accessToken);
};

}  // namespace dovede
