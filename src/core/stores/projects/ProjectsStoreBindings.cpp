// The bookkeeping of shared project bindings: the local id of a server project, binding a
// server workspace together with its catalog entry, and publishing bindings and catalog so
// that memory, "projects.json" and "shared-workspaces.json" agree after every change.

#include <algorithm>

#include "core/models/SharedWorkspaceAPIError.hpp"
#include "core/projections/SharedProjectBindingPolicy.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"

namespace dovede {

Instant ProjectsStore::dataFolderTime() const { return kernel_.dataClockSource()->now(); }

ProjectID ProjectsStore::sharedLocalProjectID(const SharedWorkspaceProject& project) const {
    return SharedProjectBindingPolicy::localProjectID(project, kernel_.sharedProjectBindings_, kernel_.projectCatalog_);
}

std::expected<void, std::string> ProjectsStore::upsertSharedWorkspace(const SharedWorkspace& workspace,
                                                                       ProjectID localProjectID, bool makeActive) {
    if (workspace.projects.empty()) return std::unexpected(sharedMessage(SharedWorkspaceAPIError::invalidResponse()));
    auto bindings = SharedProjectBindingPolicy::upserting(kernel_.sharedProjectBindings_, workspace, localProjectID);
    WorkspaceProjectCatalog catalog = kernel_.projectCatalog_;
    if (kernel_.projectRepository_) {
        catalog = SharedProjectBindingPolicy::ensuringProject(std::move(catalog), localProjectID,
                                                              workspace.projects.front(), makeActive, dataFolderTime());
    }
    return commitSharedBindings(std::move(bindings), std::move(catalog));
}

std::expected<void, std::string> ProjectsStore::ensureProjectExists(ProjectID localProjectID,
                                                                     const SharedWorkspaceProject& project,
                                                                     bool makeActive) {
    if (!kernel_.projectRepository_) return {};
    WorkspaceProjectCatalog catalog = SharedProjectBindingPolicy::ensuringProject(kernel_.projectCatalog_, localProjectID,
                                                                                  project, makeActive, dataFolderTime());
    if (auto saved = kernel_.projectRepository_->save(catalog); !saved) {
        return std::unexpected(saved.error().errorDescription());
    }
    applyProjectCatalog(std::move(catalog));
    return {};
}

std::expected<void, std::string> ProjectsStore::commitSharedBindings(
    std::vector<SharedWorkspaceProjectBinding> bindings, WorkspaceProjectCatalog catalog) {
    WorkspaceStore::Transaction transaction(kernel_);
    const WorkspaceProjectCatalog previousCatalog = kernel_.projectCatalog_;
    std::vector<SharedWorkspaceProjectBinding> previousBindings = kernel_.sharedProjectBindings_;
    const bool catalogChanges = kernel_.projectRepository_ && catalog != kernel_.projectCatalog_;
    if (catalogChanges) {
        if (auto saved = kernel_.projectRepository_->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
        applyProjectCatalog(std::move(catalog));
    }
    kernel_.setSharedProjectBindings(std::move(bindings));
    if (auto saved = saveSharedCache(); !saved) {
        kernel_.setSharedProjectBindings(std::move(previousBindings));
        if (catalogChanges) {
            // Best effort: the file is put back too, so that it names no project the
            // bindings lost; a failure here leaves the newer catalog on disk only.
            (void)kernel_.projectRepository_->save(previousCatalog);
            applyProjectCatalog(previousCatalog);
        }
        return std::unexpected(saved.error());
    }
    return {};
}

std::expected<void, std::string> ProjectsStore::retireLocalOrigins(const std::vector<ProjectID>& projectIDs) {
    if (projectIDs.empty()) return {};
    WorkspaceProjectCatalog catalog = kernel_.projectCatalog_;
    const Instant now = kernel_.clock_();
    for (auto& project : catalog.projects) {
        if (std::find(projectIDs.begin(), projectIDs.end(), project.id) != projectIDs.end()) project.deletedAt = now;
    }
    if (kernel_.projectRepository_) {
        if (auto saved = kernel_.projectRepository_->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
    }
    applyProjectCatalog(std::move(catalog));
    return {};
}

}  // namespace dovede
