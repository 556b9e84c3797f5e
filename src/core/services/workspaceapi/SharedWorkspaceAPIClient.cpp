#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"

#include <type_traits>

#include "core/json/ArrayDecoding.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/TapeDecoding.hpp"
#include "core/models/connections/AgentConnectionSetupJson.hpp"
#include "core/models/connections/AgentConnectionsResponseJson.hpp"
#include "core/models/connections/AgentConsentCallbackJson.hpp"
#include "core/models/connections/AgentConsentDecisionJson.hpp"
#include "core/models/connections/AgentConsentJson.hpp"
#include "core/models/connections/AgentEnablementJson.hpp"
#include "core/models/connections/AgentEnablementResultJson.hpp"
#include "core/models/agents/tasks/AgentReopenRequestJson.hpp"
#include "core/models/agents/tasks/AgentStopRequestJson.hpp"
#include "core/models/agents/tasks/AgentTaskRevisionJson.hpp"
#include "core/models/availability/AvailabilityDeclarationRequestJson.hpp"
#include "core/models/availability/PersonAvailabilityDeclarationJson.hpp"
#include "core/models/availability/WorkspaceAvailabilityEntryJson.hpp"
#include "core/models/teams/SharedTeamInviteJson.hpp"
#include "core/models/teams/SharedTeamJson.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/models/sharing/SharedWorkspaceInviteJson.hpp"
#include "core/models/sharing/SharedWorkspaceJson.hpp"
#include "core/models/sharing/SharedWorkspaceNotificationJson.hpp"
#include "core/models/teams/YondelCompanyAcceptanceRequestJson.hpp"
#include "core/models/teams/YondelCompanyAcceptanceResponseJson.hpp"
#include "core/models/teams/YondelCompanyInvitationListJson.hpp"
#include "core/services/attachments/AttachmentDeleteResponseJson.hpp"
#include "core/services/attachments/AttachmentDownloadResponseJson.hpp"
#include "core/services/attachments/AttachmentMetadataResponseJson.hpp"
#include "core/services/attachments/AttachmentUploadCreateRequestJson.hpp"
#include "core/services/attachments/AttachmentUploadCreateResponseJson.hpp"
#include "core/services/momentum/DovedeMomentumFacadeResponseJson.hpp"
#include "core/services/http/HTTPTransport.hpp"
#include "core/services/workspaceapi/records/ShareLocalProjectRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendResponseJson.hpp"
#include "core/services/workspaceapi/records/SharedInviteCreateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedTeamCreateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedTeamPolicyUpdateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedTeamRoleUpdateRequestJson.hpp"
#include "core/services/workspaceapi/records/SharedWorkspaceOwnerUpdateRequestJson.hpp"
#include "core/services/workspaceapi/SharedWorkspaceReplyClassification.hpp"
#include "core/services/workspaceapi/SharedWorkspaceRequestBuilding.hpp"
#include "core/services/workspaceapi/records/TransferOwnershipRequestJson.hpp"
#include "core/services/workspaceapi/records/WorkspaceCreateRequestJson.hpp"
#include "core/services/importing/WorkspaceImportResultV1Json.hpp"
#include "core/services/workspaceapi/records/WorkspaceOwnerMoveResultJson.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {
namespace {

using SharedWorkspaceRequestBuilding::buildRequest;
using SharedWorkspaceRequestBuilding::identifierSegment;
using SharedWorkspaceRequestBuilding::pathID;
namespace Replies = SharedWorkspaceReplyClassification;

bool isSuccess(long status) { return status >= 200 && status <= 299; }

template <typename T>
struct ListElement {
    static constexpr bool isList = false;
};
template <typename E>
struct ListElement<std::vector<E>> {
    static constexpr bool isList = true;
    using Type = E;
};

// A 2xx answer read as `T` with the account date rule; a body that does not read is a
// transport failure carrying the decoder's sentence. Listings are read one element at a
// time, so a long one never holds its whole parsed tree; the project's event listings,
// the long ones, are read on simdjson's tape a run of elements at a time.
template <typename T>
std::expected<T, SharedWorkspaceAPIError> decodeReply(const std::string& body) {
    auto decoded = [&] {
        if constexpr (std::is_same_v<T, std::vector<SharedWorkspaceEventEnvelope>>) {
            return json::decodeLargeArrayText<SharedWorkspaceEventEnvelope>(body, json::DateDecoding::lenient);
        } else if constexpr (ListElement<T>::isList) {
            return json::decodeArrayText<typename ListElement<T>::Type>(body, json::DateDecoding::lenient);
        } else {
            return json::decodeText<T>(body, json::DateDecoding::lenient);
        }
    }();
    if (!decoded) return std::unexpected(SharedWorkspaceAPIError::transport(decoded.error().description));
    return std::move(*decoded);
}

template <typename T>
std::string encodeBody(const T& body) {
    return json::encode(body).dump();
}

// A request that got no answer; one that found no server to take it is marked so.
SharedWorkspaceAPIError transferFailure(const HTTPTransportError& error) {
    const bool unreached = error.kind == HTTPTransportError::Kind::cannotConnect ||
                           error.kind == HTTPTransportError::Kind::cannotFindHost;
    return unreached ? SharedWorkspaceAPIError::unreached(error.description)
                     : SharedWorkspaceAPIError::transport(error.description);
}

template <typename T>
Task<std::expected<T, SharedWorkspaceAPIError>> failed(SharedWorkspaceAPIError error) {
    co_return std::unexpected(std::move(error));
}

std::string projectPath(const UUID& workspaceID, const UUID& projectID) {
    return "/api/v1/workspaces/" + pathID(workspaceID) + "/projects/" + pathID(projectID);
}

std::optional<std::string> noBody() { return std::nullopt; }

}  // namespace

