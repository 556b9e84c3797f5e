// The account's local project catalog on the store: which project is active, switching,
// creating, renaming and tracking teammates' tasks as context. After every change of the
// active project the catalog, the snapshot, the dispatcher and the attachment store
// belong to the same project.
#include <algorithm>

#include "core/models/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/ProjectSwitcherProjection.hpp"
#include "core/projections/TaskSurfaceProjector.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/support/SystemWorkspaceClock.hpp"
#include "core/support/Text.hpp"

namespace dovede {

namespace {

// Said of a project that projects_ still lists but the switcher leaves out. An id that is not
// listed at all does not get this message.
constexpr std::string_view deletedProjectMessage =
    "That project has been deleted. Restore it from Settings to open it again.";

// Uses the persistence error's wording, so a missing project reads alike with and without a
// repository.
std::string projectNotFound(const ProjectID& id) {
    return WorkspaceProjectPersistenceError::projectNotFound(id).errorDescription();
}

}  // namespace

// The list and the active id are both read from the stored catalog, so the move has to come first.
// The parameter is a copy, which lets createProject pass projectCatalog_ itself.
void WorkspaceStore::applyProjectCatalog(WorkspaceProjectCatalog catalog) {
    projectCatalog_ = std::move(catalog);
    setProjects(projectCatalog_.recentsFirstProjects());
    setActiveProjectID(projectCatalog_.activeProjectID);
}

// Worked out afresh on each call, so a change of bindings or workspaces leaves no cached list to
// refresh.
std::vector<WorkspaceProject> WorkspaceStore::switchableProjects() const {
    return ProjectSwitcherProjection::switchableProjects(projects_, sharedProjectBindings_, sharedWorkspaces_);
}

// Takes the first switchable project that is not active: with A active and A, B, C in the list it
// gives B, and with A alone it gives nothing. It returns a copy because the list is a temporary.
std::optional<WorkspaceProject> WorkspaceStore::previousProject() const {
    for (auto& project : switchableProjects()) {
        if (project.id != activeProjectID_) return project;
    }
    return std::nullopt;
}

std::optional<WorkspaceProjectCapabilities> WorkspaceStore::activeProjectCapabilities() const {
    const auto project = activeProject();
    if (!project) return std::nullopt;
    return WorkspaceProjectCapabilities::derive(*project);
}

// Without a supplied clock each call makes a new system clock, so sessions share one clock object
// only when dataClock_ is set. dataIDSource() below works the same way.
std::shared_ptr<const WorkspaceClock> WorkspaceStore::dataClockSource() const {
    return dataClock_ ? dataClock_ : std::make_shared<SystemWorkspaceClock>();
}

std::shared_ptr<WorkspaceIDGenerating> WorkspaceStore::dataIDSource() const {
    return dataIDGenerator_ ? dataIDGenerator_ : std::make_shared<UUIDWorkspaceIDGenerator>();
}

// Changes nothing in the store, which lets switchProject try a project while the current one stays
// installed.
std::expected<WorkspaceProjectSession, std::string> WorkspaceStore::openProjectSession(
    const WorkspaceProjectRepository& repository, const ProjectID& projectID) const {
    return WorkspaceProjectSession::open(repository, projectID, dataClockSource(), dataIDSource());
}

// Settles on a session in three steps: the one handed in, else one opened from the repository,
// else a project held in memory. So project_ is replaced whichever way it goes.
void WorkspaceStore::installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened) {
    if (!opened && projectRepository_) {
        if (auto made = openProjectSession(*projectRepository_, projectID)) opened = std::move(*made);
    }
    if (opened) {
        project_ = std::move(*opened);
    } else {
        installMemoryProject();
    }
    // Comes after project_ is replaced, because a blob store set on the previous session would go
    // with it.
    project_.setAttachmentBlobStore(makeAttachmentBlobStore(projectID));
}

