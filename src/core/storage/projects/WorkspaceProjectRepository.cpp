/*
 * Loads, repairs and changes the project catalog, and ties each entry to its place on disk.
 * Loading comes first: it takes the folder lock, which the other methods neither take nor check,
 * then reads the stored catalog or makes a first one. A change is made on a copy of the catalog
 * passed in, and the copy is returned only after the store has accepted it, so on an error the
 * caller simply keeps the catalog it had. Every path to a project's log passes through one check
 * of the identifier and of links before a folder is made.
 */
#include "core/storage/projects/WorkspaceProjectRepository.hpp"

#include <algorithm>

#include "core/projections/introduction/IntroductionGraduationProjection.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "core/storage/eventlog/WorkspaceEventLogFile.hpp"
#include "core/support/files/DataFolderPermissions.hpp"
#include "core/support/files/PlatformAtomicReplace.hpp"
#include "core/support/files/PlatformFiles.hpp"
#include "core/support/files/ProjectPathPolicy.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

constexpr std::string_view demoProjectName = IntroductionWorkspaceFactory::repeatableDemoProjectName;
constexpr std::int64_t demoVersion = IntroductionWorkspaceFactory::currentVersion;

// This project has no folder of its own, so creation refuses its identifier and the purge skips
// its folder step.
bool isDefaultProject(const ProjectID& id) { return id.rawValue == WorkspaceProjectCatalog::defaultProjectID; }

// Finds deleted entries too, so that callers can tell a deleted project from an unknown one. The
// pointer leads into the catalog's own list and is good only until that list grows, shrinks or is
// moved.
WorkspaceProject* firstProject(WorkspaceProjectCatalog& catalog, const ProjectID& id) {
    auto it = std::find_if(catalog.projects.begin(), catalog.projects.end(), [&](const auto& p) { return p.id == id; });
    return it == catalog.projects.end() ? nullptr : &*it;
}

// Passes over deleted entries, so a caller sees a deleted project as absent. The pointer has the
// same short life as the one from firstProject.
WorkspaceProject* firstLiveProject(WorkspaceProjectCatalog& catalog, const ProjectID& id) {
    auto it = std::find_if(catalog.projects.begin(), catalog.projects.end(),
                           [&](const auto& p) { return p.id == id && !p.isDeleted(); });
    return it == catalog.projects.end() ? nullptr : &*it;
}

}  // namespace

// The fallback store reads paths_, not the moved-from parameter, so paths_ must stay declared
// before catalogStore_ in the class: members are initialised in the order of declaration.
WorkspaceProjectRepository::WorkspaceProjectRepository(WorkspaceRuntimePaths paths,
                                                       std::shared_ptr<const WorkspaceProjectCatalogStoring> catalogStore,
                                                       std::shared_ptr<const WorkspaceClock> clock,
                                                       std::shared_ptr<WorkspaceIDGenerating> idGenerator,
                                                       LegacyEventLogProbe legacyEventLogHasEvents)
    : paths_(std::move(paths)),
      catalogStore_(catalogStore ? std::move(catalogStore)
                                 : std::make_shared<JSONWorkspaceProjectCatalogStore>(paths_.projectCatalogURL)),
      clock_(std::move(clock)),
      idGenerator_(std::move(idGenerator)),
      legacyEventLogHasEvents_(legacyEventLogHasEvents ? std::move(legacyEventLogHasEvents) : jsonEventLogHasEvents) {}

// Loads the whole log just to see whether it is empty. A log that fails to load is an error and
// not "no events", because loadCatalog picks the kind of first catalog from this answer.
std::expected<bool, std::string> WorkspaceProjectRepository::jsonEventLogHasEvents(const std::filesystem::path& url) {
    auto events = JSONWorkspaceEventLog(url).loadEvents();
    if (!events) return std::unexpected(events.error().errorDescription());
    return !events->empty();
}