// Named, not anonymous: the client's member template keeps it in its coroutine frame.
namespace SharedWorkspaceAPIClientExchange {

// The transfer and the reading of its answer, as one piece of background work: nothing in
// it touches main-thread state.
template <typename T>
struct JSONExchange {
    std::shared_ptr<HTTPTransport> transport;
    HTTPRequest request;

    std::expected<T, SharedWorkspaceAPIError> operator()() const {
        auto response = transport->send(request);
        if (!response) return std::unexpected(transferFailure(response.error()));
        if (!isSuccess(response->statusCode)) {
            return std::unexpected(Replies::decodeServerError(response->statusCode, response->body));
        }
        if constexpr (std::is_void_v<T>) {
            return {};
        } else {
            return decodeReply<T>(response->body);
        }
    }
};

}  // namespace SharedWorkspaceAPIClientExchange

SharedWorkspaceAPIClient::SharedWorkspaceAPIClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                                                   BackgroundExecutor& executor, MainQueue& mainQueue,
                                                   std::int64_t maximumDownloadBytes)
    : baseURL_(std::move(baseURL)),
      transport_(std::move(transport)),
      executor_(executor),
      mainQueue_(mainQueue),
      maximumDownloadBytes_(maximumDownloadBytes) {}

template <typename T>
SharedWorkspaceAPIClient::Result<T> SharedWorkspaceAPIClient::send(std::string path, std::string method,
                                                                   std::optional<std::string> jsonBody,
                                                                   std::string accessToken,
                                                                   Headers additionalHeaders) {
    auto request = buildRequest(baseURL_, path, method, std::move(jsonBody), accessToken, additionalHeaders);
    if (!request) co_return std::unexpected(std::move(request.error()));
    SharedWorkspaceAPIClientExchange::JSONExchange<T> exchange{transport_, std::move(*request)};
    co_return co_await runInBackground(executor_, mainQueue_, exchange);
}

Task<std::expected<HTTPResponse, HTTPTransportError>> SharedWorkspaceAPIClient::transfer(HTTPRequest request) {
    HTTPTransfer work{transport_, std::move(request)};
    co_return co_await runInBackground(executor_, mainQueue_, work);
}

Task<std::expected<HTTPResponse, SharedWorkspaceAPIError>> SharedWorkspaceAPIClient::storageTransfer(
    HTTPRequest request, std::string operation) {
    auto response = co_await transfer(std::move(request));
    if (!response) co_return std::unexpected(transferFailure(response.error()));
    if (!isSuccess(response->statusCode)) {
        co_return std::unexpected(Replies::decodeStorageError(response->statusCode, response->body, operation));
    }
    co_return std::move(*response);
}

// --- Workspaces, projects and events

