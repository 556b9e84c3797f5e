// The bookkeeping of shared project bindings: the local id of a server project, binding a
// server workspace together with its catalog entry, and publishing bindings and catalog so
// that memory, "projects.json" and "shared-workspaces.json" agree after every change.
#include "core/projections/SharedProjectBindingPolicy.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

// Catalog entries for shared projects are dated by the data folder's clock, whereas
// `retireLocalOrigins` stamps with `clock_`.
Instant WorkspaceStore::dataFolderTime() const { return dataClockSource()->now(); }

ProjectID WorkspaceStore::sharedLocalProjectID(const SharedWorkspaceProject& project) const {
    return SharedProjectBindingPolicy::localProjectID(project, sharedProjectBindings_, projectCatalog_);
}

std::vector<SharedWorkspace> WorkspaceStore::replacing(const SharedWorkspace& workspace,
                                                       std::vector<SharedWorkspace> workspaces) {
    return SharedProjectBindingPolicy::replacing(workspace, std::move(workspaces));
}

std::expected<void, std::string> WorkspaceStore::upsertSharedWorkspace(const SharedWorkspace& workspace,
                                                                       ProjectID localProjectID, bool makeActive) {
    // A workspace without projects is refused before anything changes, which is also what allows
    // the call to `front()` below.
    if (workspace.projects.empty()) return std::unexpected(sharedMessage(SharedWorkspaceAPIError::invalidResponse()));
    // Bindings and catalog are prepared as copies here; the store itself changes only in
    // `commitSharedBindings`.
    auto bindings = SharedProjectBindingPolicy::upserting(sharedProjectBindings_, workspace, localProjectID);
    WorkspaceProjectCatalog catalog = projectCatalog_;
    if (projectRepository_) {
        catalog = SharedProjectBindingPolicy::ensuringProject(std::move(catalog), localProjectID,
                                                              workspace.projects.front(), makeActive, dataFolderTime());
    }
    return commitSharedBindings(std::move(bindings), std::move(catalog));
}

std::expected<void, std::string> WorkspaceStore::ensureProjectExists(ProjectID localProjectID,
                                                                     const SharedWorkspaceProject& project,
                                                                     bool makeActive) {
    if (!projectRepository_) return {};
    WorkspaceProjectCatalog catalog = SharedProjectBindingPolicy::ensuringProject(projectCatalog_, localProjectID,
                                                                                  project, makeActive, dataFolderTime());
    // The file is written before memory, so a failed save returns with the catalog in memory
    // unchanged.
    if (auto saved = projectRepository_->save(catalog); !saved) {
        return std::unexpected(saved.error().errorDescription());
    }
    applyProjectCatalog(std::move(catalog));
    return {};
}

std::expected<void, std::string> WorkspaceStore::commitSharedBindings(
    std::vector<SharedWorkspaceProjectBinding> bindings, WorkspaceProjectCatalog catalog) {
    Transaction transaction(*this);
    // Both old values are copied before anything is applied, since they are what a failed cache
    // save puts back.
    const WorkspaceProjectCatalog previousCatalog = projectCatalog_;
    std::vector<SharedWorkspaceProjectBinding> previousBindings = sharedProjectBindings_;
    // An unchanged catalog is neither written nor rolled back, and without a repository the
    // catalog passed in is ignored.
    const bool catalogChanges = projectRepository_ && catalog != projectCatalog_;
    if (catalogChanges) {
        if (auto saved = projectRepository_->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
        applyProjectCatalog(std::move(catalog));
    }
    // The bindings must be in the store before the save, because `saveSharedCache` is given none
    // and can only write what the store holds. Hence they are set first and taken back on failure,
    // the reverse of the catalog's order above.
    setSharedProjectBindings(std::move(bindings));
    if (auto saved = saveSharedCache(); !saved) {
        setSharedProjectBindings(std::move(previousBindings));
        if (catalogChanges) {
            // Best effort: the file is put back too, so that it names no project the
            // bindings lost; a failure here leaves the newer catalog on disk only.
            (void)projectRepository_->save(previousCatalog);
            applyProjectCatalog(previousCatalog);
        }
        return std::unexpected(saved.error());
    }
    return {};
}

std::expected<void, std::string> WorkspaceStore::retireLocalOrigins(const std::vector<ProjectID>& projectIDs) {
    if (projectIDs.empty()) return {};
    WorkspaceProjectCatalog catalog = projectCatalog_;
    // Read once, so that all projects retired by one call carry the same time.
    const Instant now = clock_();
    for (auto& project : catalog.projects) {
        // The entry stays in the catalog and is only marked as deleted. Ids the catalog does not
        // know are passed over, and a project already marked gets the new time.
        if (std::find(projectIDs.begin(), projectIDs.end(), project.id) != projectIDs.end()) project.deletedAt = now;
    }
    // Without a repository the change is made in memory only. With one, a failed save returns
    // before `applyProjectCatalog`, so no project is retired in memory alone.
    if (projectRepository_) {
        if (auto saved = projectRepository_->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
    }
    applyProjectCatalog(std::move(catalog));
    return {};
}

}  // namespace dovede
