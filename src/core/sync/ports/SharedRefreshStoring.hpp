#pragma once

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/sharing/SharedWorkspace.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/models/projects/WorkspaceTeardownPlan.hpp"
#include "core/sync/SessionLookup.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/identity/ProjectID.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/models/sync/SharedRefreshOutcome.hpp"

namespace dovede {

class SharedInboxStoring;
class SharedWorkspaceAPIClienting;

// What the account's shared refresh reads from and writes into the workspace store, so
// that the refresh is written (and can be tested) against this alone. Main thread only.
class SharedRefreshStoring {
public:
    virtual ~SharedRefreshStoring() = default;

    // --- Who and where the refresh runs for
    virtual std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const = 0;
    virtual SharedAccountScope accountScope() const = 0;
    virtual Task<SessionLookup> currentSessionOrThrow() = 0;
    virtual Instant clockNow() const = 0;
    // Now on the data folder's clock, which dates new catalog entries.
    virtual Instant dataFolderTime() const = 0;

    // --- What the server lists (the inbox has a port of its own)
    virtual void setSharedWorkspaces(std::vector<SharedWorkspace> listing) = 0;

    // --- Bindings, catalog and the projects that go
    virtual const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const = 0;
    virtual const WorkspaceProjectCatalog& projectCatalog() const = 0;
    // Without a repository the catalog takes no new entries.
    virtual bool hasProjectRepository() const = 0;
    // Saves both with one write of each file; nothing changes on a failure.
    virtual std::expected<void, std::string> commitSharedBindings(std::vector<SharedWorkspaceProjectBinding> bindings,
                                                                  WorkspaceProjectCatalog catalog) = 0;
    virtual std::expected<void, std::string> retireLocalOrigins(const std::vector<ProjectID>& projectIDs) = 0;
    virtual void applyTeardown(WorkspaceTeardownPlan plan) = 0;

    // --- The open project
    virtual ProjectID activeProjectID() const = 0;
    virtual bool isActiveProjectShared() const = 0;
    virtual void switchProject(ProjectID projectID) = 0;
    virtual void setLastError(std::optional<std::string> message) = 0;
    // Rebuilds the open shared project's board in full, through the store's one load at a
    // time: a load already running is joined rather than raced.
    virtual Task<SharedRefreshOutcome> loadActiveSharedProjectInFull() = 0;
};

// The store as the account's shared refresh sees it; every port lives as long as the
// store.
struct SharedRefreshPorts {
    SharedRefreshStoring& store;
    SharedInboxStoring& inbox;
};

}  // namespace dovede