SharedWorkspaceAPIClient::Result<std::vector<SharedWorkspace>> SharedWorkspaceAPIClient::listWorkspaces(
    std::string accessToken) {
    return send<std::vector<SharedWorkspace>>("/api/v1/workspaces", "GET", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedWorkspace> SharedWorkspaceAPIClient::createWorkspace(
    WorkspaceCreateRequest request, std::string accessToken) {
    return send<SharedWorkspace>("/api/v1/workspaces", "POST", encodeBody(request), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedWorkspace> SharedWorkspaceAPIClient::shareLocalProject(
    ShareLocalProjectRequest request, std::string accessToken) {
    return send<SharedWorkspace>("/api/v1/workspaces/share-local-project", "POST", encodeBody(request),
                                 std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::vector<SharedWorkspaceEventEnvelope>> SharedWorkspaceAPIClient::listEvents(
    UUID workspaceID, UUID projectID, std::int64_t afterSequence, std::string accessToken) {
    // The contract header again: the request carries it once, with the standard value.
    Headers headers{{std::string(SharedWorkspaceRequestBuilding::eventContractHeader),
                     std::string(SharedWorkspaceRequestBuilding::eventContractVersion)}};
    return send<std::vector<SharedWorkspaceEventEnvelope>>(
        projectPath(workspaceID, projectID) + "/events?after_sequence=" + std::to_string(afterSequence), "GET",
        noBody(), std::move(accessToken), std::move(headers));
}

SharedWorkspaceAPIClient::Result<SharedCommandAppendResponse> SharedWorkspaceAPIClient::appendCommand(
    UUID workspaceID, UUID projectID, std::int64_t baseSequence, WorkspaceCommand command, ProjectBoardMode boardMode,
    std::string accessToken) {
    const SharedCommandAppendRequest body{baseSequence, std::move(command), producerContract(boardMode)};
    return send<SharedCommandAppendResponse>(projectPath(workspaceID, projectID) + "/events", "POST",
                                             encodeBody(body), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::deleteWorkspace(UUID workspaceID,
                                                                                 std::string accessToken) {
    return send<void>("/api/v1/workspaces/" + pathID(workspaceID), "DELETE", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedWorkspace> SharedWorkspaceAPIClient::restoreWorkspace(UUID workspaceID,
                                                                                            std::string accessToken) {
    return send<SharedWorkspace>("/api/v1/workspaces/" + pathID(workspaceID) + "/restore", "POST", noBody(),
                                 std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::leaveWorkspace(UUID workspaceID,
                                                                                std::string accessToken) {
    return send<void>("/api/v1/workspaces/" + pathID(workspaceID) + "/members/me", "DELETE", noBody(),
                      std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::transferOwnership(UUID workspaceID,
                                                                                   UUID newOwnerUserID, bool leave,
                                                                                   std::string accessToken) {
    const TransferOwnershipRequest body{newOwnerUserID, leave};
    return send<void>("/api/v1/workspaces/" + pathID(workspaceID) + "/transfer-ownership", "POST",
                      encodeBody(body), std::move(accessToken));
}

// --- Invitations and notifications

SharedWorkspaceAPIClient::Result<SharedWorkspaceInvite> SharedWorkspaceAPIClient::createInvite(
    UUID workspaceID, std::string email, std::string accessToken) {
    const SharedInviteCreateRequest body{std::move(email)};
    return send<SharedWorkspaceInvite>("/api/v1/workspaces/" + pathID(workspaceID) + "/invites", "POST",
                                       encodeBody(body), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::vector<SharedWorkspaceInvite>> SharedWorkspaceAPIClient::listPendingInvites(
    std::string accessToken) {
    return send<std::vector<SharedWorkspaceInvite>>("/api/v1/workspaces/invites/pending", "GET", noBody(),
                                                    std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedWorkspace> SharedWorkspaceAPIClient::acceptInvite(UUID inviteID,
                                                                                        std::string accessToken) {
    return send<SharedWorkspace>("/api/v1/workspaces/invites/" + pathID(inviteID) + "/accept", "POST", noBody(),
                                 std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::vector<YondelCompanyInvitation>>
SharedWorkspaceAPIClient::listPendingCompanyInvitations(std::string accessToken) {
    auto list = co_await send<YondelCompanyInvitationList>("/api/v1/yondel/invitations/pending", "GET", noBody(),
                                                           std::move(accessToken));
    if (!list) co_return std::unexpected(std::move(list.error()));
    co_return std::move(list->invitations);
}

SharedWorkspaceAPIClient::Result<YondelCompanyAcceptanceResponse> SharedWorkspaceAPIClient::acceptCompanyInvitation(
    UUID companyID, UUID invitationID, std::string accessToken) {
    const YondelCompanyAcceptanceRequest body{invitationID};
    return send<YondelCompanyAcceptanceResponse>(
        "/api/v1/yondel/invitations/" + pathID(companyID) + "/" + pathID(invitationID) + "/accept", "POST",
        encodeBody(body), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::vector<SharedWorkspaceNotification>>
SharedWorkspaceAPIClient::listNotifications(std::string accessToken) {
    return send<std::vector<SharedWorkspaceNotification>>("/api/v1/workspaces/notifications", "GET", noBody(),
                                                          std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedWorkspaceNotification> SharedWorkspaceAPIClient::markNotificationRead(
    UUID notificationID, std::string accessToken) {
    return send<SharedWorkspaceNotification>(
        "/api/v1/workspaces/notifications/" + pathID(notificationID) + "/read", "POST", noBody(),
        std::move(accessToken));
}

// --- Teams

SharedWorkspaceAPIClient::Result<std::vector<SharedTeam>> SharedWorkspaceAPIClient::listTeams(
    std::string accessToken) {
    return send<std::vector<SharedTeam>>("/api/v1/teams", "GET", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedTeam> SharedWorkspaceAPIClient::createTeam(
    std::string name, std::optional<UUID> clientCreationID, std::string accessToken) {
    const SharedTeamCreateRequest body{std::move(name), clientCreationID};
    return send<SharedTeam>("/api/v1/teams", "POST", encodeBody(body), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedTeamInvite> SharedWorkspaceAPIClient::createTeamInvite(
    UUID teamID, std::string email, std::string accessToken) {
    const SharedInviteCreateRequest body{std::move(email)};
    return send<SharedTeamInvite>("/api/v1/teams/" + pathID(teamID) + "/invites", "POST", encodeBody(body),
                                  std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::vector<SharedTeamInvite>> SharedWorkspaceAPIClient::listPendingTeamInvites(
    std::string accessToken) {
    return send<std::vector<SharedTeamInvite>>("/api/v1/teams/invites/pending", "GET", noBody(),
                                               std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedTeam> SharedWorkspaceAPIClient::acceptTeamInvite(UUID inviteID,
                                                                                       std::string accessToken) {
    return send<SharedTeam>("/api/v1/teams/invites/" + pathID(inviteID) + "/accept", "POST", noBody(),
                            std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedTeam> SharedWorkspaceAPIClient::linkTeamToCompany(UUID teamID,
                                                                                        std::string accessToken) {
    return send<SharedTeam>("/api/v1/teams/" + pathID(teamID) + "/company-link", "PUT", noBody(),
                            std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedTeam> SharedWorkspaceAPIClient::unlinkTeamFromCompany(
    UUID teamID, std::string accessToken) {
    return send<SharedTeam>("/api/v1/teams/" + pathID(teamID) + "/company-link", "DELETE", noBody(),
                            std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::leaveTeam(UUID teamID, std::string accessToken) {
    return send<void>("/api/v1/teams/" + pathID(teamID) + "/leave", "POST", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::deleteTeam(UUID teamID, std::string accessToken) {
    return send<void>("/api/v1/teams/" + pathID(teamID), "DELETE", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedTeam> SharedWorkspaceAPIClient::updateTeamMemberRole(
    UUID teamID, UUID memberUserID, SharedWorkspaceRole role, std::string accessToken) {
    const SharedTeamRoleUpdateRequest body{role};
    return send<SharedTeam>("/api/v1/teams/" + pathID(teamID) + "/members/" + pathID(memberUserID) + "/role",
                            "PATCH", encodeBody(body), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<SharedTeam> SharedWorkspaceAPIClient::updateTeamCreationPolicy(
    UUID teamID, TeamCreationPolicy policy, std::string accessToken) {
    const SharedTeamPolicyUpdateRequest body{policy};
    return send<SharedTeam>("/api/v1/teams/" + pathID(teamID) + "/policy", "PATCH", encodeBody(body),
                            std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<WorkspaceOwnerMoveResult> SharedWorkspaceAPIClient::moveWorkspaceOwner(
    UUID workspaceID, std::optional<UUID> ownerTeamID, bool confirmAttachmentDeletion, std::string accessToken) {
    const SharedWorkspaceOwnerUpdateRequest body{ownerTeamID, confirmAttachmentDeletion};
    return send<WorkspaceOwnerMoveResult>("/api/v1/workspaces/" + pathID(workspaceID) + "/owner", "POST",
                                          encodeBody(body), std::move(accessToken));
}

// --- Attachments

SharedWorkspaceAPIClient::Result<AttachmentUploadCreateResponse> SharedWorkspaceAPIClient::createAttachmentUpload(
    UUID workspaceID, UUID projectID, AttachmentUploadCreateRequest request, std::string accessToken) {
    return send<AttachmentUploadCreateResponse>(projectPath(workspaceID, projectID) + "/attachments/uploads", "POST",
                                                encodeBody(request), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::uploadAttachmentData(
    std::string data, AttachmentUploadCreateResponse to) {
    auto request =
        SharedWorkspaceRequestBuilding::buildPresignedUploadRequest(to.uploadURL, to.requiredHeaders, std::move(data));
    if (!request) co_return std::unexpected(std::move(request.error()));
    auto response = co_await storageTransfer(std::move(*request), "upload");
    if (!response) co_return std::unexpected(std::move(response.error()));
    co_return std::expected<void, SharedWorkspaceAPIError>{};
}

SharedWorkspaceAPIClient::Result<AttachmentMetadataResponse> SharedWorkspaceAPIClient::completeAttachmentUpload(
    UUID workspaceID, UUID projectID, UUID uploadID, std::string accessToken) {
    return send<AttachmentMetadataResponse>(
        projectPath(workspaceID, projectID) + "/attachments/uploads/" + pathID(uploadID) + "/complete", "POST",
        noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<AttachmentDownloadResponse> SharedWorkspaceAPIClient::downloadAttachment(
    UUID workspaceID, UUID projectID, AttachmentID attachmentID, std::string accessToken) {
    const auto segment = identifierSegment(attachmentID.rawValue);
    if (!segment) return failed<AttachmentDownloadResponse>(SharedWorkspaceAPIError::invalidBaseURL());
    return send<AttachmentDownloadResponse>(
        projectPath(workspaceID, projectID) + "/attachments/" + *segment + "/download", "GET", noBody(),
        std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::string> SharedWorkspaceAPIClient::downloadAttachmentData(std::string from) {
    auto request = SharedWorkspaceRequestBuilding::buildStorageDownloadRequest(from, maximumDownloadBytes_);
    if (!request) co_return std::unexpected(std::move(request.error()));
    auto response = co_await storageTransfer(std::move(*request), "download");
    if (!response) co_return std::unexpected(std::move(response.error()));
    if (static_cast<std::int64_t>(response->body.size()) > maximumDownloadBytes_) {
        co_return std::unexpected(
            SharedWorkspaceAPIError::transport("The attachment is larger than the attachment size limit."));
    }
    co_return std::move(response->body);
}

SharedWorkspaceAPIClient::Result<AttachmentDeleteResponse> SharedWorkspaceAPIClient::deleteAttachment(
    UUID workspaceID, UUID projectID, AttachmentID attachmentID, std::string accessToken) {
    const auto segment = identifierSegment(attachmentID.rawValue);
    if (!segment) return failed<AttachmentDeleteResponse>(SharedWorkspaceAPIError::invalidBaseURL());
    return send<AttachmentDeleteResponse>(projectPath(workspaceID, projectID) + "/attachments/" + *segment,
                                          "DELETE", noBody(), std::move(accessToken));
}

// --- Time away

SharedWorkspaceAPIClient::Result<std::vector<PersonAvailabilityDeclaration>>
SharedWorkspaceAPIClient::listMyAvailability(std::string accessToken) {
    return send<std::vector<PersonAvailabilityDeclaration>>("/api/v1/availability/me", "GET", noBody(),
                                                            std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<PersonAvailabilityDeclaration> SharedWorkspaceAPIClient::declareAvailability(
    AvailabilityDeclarationRequest request, std::string accessToken) {
    return send<PersonAvailabilityDeclaration>("/api/v1/availability/me", "POST", encodeBody(request),
                                               std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<PersonAvailabilityDeclaration> SharedWorkspaceAPIClient::changeAvailability(
    UUID declarationID, AvailabilityDeclarationRequest request, std::string accessToken) {
    return send<PersonAvailabilityDeclaration>("/api/v1/availability/me/" + pathID(declarationID), "PUT",
                                               encodeBody(request), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::removeAvailability(UUID declarationID,
                                                                                    std::string accessToken) {
    return send<void>("/api/v1/availability/me/" + pathID(declarationID), "DELETE", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::vector<WorkspaceAvailabilityEntry>>
SharedWorkspaceAPIClient::listWorkspaceAvailability(UUID workspaceID, std::string accessToken) {
    return send<std::vector<WorkspaceAvailabilityEntry>>("/api/v1/workspaces/" + pathID(workspaceID) + "/availability",
                                                         "GET", noBody(), std::move(accessToken));
}

// --- World-model momentum

SharedWorkspaceAPIClient::Result<DovedeMomentumFacadeResponse> SharedWorkspaceAPIClient::worldModelMomentum(
    UUID workspaceID, UUID projectID, std::optional<Instant> asOf, std::string accessToken) {
    return send<DovedeMomentumFacadeResponse>(
        SharedWorkspaceRequestBuilding::worldModelMomentumPath(workspaceID, projectID, asOf), "GET", noBody(),
        std::move(accessToken));
}

// --- Agent consent and connections

namespace {

std::string authorizationPath(const UUID& authorizationID) {
    return "/api/v1/agent-connections/authorizations/" + pathID(authorizationID);
}

}  // namespace

SharedWorkspaceAPIClient::Result<AgentConsent> SharedWorkspaceAPIClient::readAgentConsent(UUID authorizationID,
                                                                                          std::string accessToken) {
    return send<AgentConsent>(authorizationPath(authorizationID), "GET", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<AgentConsentCallback> SharedWorkspaceAPIClient::decideAgentConsent(
    UUID authorizationID, AgentConsentDecision decision, std::string accessToken) {
    return send<AgentConsentCallback>(authorizationPath(authorizationID) + "/decision", "POST", encodeBody(decision),
                                      std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<std::vector<AgentConnection>> SharedWorkspaceAPIClient::listAgentConnections(
    std::optional<UUID> projectID, std::string accessToken) {
    // Without a project no query at all: the server then lists every connection of the user.
    std::string path = "/api/v1/agent-connections";
    if (projectID) path += "?project_id=" + pathID(*projectID);
    auto listed = co_await send<AgentConnectionsResponse>(std::move(path), "GET", noBody(), std::move(accessToken));
    if (!listed) co_return std::unexpected(std::move(listed.error()));
    co_return std::move(listed->connections);
}

SharedWorkspaceAPIClient::Result<AgentConnectionSetup> SharedWorkspaceAPIClient::agentConnectionSetup(
    UUID workspaceID, UUID projectID, std::string accessToken) {
    return send<AgentConnectionSetup>(
        "/api/v1/agent-connections/setup?workspace_id=" + pathID(workspaceID) + "&project_id=" + pathID(projectID),
        "GET", noBody(), std::move(accessToken));
}

// --- Agent connections

SharedWorkspaceAPIClient::Result<void> SharedWorkspaceAPIClient::disconnectAgentConnection(UUID connectionID,
                                                                                           std::string accessToken) {
    return send<void>("/api/v1/agent-connections/" + pathID(connectionID), "DELETE", noBody(), std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<AgentEnablement> SharedWorkspaceAPIClient::agentEnablement(UUID workspaceID,
                                                                                           UUID projectID,
                                                                                           std::string accessToken) {
    return send<AgentEnablement>(projectPath(workspaceID, projectID) + "/agent-enablement", "GET", noBody(),
                                 std::move(accessToken));
}

SharedWorkspaceAPIClient::Result<AgentEnablementResult> SharedWorkspaceAPIClient::enableAgentReporting(
    UUID workspaceID, UUID projectID, std::string accessToken) {
    return send<AgentEnablementResult>(projectPath(workspaceID, projectID) + "/agent-enablement", "POST", noBody(),
                                       std::move(accessToken));
}

// --- Agent task operations

Task<std::expected<std::string, AgentOperationError>> SharedWorkspaceAPIClient::sendAgent(
    std::string path, std::string method, std::optional<std::string> jsonBody, std::string accessToken) {
    auto request = buildRequest(baseURL_, path, method, std::move(jsonBody), accessToken);
    if (!request) co_return std::unexpected(AgentOperationError{std::move(request.error())});
    auto response = co_await transfer(std::move(*request));
    if (!response) {
        co_return std::unexpected(
            AgentOperationError{transferFailure(response.error())});
    }
    if (!isSuccess(response->statusCode)) {
        co_return std::unexpected(AgentOperationError{
            AgentOperationRefusal{response->statusCode, Replies::agentErrorCode(response->body)}});
    }
    co_return std::move(response->body);
}

Task<std::expected<AgentTaskRevision, AgentOperationError>> SharedWorkspaceAPIClient::readAgentTaskRevision(
    UUID workspaceID, UUID projectID, std::string taskID, std::string accessToken) {
    const auto segment = identifierSegment(taskID);
    if (!segment) co_return std::unexpected(AgentOperationError{SharedWorkspaceAPIError::invalidBaseURL()});
    auto body = co_await sendAgent(projectPath(workspaceID, projectID) + "/agent-tasks/" + *segment, "GET",
                                   noBody(), std::move(accessToken));
    if (!body) co_return std::unexpected(std::move(body.error()));
    auto revision = json::decodeText<AgentTaskRevision>(*body, json::DateDecoding::lenient);
    if (!revision) co_return std::unexpected(AgentOperationError{SharedWorkspaceAPIError::invalidResponse()});
    co_return std::move(*revision);
}

Task<std::expected<void, AgentOperationError>> SharedWorkspaceAPIClient::sendAgentStop(AgentStopRequest request,
                                                                                       UUID workspaceID,
                                                                                       UUID projectID,
                                                                                       std::string accessToken) {
    auto body = co_await sendAgent(projectPath(workspaceID, projectID) + "/agent-operations", "POST",
                                   encodeBody(request), std::move(accessToken));
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return std::expected<void, AgentOperationError>{};
}

Task<std::expected<void, AgentOperationError>> SharedWorkspaceAPIClient::sendAgentReopen(AgentReopenRequest request,
                                                                                         UUID workspaceID,
                                                                                         UUID projectID,
                                                                                         std::string accessToken) {
    auto body = co_await sendAgent(projectPath(workspaceID, projectID) + "/agent-operations", "POST",
                                   encodeBody(request), std::move(accessToken));
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return std::expected<void, AgentOperationError>{};
}

// --- Imports

Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>>
SharedWorkspaceAPIClient::sendWorkspaceImportRequest(HTTPRequest request, WorkspaceImportOperation operation) {
    auto response = co_await transfer(std::move(request));
    if (!response) {
        co_return std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::mayHaveBeenSent));
    }
    if (!isSuccess(response->statusCode)) {
        const auto retryAfter = response->header("Retry-After");
        co_return std::unexpected(Replies::decodeWorkspaceImportError(
            response->statusCode, response->body,
            retryAfter ? std::optional<std::string_view>(*retryAfter) : std::nullopt, operation));
    }
    auto result = json::decodeText<WorkspaceImportResultV1>(response->body, json::DateDecoding::lenient);
    if (!result) {
        co_return std::unexpected(
            WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::unexpectedResponseMayHaveBeenSent));
    }
    co_return std::move(*result);
}

Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> SharedWorkspaceAPIClient::createWorkspaceImport(
    EncodedWorkspaceImportRequest request, std::string accessToken) {
    auto built = buildRequest(baseURL_, "/api/v1/workspaces/imports", "POST", std::move(request.encodedBody),
                              accessToken);
    if (!built) co_return std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::definitelyNotSent));
    co_return co_await sendWorkspaceImportRequest(std::move(*built), WorkspaceImportOperation::create);
}

Task<std::expected<WorkspaceImportResultV1, WorkspaceImportAPIError>> SharedWorkspaceAPIClient::getWorkspaceImport(
    UUID clientImportID, std::string accessToken) {
    auto built = buildRequest(baseURL_, "/api/v1/workspaces/imports/" + pathID(clientImportID), "GET", noBody(),
                              accessToken);
    if (!built) co_return std::unexpected(WorkspaceImportAPIError::of(WorkspaceImportAPIError::Kind::definitelyNotSent));
    co_return co_await sendWorkspaceImportRequest(std::move(*built), WorkspaceImportOperation::get);
}

}  // namespace dovede
