#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "core/support/identity/ProjectID.hpp"

namespace dovede {

// Where an account's data lies: its data folder and every file and folder in it. No store
// builds a path by itself.
//
// The per-project locations put the project identifier's raw text into the path as one
// folder name. They refuse an identifier that could leave the projects folder (see
// ProjectPathPolicy) with its sentence instead of building the path.
struct WorkspaceRuntimePaths {
    std::filesystem::path applicationSupportDirectory;
    // The event log of the default project "project.momentum".
    std::filesystem::path eventLogURL;
    std::filesystem::path projectCatalogURL;
    // One subfolder per project.
    std::filesystem::path projectsDirectory;

    // Each location not given is a child of the data folder: "workspace-events.json",
    // "projects.json" and the folder "projects".
    explicit WorkspaceRuntimePaths(std::filesystem::path applicationSupportDirectory,
                                   std::optional<std::filesystem::path> eventLogURL = std::nullopt,
                                   std::optional<std::filesystem::path> projectCatalogURL = std::nullopt,
                                   std::optional<std::filesystem::path> projectsDirectory = std::nullopt);

    using Location = std::expected<std::filesystem::path, std::string>;

    // The default project's log is `eventLogURL`; any other project's lies in its folder.
    Location eventLogURLFor(const ProjectID& projectID) const;
    Location attachmentsDirectory(const ProjectID& projectID) const;
    Location sharedEventCacheURL(const ProjectID& projectID) const;
    // The folder of a project other than the default project.
    Location projectDirectory(const ProjectID& projectID) const;

    std::filesystem::path sharedWorkspaceCacheURL() const;
    std::filesystem::path keptSharedEditsURL() const;
    std::filesystem::path keptInspectorDraftsURL() const;
    std::filesystem::path pendingWorkspaceImportURL() const;

    friend bool operator==(const WorkspaceRuntimePaths&, const WorkspaceRuntimePaths&) = default;
};

}  // namespace dovede