// Later calls return at once, so the cleanup runs only once per lock. When the lock is refused
// nothing is kept, and the next loadCatalog tries again.
std::expected<void, PlatformFileError> WorkspaceProjectRepository::openDataFolder() const {
    if (dataFolderLock_) return {};
    auto lock = DataFolderLock::acquire(paths_.applicationSupportDirectory);
    if (!lock) return std::unexpected(lock.error());
    // Stored before the cleanup starts, because the cleanup relies on no other writer being at
    // work in the folder.
    dataFolderLock_ = std::make_shared<const DataFolderLock>(std::move(*lock));
    // A folder from an older version or a looser umask becomes the account's alone.
    DataFolderPermissions::tighten(paths_.applicationSupportDirectory);

    // With the lock held no other write is under way, so a temporary file here is one that
    // a killed or failed write left. The journals stay: the next read of each log rolls its
    // append back. A link for the projects folder or a project's folder is not followed.
    namespace fs = std::filesystem;
    const auto journalName = [](const fs::path& log) {
        return WorkspaceEventLogFile::journalFile(log).filename().string();
    };
    // A shared event cache appends in place under a journal of the same kind.
    const auto sharedCacheJournal = [&](const ProjectID& project) {
        auto cache = paths_.sharedEventCacheURL(project);
        return cache ? journalName(*cache) : std::string();
    };
    (void)PlatformAtomicReplace::removeStaleTemporaryFiles(
        paths_.applicationSupportDirectory,
        {journalName(paths_.eventLogURL), sharedCacheJournal(ProjectID(std::string(WorkspaceProjectCatalog::defaultProjectID)))});
    // A new data folder may have no projects folder yet. That is a success, since the lock is
    // already held and there is nothing more to sweep.
    if (!PlatformFiles::isRealFolder(paths_.projectsDirectory)) return {};
    std::error_code error;
    // The error_code forms keep a folder that cannot be listed from throwing. An error only ends
    // the sweep early; opening still succeeds, as leftover temporary files do not stop the work.
    for (fs::directory_iterator it(paths_.projectsDirectory, error), end; !error && it != end; it.increment(error)) {
        if (!PlatformFiles::isRealFolder(it->path())) continue;
        const auto project = ProjectID(it->path().filename().string());
        const auto log = paths_.eventLogURLFor(project);
        // Only a folder that really holds the log of the project it is named after is swept. One
        // named after the default project is passed over, because that project's log lies at the
        // data folder's root and the parents differ.
        if (!log || log->parent_path() != it->path()) continue;
        (void)PlatformAtomicReplace::removeStaleTemporaryFiles(it->path(),
                                                               {journalName(*log), sharedCacheJournal(project)});
    }
    return {};
}

// The lock comes before the read, so the catalog cannot be changed by another lock holder between
// this read and a later save.
std::expected<WorkspaceProjectCatalog, WorkspaceProjectRepositoryError> WorkspaceProjectRepository::loadCatalog() const {
    if (auto opened = openDataFolder(); !opened) return std::unexpected(opened.error());
    auto stored = catalogStore_->loadCatalog();
    if (!stored) return std::unexpected(stored.error());

    if (*stored) {
        // Copied out before the catalog is moved on the next line; a reference into the moved
        // catalog could no longer be relied on to hold the identifier.
        const ProjectID opened = (*stored)->activeProjectID;
        auto result = normalized(std::move(**stored), opened);
        // A minted project has to be saved now, or the next load would find no usable project
        // again and mint another. Without one, the new opening dates live only in the returned
        // catalog until some later change saves them.
        if (result.mintedFallback) {
            if (auto saved = save(result.catalog); !saved) return std::unexpected(saved.error());
        }
        return std::move(result.catalog);
    }

    // No catalog is stored, so the old log decides between a folder with earlier work and a new
    // one. If it cannot be read, nothing is saved: guessing "empty" would start an introduction
    // over existing work, and the saved catalog would keep this question from being asked again.
    auto hasEvents = legacyEventLogHasEvents_(paths_.eventLogURL);
    if (!hasEvents) {
        return std::unexpected(WorkspaceProjectRepositoryError::LegacyEventLogUnreadable{hasEvents.error()});
    }
    const Instant now = clock_->now();
    WorkspaceProjectCatalog catalog = *hasEvents
                                          ? WorkspaceProjectCatalog::initial(now)
                                          : WorkspaceProjectCatalog::introduction(idGenerator_->projectID(), now, demoVersion);
    if (auto saved = save(catalog); !saved) return std::unexpected(saved.error());
    return catalog;
}

