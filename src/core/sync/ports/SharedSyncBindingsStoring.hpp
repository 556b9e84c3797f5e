#pragma once

#include <expected>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The bindings of local projects to server projects, as the shared sync client moves
// their cursors, and the projects whose workspace the server deleted. Main thread only.
class SharedSyncBindingsStoring {
public:
    virtual ~SharedSyncBindingsStoring() = default;

    virtual const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const = 0;
    virtual void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> bindings) = 0;
    virtual std::expected<void, std::string> saveSharedCache() = 0;
    virtual bool canDecideWorkspaceDeletion() const = 0;
    virtual void handleWorkspaceDeleted(ProjectID projectID) = 0;
};

}  // namespace dovede
