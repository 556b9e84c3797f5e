#pragma once

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// The workspace listing and the bindings of local projects to server projects, as the
// headless sync session reconciles them. Main thread only.
class SyncSessionListingStoring {
public:
    virtual ~SyncSessionListingStoring() = default;

    virtual const std::vector<SharedWorkspace>& sharedWorkspaces() const = 0;
    virtual void setSharedWorkspaces(std::vector<SharedWorkspace> listing) = 0;
    virtual bool hasAcceptedWorkspaceListing() const = 0;
    virtual void acceptWorkspaceListing() = 0;
    virtual const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const = 0;
    virtual void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> bindings) = 0;
    virtual std::expected<void, std::string> saveSharedCache() = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const = 0;
};

}  // namespace dovede