WorkspaceProjectRepository::Result<void> WorkspaceProjectRepository::save(const WorkspaceProjectCatalog& catalog) const {
    return catalogStore_->save(catalog);
}

WorkspaceProjectRepository::Result<std::filesystem::path> WorkspaceProjectRepository::eventLogURL(
    const ProjectID& projectID) const {
    // The identifier is checked first, since the link check needs a path and an unsuitable
    // identifier yields none.
    auto location = paths_.eventLogURLFor(projectID);
    if (!location) return std::unexpected(WorkspaceProjectPersistenceError::invalidProjectID(projectID.rawValue));
    // A link planted for the project's folder or log would lead every read and write of the
    // project (its log, its attachments, its shared cache) outside the data folder.
    if (auto link = PlatformFiles::firstLinkBelow(paths_.applicationSupportDirectory, *location)) {
        // Result can carry only catalog errors, so the sentence about the link travels inside a
        // corruptCatalog error.
        return std::unexpected(WorkspaceProjectPersistenceError::corruptCatalog(PlatformFiles::linkRefusal(*link).description));
    }
    return *location;
}

// Settles which project is active and stamps it as opened, without saving. The wanted project is
// kept if it is usable, otherwise the first of the recents is taken: with A wanted but deleted and
// the recents B, C, the active project becomes B. When none is usable, a fallback project is added
// and reported through mintedFallback, so the list is never empty when its front is read.
WorkspaceProjectRepository::Normalized WorkspaceProjectRepository::normalized(WorkspaceProjectCatalog catalog,
                                                                              const ProjectID& openedProjectID) const {
    const Instant now = clock_->now();
    auto live = catalog.recentsFirstProjects();
    // A project whose identifier cannot name a folder cannot be opened; it stays in the
    // catalog (opening it is refused with its sentence) but is never chosen here, so one
    // damaged entry does not make the whole account unavailable.
    std::erase_if(live, [](const WorkspaceProject& p) { return !ProjectPathPolicy::isSafeFolderName(p.id.rawValue); });
    bool minted = false;
    if (live.empty()) {
        // The identifier is checked against the full catalog, not the filtered list, so it cannot
        // repeat that of a deleted or unusable entry.
        WorkspaceProject fallback{uniqueProjectID(catalog), std::string(WorkspaceProjectCatalog::defaultProjectName), now,
                                  now, now};
        catalog.projects.push_back(fallback);
        live = {fallback};
        minted = true;
    }
    const bool openedIsLive =
        std::any_of(live.begin(), live.end(), [&](const auto& p) { return p.id == openedProjectID; });
    const ProjectID chosen = openedIsLive ? openedProjectID : live.front().id;
    // The project is looked up again because the live list holds copies; stamping one of those
    // would leave the catalog unchanged.
    if (auto* project = firstLiveProject(catalog, chosen)) {
        project->lastOpenedAt = now;
        project->updatedAt = now;
    }
    catalog.activeProjectID = chosen;
    return Normalized{std::move(catalog), minted};
}

// Deleted entries count as taken too. If the generator gives "p" and both "p" and "p.2" are in the
// catalog, the result is "p.3". Nothing is reserved: the caller must add the project before asking
// for another identifier.
ProjectID WorkspaceProjectRepository::uniqueProjectID(const WorkspaceProjectCatalog& catalog) const {
    const ProjectID generated = idGenerator_->projectID();
    if (catalog.project(generated) == nullptr) return generated;
    for (int counter = 2;; ++counter) {
        ProjectID candidate(generated.rawValue + "." + std::to_string(counter));
        if (catalog.project(candidate) == nullptr) return candidate;
    }
}

