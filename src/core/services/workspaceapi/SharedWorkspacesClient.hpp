/*
 * Declares the HTTP implementation of the workspaces interface, one override for each server
 * operation. Calls return a `Result` to be awaited, and each takes the access token by value,
 * because the client stores no credentials. Its only state is the shared requests object, which
 * holds the server address, so changing the address there also changes where later calls of this
 * client go.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/services/workspaceapi/SharedWorkspacesClienting.hpp"

namespace dovede {

class SharedWorkspaceRequests;

// The workspace server's workspaces, projects and event logs over HTTP, through the
// requests it shares with the other areas.
class SharedWorkspacesClient : public virtual SharedWorkspacesClienting {
public:
    // `requests` must not be null: the operations use it without a check.
    explicit SharedWorkspacesClient(std::shared_ptr<SharedWorkspaceRequests> requests);

    // The board-mode listing and the personal append, which ask the operations below.
    using SharedWorkspacesClienting::appendCommand;
    using SharedWorkspacesClienting::listEvents;

    Result<std::vector<SharedWorkspace>> listWorkspaces(std::string accessToken) override;
    Result<SharedWorkspace> createWorkspace(WorkspaceCreateRequest request, std::string accessToken) override;
    Result<SharedWorkspace> shareLocalProject(ShareLocalProjectRequest request, std::string accessToken) override;
    // Declaring this overload would hide the interface's other `listEvents` from callers of this
    // class; the using-declaration above keeps it visible. The same holds for `appendCommand`.
    Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                std::int64_t afterSequence,
                                                                std::string accessToken) override;
    Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID projectID, std::int64_t baseSequence,
                                                      WorkspaceCommand command, std::optional<DecisionBasis> basis,
                                                      ProjectBoardMode boardMode, std::string accessToken) override;
    Result<void> deleteWorkspace(UUID workspaceID, std::string accessToken) override;
    Result<SharedWorkspace> restoreWorkspace(UUID workspaceID, std::string accessToken) override;
    Result<void> leaveWorkspace(UUID workspaceID, std::string accessToken) override;
    Result<void> transferOwnership(UUID workspaceID, UUID newOwnerUserID, bool leave,
                                   std::string accessToken) override;

private:
    std::shared_ptr<SharedWorkspaceRequests> requests_;
};

}  // namespace dovede