// The steps that can refuse the switch come first, and from applyProjectCatalog on there is no
// early return. A refusal therefore sets the last error and leaves the active project, session and
// snapshot as they were.
void WorkspaceStore::switchProject(ProjectID projectID) {
    Transaction transaction(*this);
    if (projectID == activeProjectID_) return;
    const bool listed = std::any_of(projects_.begin(), projects_.end(),
                                    [&](const WorkspaceProject& project) { return project.id == projectID; });
    // An id missing from projects_ skips this check and is left to the repository, which answers
    // for it when opening or marking it.
    if (listed) {
        const auto switchable = switchableProjects();
        const bool open = std::any_of(switchable.begin(), switchable.end(),
                                      [&](const WorkspaceProject& project) { return project.id == projectID; });
        if (!open) {
            setLastError(std::string(deletedProjectMessage));
            return;
        }
    }
    if (!projectRepository_) {
        setLastError(projectNotFound(projectID));
        return;
    }
    // Decides where the board comes from. A local project replays its own history and must open; a
    // shared one starts from an empty board that a reload fills, so a session that fails to open
    // does not stop the switch.
    const bool shared = sharedProjectBinding(projectID).has_value();
    auto opened = openProjectSession(*projectRepository_, projectID);
    WorkspaceSnapshot next = WorkspaceSnapshot::empty();
    if (!shared) {
        // The project's history is read before it is marked opened: if it cannot be
        // read, the store and the saved catalog stay on the project they have.
        auto replayed = opened ? opened->loadSnapshot()
                               : std::expected<WorkspaceSnapshot, std::string>(std::unexpect, opened.error());
        if (!replayed) {
            setLastError(std::move(replayed.error()));
            return;
        }
        next = std::move(*replayed);
    }
    // The updated catalog comes back as a result and is applied only on success.
    auto marked = projectRepository_->markOpened(projectID, projectCatalog_);
    if (!marked) {
        setLastError(marked.error().errorDescription());
        return;
    }

    applyProjectCatalog(std::move(*marked));
    // For a shared project whose session did not open this passes nothing, and installProject then
    // tries once more before it falls back to memory.
    installProject(projectID, opened ? std::optional(std::move(*opened)) : std::nullopt);
    setSnapshot(std::move(next));
    resetPerProjectState();
    // Cleared before seeding, so that a seed that cannot be prepared says why.
    setLastError(std::nullopt);
    if (shared) {
        if (sharedSync_) {
            const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
            // Started, not awaited: the switch returns with the board still empty, and the task
            // scope runs the reload.
            taskScope_.start(sync->reloadActiveSharedProject());
        }
    } else {
        introduction_->seedIntroductionIfNeeded(loadedSession_ ? std::optional<AuthUser>(loadedSession_->user) : std::nullopt);
    }
    setIsCreatingTask(false);
    // An undo or a pending clear-out refers to tasks of the board just left, so neither may carry
    // over.
    deletion_->clearUndoableDelete();
    deletion_->clearPendingCompletedDeletion(std::nullopt);
    // Has to follow setSnapshot, so that the selection is judged against the new board.
    sanitizeSelection(presentation_.displayMode);
    // The argument asks for failures not to be reported, as cleanup is no part of the switch's
    // outcome.
    if (!shared) garbageCollectLocalAttachmentBlobs(false);
}

// The counterpart of the repository's createProject when there is no repository. It builds and
// returns a changed copy of the catalog, so the store is unaffected until the caller applies it.
std::expected<WorkspaceProjectCatalog, WorkspaceProjectPersistenceError> WorkspaceStore::createLocalProject(
    std::string_view name, bool includeDemo, const WorkspaceProjectCatalog& catalog) const {
    // A demo project ignores the given name, so an empty name is accepted with includeDemo.
    // Otherwise a name of blanks trims to nothing and is refused.
    std::string trimmed = text::trimmed(includeDemo ? std::string_view("Start Here") : name);
    if (trimmed.empty()) return std::unexpected(WorkspaceProjectPersistenceError::emptyProjectName());
    // Stamped with the store's clock: the project is real to the user for as long as
    // the store lives.
    const Instant now = clock_();
    // Earlier demo projects are retired before the new one is added, so the new one is not retired
    // with them.
    WorkspaceProjectCatalog next = includeDemo ? catalog.retiringDemoProjects(now) : catalog;
    WorkspaceProject project;
    project.id = ProjectID(UUIDWorkspaceIDGenerator::minted("project.local."));
    project.name = std::move(trimmed);
    project.createdAt = now;
    project.updatedAt = now;
    project.lastOpenedAt = now;
    if (includeDemo) project.introductionVersion = 1;
    // The id is copied here because the next line moves the project away.
    next.activeProjectID = project.id;
    next.projects.push_back(std::move(project));
    return next;
}

// Creates the project in the catalog first and only then replaces the store's state, so a failed
// creation leaves the current project in place. Returns the new id, or nothing when no project was
// made.
std::optional<ProjectID> WorkspaceStore::createProject(std::string_view name, bool includeDemo) {
    Transaction transaction(*this);
    // The seeding further down reads loadedSession_ without checking it and relies on this guard.
    if (includeDemo && !loadedSession_) {
        setLastError("A signed-in account is required to create a demo project.");
        return std::nullopt;
    }
    if (localDataUnavailableMessage_) {
        setLastError(*localDataUnavailableMessage_);
        return std::nullopt;
    }
    auto created = projectRepository_
                       ? projectRepository_->createProject(name, includeDemo, std::nullopt, true, projectCatalog_)
                       : createLocalProject(name, includeDemo, projectCatalog_);
    if (!created) {
        setLastError(created.error().errorDescription());
        return std::nullopt;
    }
    // Without an active project there is nothing to install, so the current catalog is applied
    // again and the caller gets no id.
    if (!created->activeProject()) {
        applyProjectCatalog(projectCatalog_);
        return std::nullopt;
    }
    // Copied before the catalog is moved from on the next line.
    const ProjectID newID = created->activeProjectID;
    applyProjectCatalog(std::move(*created));
    setSnapshot(WorkspaceSnapshot::empty());
    // No session is passed, so the project is opened from the repository, which has to hold it by
    // now.
    installProject(newID);
    attachmentCleanupDebt_.clear();
    // Cleared before the seeding, as in switchProject, so that an error from it stays visible.
    setLastError(std::nullopt);
    if (includeDemo) {
        introduction_->seedIntroductionIfNeeded(loadedSession_->user);
    } else {
        ensureCurrentAccountPersonIfNeeded();
    }
    setIsCreatingTask(false);
    deletion_->clearUndoableDelete();
    deletion_->clearPendingCompletedDeletion(std::nullopt);
    sanitizeSelection(presentation_.displayMode);
    garbageCollectLocalAttachmentBlobs(false);
    return newID;
}