// Goes through eventLogURL so that a bad identifier or a link on the way is refused before a
// folder is created.
std::expected<void, WorkspaceProjectRepositoryError> WorkspaceProjectRepository::prepareLocalStorage(
    const ProjectID& projectID) const {
    auto logURL = eventLogURL(projectID);
    if (!logURL) return std::unexpected(logURL.error());
    if (auto made = PlatformFiles::createFolder(logURL->parent_path()); !made) return std::unexpected(made.error());
    return {};
}

// With an identifier already in the catalog this acts as an update of name and active project, so
// a repeated request does not add a second entry. Otherwise it adds a new project and its folder.
WorkspaceProjectRepository::Result<WorkspaceProjectCatalog> WorkspaceProjectRepository::createProject(
    std::string_view name, bool includeDemo, const std::optional<ProjectID>& id, bool makeActive,
    const WorkspaceProjectCatalog& catalog) const {
    // For the demo the caller's name is ignored, and the fixed demo name goes through the same
    // checks.
    const std::string trimmedName = text::trimmed(includeDemo ? demoProjectName : name);
    if (trimmedName.empty()) return std::unexpected(WorkspaceProjectPersistenceError::emptyProjectName());
    if (!text::isValidUTF8(trimmedName)) return std::unexpected(WorkspaceProjectPersistenceError::invalidProjectName());

    const WorkspaceProject* existing = id ? catalog.project(*id) : nullptr;
    if (existing && includeDemo && existing->introductionVersion != demoVersion) {
        return std::unexpected(WorkspaceProjectPersistenceError::invalidProjectID(
            "the demo project is minted here and cannot be created under a client-supplied id"));
    }
    // The default project is refused even when it is already in the catalog; its name can be
    // changed through renameProject instead.
    if (id && (!ProjectPathPolicy::isSafeFolderName(id->rawValue) || isDefaultProject(*id))) {
        return std::unexpected(WorkspaceProjectPersistenceError::invalidProjectID(id->rawValue));
    }

    if (existing) {
        // A deleted project keeps its identifier, and creating under it does not bring the project
        // back.
        if (existing->isDeleted()) return std::unexpected(WorkspaceProjectPersistenceError::projectDeleted(*id));
        WorkspaceProjectCatalog updated = catalog;
        // Cannot be null: the entry was just found in the catalog this copy was made from.
        WorkspaceProject* project = firstProject(updated, *id);
        // Only a real change of name moves the date; making the project active does not.
        if (project->name != trimmedName) {
            project->name = trimmedName;
            project->updatedAt = clock_->now();
        }
        if (makeActive) updated.activeProjectID = *id;
        // Repeating a request with the same name for a project that is already active changes
        // nothing, so the file is not written again.
        if (updated == catalog) return catalog;
        if (auto saved = save(updated); !saved) return std::unexpected(saved.error());
        return updated;
    }

    const Instant now = clock_->now();
    WorkspaceProject created{id ? *id : uniqueProjectID(catalog), trimmedName, now, now, now};
    if (includeDemo) created.introductionVersion = demoVersion;

    // Retiring the earlier demos and adding the new one reach the disk in a single save, so no
    // stored catalog shows one step without the other.
    WorkspaceProjectCatalog updated = includeDemo ? catalog.retiringDemoProjects(now) : catalog;
    updated.projects.push_back(created);
    // Checked on the updated list, since the active project may be a demo that was retired just
    // above. In that case the new project becomes active even if makeActive is false, so that the
    // active identifier still names a live project.
    const bool currentIsLive = std::any_of(updated.projects.begin(), updated.projects.end(), [&](const auto& p) {
        return p.id == updated.activeProjectID && !p.isDeleted();
    });
    if (makeActive || !currentIsLive) updated.activeProjectID = created.id;

    // The folder is made before the save, so the stored catalog does not gain a project whose
    // folder could not be created. If the save then fails, only a folder the catalog does not
    // mention remains.
    auto logURL = eventLogURL(created.id);
    if (!logURL) return std::unexpected(logURL.error());
    if (auto made = PlatformFiles::createFolder(logURL->parent_path()); !made) {
        return std::unexpected(WorkspaceProjectPersistenceError::writeFailed(made.error().description));
    }
    if (auto saved = save(updated); !saved) return std::unexpected(saved.error());
    return updated;
}

