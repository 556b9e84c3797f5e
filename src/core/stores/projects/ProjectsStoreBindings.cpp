// The bookkeeping of shared project bindings: the local id of a server project, binding a
// server workspace together with its catalog entry, and publishing bindings and catalog so
// that memory, "projects.json" and "shared-workspaces.json" agree after every change.

#include <algorithm>

#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/account/AccountStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"

namespace dovede {

Instant ProjectsStore::dataFolderTime() const { return kernel_.account().dataClockSource()->now(); }

ProjectID ProjectsStore::sharedLocalProjectID(const SharedWorkspaceProject& project) const {
    return SharedProjectBindingPolicy::localProjectID(project, kernel_.sharedProjectBindings(), kernel_.account().projectCatalog());
}

std::optional<ProjectID> ProjectsStore::localProjectID(const UUID& workspaceID) const {
    const std::uint64_t revision = kernel_.stateRevision();
    if (!localProjects_ || localProjects_->revision != revision) {
        localProjects_ = LocalProjectsIndex{revision, LocalProjectsByWorkspace(kernel_.sharedProjectBindings())};
    }
    return localProjects_->byWorkspace.find(workspaceID);
}

std::expected<void, std::string> ProjectsStore::upsertSharedWorkspace(const SharedWorkspace& workspace,
                                                                       ProjectID localProjectID, bool makeActive) {
    if (workspace.projects.empty()) return std::unexpected(sharedMessage(SharedWorkspaceAPIError::invalidResponse()));
    auto bindings = SharedProjectBindingPolicy::upserting(kernel_.sharedProjectBindings(), workspace, localProjectID);
    WorkspaceProjectCatalog catalog = kernel_.account().projectCatalog();
    if (kernel_.account().projectRepository()) {
        catalog = SharedProjectBindingPolicy::ensuringProject(std::move(catalog), localProjectID,
                                                              workspace.projects.front(), makeActive, dataFolderTime());
    }
    return commitSharedBindings(std::move(bindings), std::move(catalog));
}

std::expected<void, std::string> ProjectsStore::ensureProjectExists(ProjectID localProjectID,
                                                                     const SharedWorkspaceProject& project,
                                                                     bool makeActive) {
    if (!kernel_.account().projectRepository()) return {};
    WorkspaceProjectCatalog catalog = SharedProjectBindingPolicy::ensuringProject(kernel_.account().projectCatalog(), localProjectID,
                                                                                  project, makeActive, dataFolderTime());
    if (auto saved = kernel_.account().projectRepository()->save(catalog); !saved) {
        return std::unexpected(saved.error().errorDescription());
    }
    kernel_.account().applyProjectCatalog(std::move(catalog));
    return {};
}

std::expected<void, std::string> ProjectsStore::commitSharedBindings(
    std::vector<SharedWorkspaceProjectBinding> bindings, WorkspaceProjectCatalog catalog) {
    WorkspaceStore::Transaction transaction(kernel_);
    const WorkspaceProjectCatalog previousCatalog = kernel_.account().projectCatalog();
    std::vector<SharedWorkspaceProjectBinding> previousBindings = kernel_.sharedProjectBindings();
    const bool catalogChanges = kernel_.account().projectRepository() && catalog != kernel_.account().projectCatalog();
    if (catalogChanges) {
        if (auto saved = kernel_.account().projectRepository()->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
        kernel_.account().applyProjectCatalog(std::move(catalog));
    }
    kernel_.setSharedProjectBindings(std::move(bindings));
    if (auto saved = kernel_.account().saveSharedCache(); !saved) {
        kernel_.setSharedProjectBindings(std::move(previousBindings));
        if (catalogChanges) {
            // Best effort: the file is put back too, so that it names no project the
            // bindings lost; a failure here leaves the newer catalog on disk only.
            (void)kernel_.account().projectRepository()->save(previousCatalog);
            kernel_.account().applyProjectCatalog(previousCatalog);
        }
        return std::unexpected(saved.error());
    }
    return {};
}

std::expected<void, std::string> ProjectsStore::retireLocalOrigins(const std::vector<ProjectID>& projectIDs) {
    if (projectIDs.empty()) return {};
    WorkspaceProjectCatalog catalog = kernel_.account().projectCatalog();
    const Instant now = kernel_.account().clockNow();
    for (auto& project : catalog.projects) {
        if (std::find(projectIDs.begin(), projectIDs.end(), project.id) != projectIDs.end()) project.deletedAt = now;
    }
    if (kernel_.account().projectRepository()) {
        if (auto saved = kernel_.account().projectRepository()->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
    }
    kernel_.account().applyProjectCatalog(std::move(catalog));
    return {};
}

}  // namespace dovede
