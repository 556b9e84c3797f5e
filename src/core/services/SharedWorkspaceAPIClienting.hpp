#pragma once

#include <expected>
#include <string>

#include "core/models/SharedWorkspace.hpp"
#include "core/models/SharedWorkspaceAPIError.hpp"
#include "core/support/Task.hpp"
#include "core/support/Uuid.hpp"

namespace dovede {

// The store's view of the workspace server. Every operation runs on the main thread, takes
// the signed-in user's access token last, and fails with a `SharedWorkspaceAPIError`.
// Implementations hold no cache: a new base URL applies to requests built afterwards.
class SharedWorkspaceAPIClienting {
public:
    virtual ~SharedWorkspaceAPIClienting() = default;

    virtual std::string baseURL() const = 0;
    virtual void setBaseURL(std::string baseURL) = 0;

    // Deletes a workspace; it stays restorable on the server for the retention window.
    virtual Task<std::expected<void, SharedWorkspaceAPIError>> deleteWorkspace(UUID workspaceID,
                                                                               std::string accessToken) = 0;
    // Brings a deleted workspace back and returns it as the server now lists it.
    virtual Task<std::expected<SharedWorkspace, SharedWorkspaceAPIError>> restoreWorkspace(
        UUID workspaceID, std::string accessToken) = 0;
    // Ends the signed-in user's own membership of a workspace.
    virtual Task<std::expected<void, SharedWorkspaceAPIError>> leaveWorkspace(UUID workspaceID,
                                                                              std::string accessToken) = 0;
    // Hands the workspace to another member; with `leave`, the current owner also leaves.
    virtual Task<std::expected<void, SharedWorkspaceAPIError>> transferOwnership(UUID workspaceID,
                                                                                 UUID newOwnerUserID, bool leave,
                                                                                 std::string accessToken) = 0;
};

}  // namespace dovede
