#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/projects/ProjectBoardMode.hpp"
#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelope.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/models/sync/DecisionBasis.hpp"
#include "core/services/workspaceapi/records/ShareLocalProjectRequest.hpp"
#include "core/services/workspaceapi/records/SharedCommandAppendResponse.hpp"
#include "core/services/workspaceapi/records/WorkspaceCreateRequest.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIResult.hpp"
#include "core/support/identity/Uuid.hpp"

namespace dovede {

// The workspace server's workspaces, their projects and the projects' event logs: listing,
// creating and sharing workspaces, reading and appending events, and a workspace's
// lifecycle (delete, restore, leave, hand over).
//
// Main thread only; the access token comes last; every failure is a
// `SharedWorkspaceAPIError`.
class SharedWorkspacesClienting {
public:
    template <typename T>
    using Result = SharedWorkspaceAPIResult<T>;

    virtual ~SharedWorkspacesClienting() = default;

    virtual Result<std::vector<SharedWorkspace>> listWorkspaces(std::string accessToken) = 0;
    virtual Result<SharedWorkspace> createWorkspace(WorkspaceCreateRequest request, std::string accessToken) = 0;
    virtual Result<SharedWorkspace> shareLocalProject(ShareLocalProjectRequest request, std::string accessToken) = 0;

    // Every envelope after `afterSequence`, in the server's order.
    virtual Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                        std::int64_t afterSequence,
                                                                        std::string accessToken) = 0;
    // The board mode does not change what is asked: this is the listing above. Not
    // virtual, so no implementation can answer the two forms differently.
    Result<std::vector<SharedWorkspaceEventEnvelope>> listEvents(UUID workspaceID, UUID projectID,
                                                                std::int64_t afterSequence, ProjectBoardMode,
                                                                std::string accessToken) {
        return listEvents(workspaceID, projectID, afterSequence, std::move(accessToken));
    }

    // Appends under the board mode's producer contract, which travels in the request. A
    // decision names what it was made on (`basis`): the server refuses it, as overtaken,
    // when its project no longer shows that.
    virtual Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID projectID,
                                                              std::int64_t baseSequence, WorkspaceCommand command,
                                                              std::optional<DecisionBasis> basis,
                                                              ProjectBoardMode boardMode, std::string accessToken) = 0;
    // An append that decides nothing.
    Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID projectID, std::int64_t baseSequence,
                                                      WorkspaceCommand command, ProjectBoardMode boardMode,
                                                      std::string accessToken) {
        return appendCommand(workspaceID, projectID, baseSequence, std::move(command), std::nullopt, boardMode,
                             std::move(accessToken));
    }
    // Appends under the personal producer contract: the append above with the personal
    // mode, so every implementation sees the mode of every append.
    Result<SharedCommandAppendResponse> appendCommand(UUID workspaceID, UUID projectID, std::int64_t baseSequence,
                                                      WorkspaceCommand command, std::string accessToken) {
        return appendCommand(workspaceID, projectID, baseSequence, std::move(command), std::nullopt,
                             ProjectBoardMode::personal, std::move(accessToken));
    }

    // Deletes a workspace; it stays restorable on the server for the retention window.
    virtual Result<void> deleteWorkspace(UUID workspaceID, std::string accessToken) = 0;
    // Brings a deleted workspace back and returns it as the server now lists it.
    virtual Result<SharedWorkspace> restoreWorkspace(UUID workspaceID, std::string accessToken) = 0;
    // Ends the signed-in user's own membership of a workspace.
    virtual Result<void> leaveWorkspace(UUID workspaceID, std::string accessToken) = 0;
    // Hands the workspace to another member; with `leave`, the current owner also leaves.
    virtual Result<void> transferOwnership(UUID workspaceID, UUID newOwnerUserID, bool leave,
                                           std::string accessToken) = 0;
};

}  // namespace dovede