WorkspaceProjectRepository::Result<WorkspaceProjectCatalog> WorkspaceProjectRepository::renameProject(
    const ProjectID& projectID, std::string_view newName, const WorkspaceProjectCatalog& catalog) const {
    const std::string trimmedName = text::trimmed(newName);
    if (trimmedName.empty()) return std::unexpected(WorkspaceProjectPersistenceError::emptyProjectName());
    if (!text::isValidUTF8(trimmedName)) return std::unexpected(WorkspaceProjectPersistenceError::invalidProjectName());
    WorkspaceProjectCatalog updated = catalog;
    // Looks among deleted entries as well, so that the caller learns the project was deleted and
    // not that it is unknown.
    WorkspaceProject* project = firstProject(updated, projectID);
    if (!project) return std::unexpected(WorkspaceProjectPersistenceError::projectNotFound(projectID));
    if (project->isDeleted()) return std::unexpected(WorkspaceProjectPersistenceError::projectDeleted(projectID));
    // Compared after trimming, so " Plan " for a project named "Plan" neither moves the date nor
    // writes the file.
    if (project->name == trimmedName) return catalog;
    project->name = trimmedName;
    project->updatedAt = clock_->now();
    if (auto saved = save(updated); !saved) return std::unexpected(saved.error());
    return updated;
}

WorkspaceProjectRepository::Result<WorkspaceProjectCatalog> WorkspaceProjectRepository::markOpened(
    const ProjectID& projectID, const WorkspaceProjectCatalog& catalog) const {
    // These checks must come before normalized, which would answer an absent or deleted identifier
    // by quietly opening another project.
    const WorkspaceProject* project = catalog.project(projectID);
    if (!project) return std::unexpected(WorkspaceProjectPersistenceError::projectNotFound(projectID));
    if (project->isDeleted()) return std::unexpected(WorkspaceProjectPersistenceError::projectDeleted(projectID));
    auto result = normalized(catalog, projectID);
    // Unlike loadCatalog, this saves every time, so the new opening date and active project
    // survive a restart.
    if (auto saved = save(result.catalog); !saved) return std::unexpected(saved.error());
    return std::move(result.catalog);
}

WorkspaceProjectRepository::Result<WorkspaceProjectCatalog> WorkspaceProjectRepository::setContextItem(
    const WorkItemID& itemID, bool tracked, const ProjectID& projectID, const WorkspaceProjectCatalog& catalog) const {
    WorkspaceProjectCatalog updated = catalog;
    // A deleted project is reported as not found here, because only live entries are searched.
    WorkspaceProject* project = firstLiveProject(updated, projectID);
    if (!project) return std::unexpected(WorkspaceProjectPersistenceError::projectNotFound(projectID));
    auto items = project->trackedContextItems();
    if (tracked) items.insert(itemID);
    else items.erase(itemID);
    // An empty set is stored as no value, so a project whose last item was removed has the same
    // field as one that never tracked any.
    project->trackedContextItemIDs = items.empty() ? std::nullopt : std::optional(std::move(items));
    // The date moves and the catalog is saved even when the item was already in the wanted state.
    project->updatedAt = clock_->now();
    if (auto saved = save(updated); !saved) return std::unexpected(saved.error());
    return updated;
}

