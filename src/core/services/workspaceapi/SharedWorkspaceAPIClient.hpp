#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/services/http/HTTPRequest.hpp"
#include "core/services/http/HTTPResponse.hpp"
#include "core/services/http/HTTPTransportError.hpp"
#include "core/models/sharing/WorkspaceImportOperation.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"

namespace dovede {

class BackgroundExecutor;
class HTTPTransport;
class MainQueue;

// The workspace server's HTTP client. Confined to the main thread: each operation reads
// the base URL and builds its request there, then runs the transfer and the decoding of
// the answer on the background executor (an event listing can hold a project's whole
// history) and resumes on the main thread with the result. One request per call: no
// retries, no token refresh, no cache.
class SharedWorkspaceAPIClient final : public SharedWorkspaceAPIClienting {
public:
    // The largest attachment download accepted; larger answers are abandoned mid-transfer.
    static constexpr std::int64_t defaultMaximumDownloadBytes = 52'428'800;

    SharedWorkspaceAPIClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                             BackgroundExecutor& executor, MainQueue& mainQueue,
                             std::int64_t maximumDownloadBytes = defaultMaximumDownloadBytes);

    std::string baseURL() const override { return baseURL_; }
    // Applies to requests built afterwards; one in flight keeps its address.
    void setBaseURL(std::string baseURL) override { baseURL_ = std::move(baseURL); }

    // The board-mode listing and the personal append, which ask the operations below.
    using SharedWorkspacesClienting::appendCommand;
    using SharedWorkspacesClienting::listEvents;

