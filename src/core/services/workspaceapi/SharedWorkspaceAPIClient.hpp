#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/services/workspaceapi/AgentConnectionsClient.hpp"
#include "core/services/workspaceapi/AgentTasksClient.hpp"
#include "core/services/workspaceapi/MomentumClient.hpp"
#include "core/services/workspaceapi/SharedAttachmentsClient.hpp"
#include "core/services/workspaceapi/SharedInvitationsClient.hpp"
#include "core/services/workspaceapi/SharedTeamsClient.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspacesClient.hpp"
#include "core/services/workspaceapi/TimeAwayClient.hpp"
#include "core/services/workspaceapi/WorkspaceImportsClient.hpp"

namespace dovede {

class BackgroundExecutor;
class HTTPTransport;
class MainQueue;
class SharedWorkspaceRequests;

// The workspace server's HTTP client: one area client per port, all over one
// `SharedWorkspaceRequests`, so the base URL they build on is one. Each area client is the
// final implementation of its port's operations; this class adds only the base URL. A new
// area is one more port among the bases of `SharedWorkspaceAPIClienting` and one more area
// client here.
class SharedWorkspaceAPIClient final : public SharedWorkspaceAPIClienting,
                                       public SharedWorkspacesClient,
                                       public SharedInvitationsClient,
                                       public SharedTeamsClient,
                                       public SharedAttachmentsClient,
                                       public WorkspaceImportsClient,
                                       public TimeAwayClient,
                                       public AgentTasksClient,
                                       public MomentumClient,
                                       public AgentConnectionsClient {
public:
    SharedWorkspaceAPIClient(std::string baseURL, std::shared_ptr<HTTPTransport> transport,
                             BackgroundExecutor& executor, MainQueue& mainQueue,
                             std::int64_t maximumDownloadBytes = defaultMaximumDownloadBytes);

    std::string baseURL() const override;
    // Applies to requests built afterwards; one in flight keeps its address.
    void setBaseURL(std::string baseURL) override;

private:
    SharedWorkspaceAPIClient(std::shared_ptr<SharedWorkspaceRequests> requests, std::int64_t maximumDownloadBytes);

    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede
