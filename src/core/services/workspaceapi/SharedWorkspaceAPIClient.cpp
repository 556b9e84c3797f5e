/*
 * Builds one request sender and gives it to every area client, then reads and changes the base URL
 * through that same object.
 */
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"

#include "core/services/workspaceapi/SharedWorkspaceRequests.hpp"

namespace dovede {

// Delegates so that the sender exists before any base is built and all of them can receive the
// same one.
SharedWorkspaceAPIClient::SharedWorkspaceAPIClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                                                   BackgroundExecutor& executor, MainQueue& mainQueue,
                                                   std::int64_t maximumDownloadBytes)
    : SharedWorkspaceAPIClient(
          std::make_shared<SharedWorkspaceRequests>(std::move(baseURL), std::move(transport), executor, mainQueue),
          maximumDownloadBytes) {}

// Bases are initialised before members, so each takes a copy of the pointer and only the last use,
// the member, moves from it. Moving earlier would leave the later ones with null.
SharedWorkspaceAPIClient::SharedWorkspaceAPIClient(std::shared_ptr<SharedWorkspaceRequests> requests,
                                                   std::int64_t maximumDownloadBytes)
    : SharedWorkspacesClient(requests),
      SharedInvitationsClient(requests),
      SharedTeamsClient(requests),
      SharedAttachmentsClient(requests, maximumDownloadBytes),
      WorkspaceImportsClient(requests),
      TimeAwayClient(requests),
      AgentTasksClient(requests),
      MomentumClient(requests),
      AgentConnectionsClient(requests),
      requests_(std::move(requests)) {}

std::string SharedWorkspaceAPIClient::baseURL() const { return requests_->baseURL(); }

void SharedWorkspaceAPIClient::setBaseURL(std::string baseURL) { requests_->setBaseURL(std::move(baseURL)); }

}  // namespace dovede