    Result<std::vector<SharedWorkspace>> listWorkspaces(std::string accessToken) override;
    Result<SharedWorkspace> createWorkspace(WorkspaceCreateRequest request, std::string accessToken) override;
    Result<SharedWorkspace> shareLocalProject(ShareLocalProjectRequest request, std::string accessToken) override;
    Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                std::int64_t afterSequence,
                                                                std::string accessToken) override;
    Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID projectID, std::int64_t baseSequence,
                                                      WorkspaceCommand command, ProjectBoardMode boardMode,
                                                      std::string accessToken) override;
    Result<void> deleteWorkspace(UUID workspaceID, std::string accessToken) override;
    Result<SharedWorkspace> restoreWorkspace(UUID workspaceID, std::string accessToken) override;
    Result<void> leaveWorkspace(UUID workspaceID, std::string accessToken) override;
    Result<void> transferOwnership(UUID workspaceID, UUID newOwnerUserID, bool leave,
                                   std::string accessToken) override;

    Result<SharedWorkspaceInvite> createInvite(UUID workspaceID, std::string email, std::string accessToken) override;
    Result<std::vector<SharedWorkspaceInvite>> listPendingInvites(std::string accessToken) override;
    Result<SharedWorkspace> acceptInvite(UUID inviteID, std::string accessToken) override;
    Result<std::vector<YondelCompanyInvitation>> listPendingCompanyInvitations(std::string accessToken) override;
    Result<YondelCompanyAcceptanceResponse> acceptCompanyInvitation(UUID companyID, UUID invitationID,
                                                                    std::string accessToken) override;
    Result<std::vector<SharedWorkspaceNotification>> listNotifications(std::string accessToken) override;
    Result<SharedWorkspaceNotification> markNotificationRead(UUID notificationID, std::string accessToken) override;

    Result<std::vector<SharedTeam>> listTeams(std::string accessToken) override;
    Result<SharedTeam> createTeam(std::string name, std::optional<UUID> clientCreationID,
                                  std::string accessToken) override;
    Result<SharedTeamInvite> createTeamInvite(UUID teamID, std::string email, std::string accessToken) override;
    Result<std::vector<SharedTeamInvite>> listPendingTeamInvites(std::string accessToken) override;
    Result<SharedTeam> acceptTeamInvite(UUID inviteID, std::string accessToken) override;
    Result<SharedTeam> linkTeamToCompany(UUID teamID, std::string accessToken) override;
    Result<SharedTeam> unlinkTeamFromCompany(UUID teamID, std::string accessToken) override;
    Result<void> leaveTeam(UUID teamID, std::string accessToken) override;
    Result<void> deleteTeam(UUID teamID, std::string accessToken) override;
    Result<SharedTeam> updateTeamMemberRole(UUID teamID, UUID memberUserID, SharedWorkspaceRole role,
                                            std::string accessToken) override;
    Result<SharedTeam> updateTeamCreationPolicy(UUID teamID, TeamCreationPolicy policy,
                                                std::string accessToken) override;
    Result<WorkspaceOwnerMoveResult> moveWorkspaceOwner(UUID workspaceID, std::optional<UUID> ownerTeamID,
                                                        bool confirmAttachmentDeletion,
                                                        std::string accessToken) override;

    Result<AttachmentUploadCreateResponse> createAttachmentUpload(UUID workspaceID, UUID projectID,
                                                                  AttachmentUploadCreateRequest request,
                                                                  std::string accessToken) override;
    Result<void> uploadAttachmentData(std::string data, AttachmentUploadCreateResponse to) override;
    Result<AttachmentMetadataResponse> completeAttachmentUpload(UUID workspaceID, UUID projectID, UUID uploadID,
                                                                std::string accessToken) override;
    Result<AttachmentDownloadResponse> downloadAttachment(UUID workspaceID, UUID projectID, AttachmentID attachmentID,
                                                          std::string accessToken) override;
    Result<std::string> downloadAttachmentData(std::string from) override;
    Result<AttachmentDeleteResponse> deleteAttachment(UUID workspaceID, UUID projectID, AttachmentID attachmentID,
                                                      std::string accessToken) override;

    Result<std::vector<PersonAvailabilityDeclaration>> listMyAvailability(std::string accessToken) override;
    Result<PersonAvailabilityDeclaration> declareAvailability(AvailabilityDeclarationRequest request,
                                                              std::string accessToken) override;
    Result<PersonAvailabilityDeclaration> changeAvailability(UUID declarationID, AvailabilityDeclarationRequest request,
                                                             std::string accessToken) override;
    Result<void> removeAvailability(UUID declarationID, std::string accessToken) override;
    Result<std::vector<WorkspaceAvailabilityEntry>> listWorkspaceAvailability(UUID workspaceID,
                                                                              std::string accessToken) override;

    Result<DovedeMomentumFacadeResponse> worldModelMomentum(UUID workspaceID, UUID projectID, std::optional<Instant> asOf,
                                                            std::string accessToken) override;

    Result<AgentConsent> readAgentConsent(UUID authorizationID, std::string accessToken) override;
    Result<AgentConsentCallback> decideAgentConsent(UUID authorizationID, AgentConsentDecision decision,
                                                    std::string accessToken) override;
    Result<std::vector<AgentConnection>> listAgentConnections(std::optional<UUID> projectID,
                                                              std::string accessToken) override;
    Result<AgentConnectionSetup> agentConnectionSetup(UUID workspaceID, UUID projectID,
                                                      std::string accessToken) override;
    Result<void> disconnectAgentConnection(UUID connectionID, std::string accessToken) override;
    Result<AgentEnablement> agentEnablement(UUID workspaceID, UUID projectID, std::string accessToken) override;
    Result<AgentEnablementResult> enableAgentReporting(UUID workspaceID, UUID projectID,
                                                       std::string accessToken) override;

    Task<std::expected<AgentTaskRevision, AgentOperationError>> readAgentTaskRevision(
        UUID workspaceID, UUID projectID, std::string taskID, std::string accessToken) override;
    Task<std::expected<void, AgentOperationError>> sendAgentStop(AgentStopRequest request, UUID workspaceID,
                                                                 UUID projectID, std::string accessToken) override;
    Task<std::expected<void, AgentOperationError>> sendAgentReopen(AgentReopenRequest request, UUID workspaceID,
                                                                   UUID projectID, std::string accessToken) override;

    Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> createWorkspaceImport(
        EncodedWorkspaceImportRequest request, std::string accessToken) override;
    Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> getWorkspaceImport(
        UUID clientImportID, std::string accessToken) override;

private:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // The JSON family: build, send once, map a status outside 2xx, decode a 2xx answer as
    // `T` (nothing is decoded for `void`: any 2xx body is fine).
    template <typename T>
    Result<T> send(std::string path, std::string method, std::optional<std::string> jsonBody,
                   std::string accessToken, Headers additionalHeaders = {});
    // One transfer on the background executor, for the families that read the answer
    // themselves.
    Task<std::expected<HTTPResponse, HTTPTransportError>> transfer(HTTPRequest request);
    // A transfer to or from storage ("upload" or "download"): the 2xx answer, or the
    // storage family's error.
    Task<std::expected<HTTPResponse, SharedWorkspaceAPIError>> storageTransfer(HTTPRequest request,
                                                                               std::string operation);
    // The agent family: the body of a 2xx answer, or a refusal with status and code.
    Task<std::expected<std::string, AgentOperationError>> sendAgent(std::string path, std::string method,
                                                                    std::optional<std::string> jsonBody,
                                                                    std::string accessToken);
    // The import family.
    Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> sendWorkspaceImportRequest(
        HTTPRequest request, WorkspaceImportOperation operation);

    std::string baseURL_;
    std::shared_ptr<HTTPTransport> transport_;
    BackgroundExecutor& executor_;
    MainQueue& mainQueue_;
    std::int64_t maximumDownloadBytes_;
};

}  // namespace dovede