WorkspaceProjectRepository::Result<DeletedProjectPurge> WorkspaceProjectRepository::purgeExpiredDeletedProjects(
    const WorkspaceProjectCatalog& catalog, const std::unordered_set<ProjectID>& protectedIDs, Instant now,
    const FolderRemover& removeFolder) const {
    const auto expired = catalog.expiredDeletedProjectIDs(now, protectedIDs);
    // With nothing expired there is no write, so this can be called often at little cost.
    if (expired.empty()) return DeletedProjectPurge{catalog, {}, {}};

    const std::unordered_set<ProjectID> expiredSet(expired.begin(), expired.end());
    WorkspaceProjectCatalog updated = catalog;
    std::erase_if(updated.projects, [&](const WorkspaceProject& p) { return expiredSet.contains(p.id); });
    // The save comes before any folder is removed. If it fails, all files are still there; in the
    // other order a failed save would leave entries in the stored catalog whose files are gone.
    if (auto saved = save(updated); !saved) return std::unexpected(saved.error());

    std::vector<ProjectID> leftovers;
    for (const auto& id : expired) {
        if (isDefaultProject(id)) continue;
        // An identifier that cannot name a folder inside the projects folder is never
        // turned into a path.
        auto folder = paths_.projectDirectory(id);
        // A folder that is already gone is not a leftover, as there is nothing left to remove.
        if (!folder || !PlatformFiles::exists(*folder)) continue;
        // One failed removal does not stop the others or fail the purge. The entry has already
        // left the catalog, so the returned list is how the caller learns of the remaining folder.
        if (!removeFolder(*folder)) leftovers.push_back(id);
    }
    return DeletedProjectPurge{std::move(updated), expired, std::move(leftovers)};
}

// The identifier made here is new to the catalog, so the check for a finished graduation in the
// other overload cannot match. A caller that wants to repeat a request without a second effect
// must pass its own identifier.
std::expected<IntroductionGraduationPlan, WorkspaceProjectRepositoryError>
WorkspaceProjectRepository::graduateIntroductionProject(const ProjectID& demoProjectID, std::string_view newName,
                                                        const WorkspaceProjectCatalog& catalog) const {
    return graduateIntroductionProject(demoProjectID, newName, uniqueProjectID(catalog), catalog);
}

std::expected<IntroductionGraduationPlan, WorkspaceProjectRepositoryError>
WorkspaceProjectRepository::graduateIntroductionProject(const ProjectID& demoProjectID, std::string_view newName,
                                                        const ProjectID& newProjectID,
                                                        const WorkspaceProjectCatalog& catalog) const {
    auto liveNew = std::find_if(catalog.projects.begin(), catalog.projects.end(),
                                [&](const auto& p) { return p.id == newProjectID && !p.isDeleted(); });
    const bool demoDeleted = std::any_of(catalog.projects.begin(), catalog.projects.end(),
                                         [&](const auto& p) { return p.id == demoProjectID && p.isDeleted(); });
    // A live new project together with a deleted demo means this graduation was already carried
    // out. The catalog comes back with no effects, and nothing is saved again.
    if (liveNew != catalog.projects.end() && demoDeleted) return IntroductionGraduationPlan{catalog, *liveNew, {}};

    auto plan = IntroductionGraduationProjection::plan(demoProjectID, newName, catalog, newProjectID, clock_->now());
    if (!plan) return std::unexpected(plan.error());
    // The effects run in the plan's order and stop at the first failure; what earlier ones did,
    // such as a folder made, stays.
    for (const auto& effect : plan->effects) {
        // Everything other than PrepareLocalStorage is taken as "save the catalog", so a new kind
        // of effect needs its own branch here.
        if (const auto* prepare = std::get_if<IntroductionGraduationEffect::PrepareLocalStorage>(&effect.value)) {
            if (auto prepared = prepareLocalStorage(prepare->projectID); !prepared) {
                return std::unexpected(prepared.error());
            }
        } else if (auto saved = save(plan->catalog); !saved) {
            return std::unexpected(saved.error());
        }
    }
    return std::move(*plan);
}

// An absent folder counts as success, because remove_all reports no error for it. After a failure,
// part of the content may already be gone.
std::expected<void, PlatformFileError> WorkspaceProjectRepository::removeFolderRecursively(
    const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) return std::unexpected(PlatformFileError::fromErrno(error.value(), "remove", folder.string()));
    return {};
}

}  // namespace dovede
