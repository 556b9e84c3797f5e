#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "core/models/introduction/IntroductionGraduationPlan.hpp"
#include "core/models/workspace/WorkspaceIDGenerating.hpp"
#include "core/models/projects/WorkspaceProjectCatalog.hpp"
#include "core/storage/projects/DeletedProjectPurge.hpp"
#include "core/storage/projects/WorkspaceProjectCatalogStoring.hpp"
#include "core/storage/projects/WorkspaceProjectRepositoryError.hpp"
#include "core/support/files/DataFolderLock.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"

namespace dovede {

// The rules of an account's project catalog and where each project's event log lies. It
// keeps no catalog of its own: changing operations take the store's catalog and return
// the new one, saved before they return (unless said otherwise). Synchronous; used on the
// main thread.
class WorkspaceProjectRepository {
public:
    template <typename T>
    using Result = std::expected<T, WorkspaceProjectPersistenceError>;

    // Whether the legacy event log at the path holds at least one event; an absent file
    // holds none. Fails with the log's own sentence.
    using LegacyEventLogProbe = std::function<std::expected<bool, std::string>(const std::filesystem::path&)>;
    // Removes a folder with everything in it (the purge's file manager).
    using FolderRemover = std::function<std::expected<void, PlatformFileError>(const std::filesystem::path&)>;

    // Without a catalog store, the catalog file at the paths' `projectCatalogURL` is used;
    // without a probe, the legacy log is read as a JSON event log.
    WorkspaceProjectRepository(WorkspaceRuntimePaths paths, std::shared_ptr<const WorkspaceProjectCatalogStoring> catalogStore,
                               std::shared_ptr<const WorkspaceClock> clock,
                               std::shared_ptr<WorkspaceIDGenerating> idGenerator,
                               LegacyEventLogProbe legacyEventLogHasEvents = {});

    // Reads the event log file at the path; an absent file has no events.
    static std::expected<bool, std::string> jsonEventLogHasEvents(const std::filesystem::path& url);

    const WorkspaceRuntimePaths& paths() const { return paths_; }

    // The catalog to work with: the stored one normalised (saved only when a fallback
    // project had to be minted), or on a new or pre-catalog folder a first catalog, saved.
    // This opens the data folder for writing: the first call takes the folder's lock (see
    // DataFolderLock), held as long as the repository lives, and fails with its sentence
    // while another window or program writes the folder; it then removes the temporary
    // files that killed or failed writes left in the data folder and its project folders.
    std::expected<WorkspaceProjectCatalog, WorkspaceProjectRepositoryError> loadCatalog() const;
    Result<void> save(const WorkspaceProjectCatalog& catalog) const;

    // "project.momentum" keeps its log at the data folder's root; any other project's log
    // lies in its own folder. An identifier that cannot name a folder is refused.
    Result<std::filesystem::path> eventLogURL(const ProjectID& projectID) const;

    Result<WorkspaceProjectCatalog> createProject(std::string_view name, bool includeDemo,
                                                  const std::optional<ProjectID>& id, bool makeActive,
                                                  const WorkspaceProjectCatalog& catalog) const;
    Result<WorkspaceProjectCatalog> renameProject(const ProjectID& projectID, std::string_view newName,
                                                  const WorkspaceProjectCatalog& catalog) const;
    Result<WorkspaceProjectCatalog> markOpened(const ProjectID& projectID, const WorkspaceProjectCatalog& catalog) const;
    Result<WorkspaceProjectCatalog> setContextItem(const WorkItemID& itemID, bool tracked, const ProjectID& projectID,
                                                   const WorkspaceProjectCatalog& catalog) const;
    // Takes the deleted projects whose restore window ended out of the catalog (except the
    // active one, "project.momentum" and the protected ones), saves it, then removes their
    // folders; a folder that cannot be removed is only listed.
    Result<DeletedProjectPurge> purgeExpiredDeletedProjects(const WorkspaceProjectCatalog& catalog,
                                                            const std::unordered_set<ProjectID>& protectedIDs,
                                                            Instant now, const FolderRemover& removeFolder) const;
    std::expected<IntroductionGraduationPlan, WorkspaceProjectRepositoryError> graduateIntroductionProject(
        const ProjectID& demoProjectID, std::string_view newName, const WorkspaceProjectCatalog& catalog) const;
    std::expected<IntroductionGraduationPlan, WorkspaceProjectRepositoryError> graduateIntroductionProject(
        const ProjectID& demoProjectID, std::string_view newName, const ProjectID& newProjectID,
        const WorkspaceProjectCatalog& catalog) const;

    // The platform's removal of a folder and everything in it (a link is removed, never
    // followed).
    static std::expected<void, PlatformFileError> removeFolderRecursively(const std::filesystem::path& folder);

private:
    struct Normalized {
        WorkspaceProjectCatalog catalog;
        bool mintedFallback = false;
    };
    Normalized normalized(WorkspaceProjectCatalog catalog, const ProjectID& openedProjectID) const;
    ProjectID uniqueProjectID(const WorkspaceProjectCatalog& catalog) const;
    // Takes the data folder's lock (once) and clears stale temporary files.
    std::expected<void, PlatformFileError> openDataFolder() const;
    // Creates the folder that will hold the project's event log.
    std::expected<void, WorkspaceProjectRepositoryError> prepareLocalStorage(const ProjectID& projectID) const;

    WorkspaceRuntimePaths paths_;
    std::shared_ptr<const WorkspaceProjectCatalogStoring> catalogStore_;
    std::shared_ptr<const WorkspaceClock> clock_;
    std::shared_ptr<WorkspaceIDGenerating> idGenerator_;
    LegacyEventLogProbe legacyEventLogHasEvents_;
    // Shared by copies of the repository; taken by the first `loadCatalog`.
    mutable std::shared_ptr<const DataFolderLock> dataFolderLock_;
};

}  // namespace dovede
