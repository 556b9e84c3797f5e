// The bookkeeping of shared project bindings: the local id of a server project, binding a
// server workspace together with its catalog entry, and publishing bindings and catalog so
// that memory, "projects.json" and "shared-workspaces.json" agree after every change.

#include <algorithm>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/stores/projects/ProjectsStore.hpp"

namespace dovede {

// Gives the time stamped on catalog entries made for shared projects. It comes from the data
// folder's own source, while retireLocalOrigins takes deletion times from clock_.
Instant ProjectsStore::dataFolderTime() const { return folder_.dataClockSource()->now(); }

// The policy sees both the bindings and the catalog, because the id depends on what this account
// already holds. Nothing is stored here; a caller makes the id lasting by passing it to
// upsertSharedWorkspace.
ProjectID ProjectsStore::sharedLocalProjectID(const SharedWorkspaceProject& project) const {
    return SharedProjectBindingPolicy::localProjectID(project, port_.sharedProjectBindings(), folder_.projectCatalog());
}

std::optional<ProjectID> ProjectsStore::localProjectID(const UUID& workspaceID) const {
    const std::uint64_t revision = port_.stateRevision();
    // The index is rebuilt on the first lookup after the state revision moves: built at revision
    // 7, it answers further lookups at 7 and is replaced at 8. A change of bindings that left the
    // revision as it was would therefore go unseen here.
    if (!localProjects_ || localProjects_->revision != revision) {
        localProjects_ = LocalProjectsIndex{revision, LocalProjectsByWorkspace(port_.sharedProjectBindings())};
    }
    return localProjects_->byWorkspace.find(workspaceID);
}

std::expected<void, std::string> ProjectsStore::upsertSharedWorkspace(const SharedWorkspace& workspace,
                                                                       ProjectID localProjectID, bool makeActive) {
    // Refused before anything is touched, since front() below needs at least one project.
    if (workspace.projects.empty()) return std::unexpected(sharedMessage(SharedWorkspaceAPIError::invalidResponse()));
    auto bindings = SharedProjectBindingPolicy::upserting(port_.sharedProjectBindings(), workspace, localProjectID);
    WorkspaceProjectCatalog catalog = folder_.projectCatalog();
    // Without a repository the catalog stays an unchanged copy, and the commit publishes the
    // bindings alone.
    if (folder_.projectRepository()) {
        // The workspace's first project supplies the catalog entry, whatever number it lists.
        catalog = SharedProjectBindingPolicy::ensuringProject(std::move(catalog), localProjectID,
                                                              workspace.projects.front(), makeActive, dataFolderTime());
    }
    return commitSharedBindings(std::move(bindings), std::move(catalog));
}

std::expected<void, std::string> ProjectsStore::ensureProjectExists(ProjectID localProjectID,
                                                                     const SharedWorkspaceProject& project,
                                                                     bool makeActive) {
    // With no repository there is no catalog file to agree with, so this counts as success and
    // memory stays as it is.
    if (!folder_.projectRepository()) return {};
    WorkspaceProjectCatalog catalog = SharedProjectBindingPolicy::ensuringProject(folder_.projectCatalog(), localProjectID,
                                                                                  project, makeActive, dataFolderTime());
    if (auto saved = folder_.projectRepository()->save(catalog); !saved) {
        return std::unexpected(saved.error().errorDescription());
    }
    // Memory follows the file: a failed save has returned above with the old catalog still in
    // both.
    folder_.applyProjectCatalog(std::move(catalog));
    return {};
}

std::expected<void, std::string> ProjectsStore::commitSharedBindings(
    std::vector<SharedWorkspaceProjectBinding> bindings, WorkspaceProjectCatalog catalog) {
    // Held until return on success and failure alike, so the catalog and binding changes made
    // below, and their undoing, fall within one transaction.
    WorkspaceKernelPort::Transaction transaction(port_);
    // Both previous values are copied before the first change, because the rollback below needs
    // them after memory has been overwritten.
    const WorkspaceProjectCatalog previousCatalog = folder_.projectCatalog();
    std::vector<SharedWorkspaceProjectBinding> previousBindings = port_.sharedProjectBindings();
    // An equal catalog is neither saved nor applied, and the rollback then has no catalog to put
    // back. This must be worked out before the catalog is moved from.
    const bool catalogChanges = folder_.projectRepository() && catalog != folder_.projectCatalog();
    if (catalogChanges) {
        if (auto saved = folder_.projectRepository()->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
        folder_.applyProjectCatalog(std::move(catalog));
    }
    port_.setSharedProjectBindings(std::move(bindings));
    // The cache is saved after the bindings are set in memory, as the call takes no bindings and
    // has to find the new ones there. Its failure undoes the bindings first, then the catalog if
    // that was changed.
    if (auto saved = folder_.saveSharedCache(); !saved) {
        port_.setSharedProjectBindings(std::move(previousBindings));
        if (catalogChanges) {
            // Best effort: the file is put back too, so that it names no project the
            // bindings lost; a failure here leaves the newer catalog on disk only.
            (void)folder_.projectRepository()->save(previousCatalog);
            folder_.applyProjectCatalog(previousCatalog);
        }
        return std::unexpected(saved.error());
    }
    return {};
}

std::expected<void, std::string> ProjectsStore::retireLocalOrigins(const std::vector<ProjectID>& projectIDs) {
    if (projectIDs.empty()) return {};
    WorkspaceProjectCatalog catalog = folder_.projectCatalog();
    // One instant is read for the whole batch, so projects retired together share the same
    // deletion time.
    const Instant now = clock_.now();
    for (auto& project : catalog.projects) {
        // Ids that the catalog does not hold are passed over without an error.
        if (std::find(projectIDs.begin(), projectIDs.end(), project.id) != projectIDs.end()) project.deletedAt = now;
    }
    if (folder_.projectRepository()) {
        if (auto saved = folder_.projectRepository()->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
    }
    // Reached without a repository too, in which case the deletion marks live in memory alone.
    folder_.applyProjectCatalog(std::move(catalog));
    return {};
}

}  // namespace dovede
