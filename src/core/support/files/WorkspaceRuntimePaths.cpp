/*
 * Derives the locations of one account's data from its data folder. The constructor settles four
 * base paths, and the methods join fixed names or a project identifier onto them. Joining is
 * purely textual, so a returned path says nothing about whether the file exists. Per-project
 * lookups single out the default project first and send any other identifier through
 * projectDirectory, whose refusal comes back as the error.
 */
#include "core/support/files/WorkspaceRuntimePaths.hpp"

#include "core/support/files/ProjectPathPolicy.hpp"

namespace dovede {

namespace {

constexpr std::string_view defaultProjectID = "project.momentum";

// A refused folder is passed on with its sentence unchanged, so callers can wrap projectDirectory
// without testing its result first.
WorkspaceRuntimePaths::Location child(WorkspaceRuntimePaths::Location folder, std::string_view name) {
    if (!folder) return folder;
    return *folder / name;
}

}  // namespace

// The struct declares applicationSupportDirectory first, so it is initialised first; the defaults
// must read that member, as the parameter has been moved from by then. With /data and no other
// argument, the catalog is /data/projects.json.
WorkspaceRuntimePaths::WorkspaceRuntimePaths(std::filesystem::path folder,
                                             std::optional<std::filesystem::path> eventLog,
                                             std::optional<std::filesystem::path> catalog,
                                             std::optional<std::filesystem::path> projects)
    : applicationSupportDirectory(std::move(folder)),
      eventLogURL(eventLog.value_or(applicationSupportDirectory / "workspace-events.json")),
      projectCatalogURL(catalog.value_or(applicationSupportDirectory / "projects.json")),
      projectsDirectory(projects.value_or(applicationSupportDirectory / "projects")) {}

WorkspaceRuntimePaths::Location WorkspaceRuntimePaths::projectDirectory(const ProjectID& projectID) const {
    // Must precede the join: an absolute right-hand operand would replace projectsDirectory
    // altogether, and ".." would climb out of it.
    if (auto checked = ProjectPathPolicy::check(projectID); !checked) return std::unexpected(checked.error());
    return projectsDirectory / projectID.rawValue.view();
}

WorkspaceRuntimePaths::Location WorkspaceRuntimePaths::eventLogURLFor(const ProjectID& projectID) const {
    if (projectID.rawValue == defaultProjectID) return eventLogURL;
    return child(projectDirectory(projectID), "workspace-events.json");
}

WorkspaceRuntimePaths::Location WorkspaceRuntimePaths::attachmentsDirectory(const ProjectID& projectID) const {
    // Based on the data folder rather than on eventLogURL, so a log placed elsewhere does not take
    // the attachments with it.
    if (projectID.rawValue == defaultProjectID) return applicationSupportDirectory / "attachments";
    return child(projectDirectory(projectID), "attachments");
}

WorkspaceRuntimePaths::Location WorkspaceRuntimePaths::sharedEventCacheURL(const ProjectID& projectID) const {
    if (projectID.rawValue == defaultProjectID) return applicationSupportDirectory / "shared-events-cache.json";
    return child(projectDirectory(projectID), "shared-events-cache.json");
}

std::filesystem::path WorkspaceRuntimePaths::sharedWorkspaceCacheURL() const {
    return applicationSupportDirectory / "shared-workspaces.json";
}

std::filesystem::path WorkspaceRuntimePaths::keptSharedEditsURL() const {
    return applicationSupportDirectory / "kept-shared-edits.json";
}

std::filesystem::path WorkspaceRuntimePaths::keptInspectorDraftsURL() const {
    return applicationSupportDirectory / "kept-inspector-drafts.json";
}

std::filesystem::path WorkspaceRuntimePaths::pendingWorkspaceImportURL() const {
    return applicationSupportDirectory / "pending-workspace-import.json";
}

}  // namespace dovede