// Trims first and compares afterwards: renaming "Plan" to " Plan " returns without a write, a new
// updatedAt or an error, even while local data is unavailable.
void WorkspaceStore::renameActiveProject(std::string_view name) {
    std::string trimmed = text::trimmed(name);
    if (trimmed.empty()) {
        setLastError(WorkspaceProjectPersistenceError::emptyProjectName().errorDescription());
        return;
    }
    if (isActiveProjectShared()) {
        setLastError("Shared workspace project renaming is not available yet.");
        return;
    }
    if (const auto active = activeProject(); active && active->name == trimmed) return;
    if (localDataUnavailableMessage_) {
        setLastError(*localDataUnavailableMessage_);
        return;
    }
    // Changes are made on a copy, so the early returns below leave the store's catalog untouched.
    WorkspaceProjectCatalog next = projectCatalog_;
    if (projectRepository_) {
        auto renamed = projectRepository_->renameProject(activeProjectID_, trimmed, projectCatalog_);
        if (!renamed) {
            setLastError(renamed.error().errorDescription());
            return;
        }
        next = std::move(*renamed);
    } else {
        auto found = std::find_if(next.projects.begin(), next.projects.end(),
                                  [&](const WorkspaceProject& project) { return project.id == activeProjectID_; });
        if (found == next.projects.end()) {
            setLastError(projectNotFound(activeProjectID_));
            return;
        }
        found->name = std::move(trimmed);
        found->updatedAt = clock_();
    }
    applyProjectCatalog(std::move(next));
    setLastError(std::nullopt);
}

// Adds or removes another person's task in the active project's tracked set. A task the access
// rules do not allow is ignored without an error.
void WorkspaceStore::setContextWorkItem(WorkItemID itemID, bool tracked) {
    if (!access_->canTrackContextWorkItem(itemID)) return;
    // Already in the wanted state: asking to track a tracked task compares true with true and
    // returns, so nothing is saved and updatedAt stays.
    if (access_->trackedContextWorkItemIDs().contains(itemID) == tracked) return;
    WorkspaceProjectCatalog next = projectCatalog_;
    if (projectRepository_) {
        auto changed = projectRepository_->setContextItem(itemID, tracked, activeProjectID_, projectCatalog_);
        if (!changed) {
            setLastError(changed.error().errorDescription());
            return;
        }
        next = std::move(*changed);
    } else {
        auto found = std::find_if(next.projects.begin(), next.projects.end(), [&](const WorkspaceProject& project) {
            return project.id == activeProjectID_ && !project.deletedAt;
        });
        if (found == next.projects.end()) {
            setLastError(projectNotFound(activeProjectID_));
            return;
        }
        auto items = found->trackedContextItems();
        if (tracked) {
            items.insert(itemID);
        } else {
            items.erase(itemID);
        }
        // An empty set is stored as no value, so untracking the last task does not leave an empty
        // set behind.
        found->trackedContextItemIDs = items.empty() ? std::nullopt : std::optional(items);
        found->updatedAt = clock_();
    }
    applyProjectCatalog(std::move(next));

    // Untracking can take the selected task off the Work board. The new catalog is already
    // applied, so the surface read here reflects the removal.
    if (!tracked && presentation_.selectedItemID == itemID && presentation_.selectedNavigation == NavigationSection::work) {
        const auto board = board_->taskSurface(true).boardItemIDs;
        const auto assumptionBlocked = assumptionBlockedItemIDs(snapshot_);
        std::optional<WorkItemID> first;
        // Walks the whole snapshot in display order and stops at the first task on the board. If
        // none is there, the selection is cleared.
        for (const auto& item : sortedWorkItems(snapshot_, &assumptionBlocked)) {
            if (board.contains(item.id)) {
                first = item.id;
                break;
            }
        }
        setSelectedItemID(first);
    }
    setLastError(std::nullopt);
}

}  // namespace dovede
