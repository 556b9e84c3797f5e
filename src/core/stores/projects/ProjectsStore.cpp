// The account's local project catalog: which project is active, switching, creating,
// renaming and tracking teammates' tasks as context. After every change of the active
// project the catalog, the snapshot, the dispatcher and the attachment store belong to the
// same project.

#include <algorithm>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/projects/ProjectSwitcherProjection.hpp"
#include "core/projections/board/TaskSurfaceProjector.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/models/workspace/WorkspaceSnapshot.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/support/text/Text.hpp"

namespace dovede {

namespace {

constexpr std::string_view deletedProjectMessage =
    "That project has been deleted. Restore it from Settings to open it again.";

// Gives the paths that have no repository error of their own a sentence to put in lastError.
std::string projectNotFound(const ProjectID& id) {
    return WorkspaceProjectPersistenceError::projectNotFound(id).errorDescription();
}

}  // namespace

WorkspaceStoreFieldSet ProjectsStore::fields() {
    return {WorkspaceStoreField::projects, WorkspaceStoreField::activeProjectID,
            WorkspaceStoreField::sharedProjectBindings};
}

WorkspaceStoreSubscription ProjectsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

const std::vector<WorkspaceProject>& ProjectsStore::list() const { return port_.projects(); }

std::optional<WorkspaceProject> ProjectsStore::activeProject() const {
    return ProjectCatalogProjection::activeProject(port_.projects(), port_.activeProjectID());
}

std::vector<WorkspaceProject> ProjectsStore::switchableProjects() const {
    return ProjectSwitcherProjection::switchableProjects(port_.projects(), port_.sharedProjectBindings(),
                                                         port_.sharedWorkspaces());
}

// Chosen among the switchable projects, so a listed project that switchProject would refuse as
// deleted is not offered.
std::optional<WorkspaceProject> ProjectsStore::previousProject() const {
    return ProjectCatalogProjection::previousProject(switchableProjects(), port_.activeProjectID());
}

std::optional<WorkspaceProjectCapabilities> ProjectsStore::activeProjectCapabilities() const {
    const auto project = activeProject();
    if (!project) return std::nullopt;
    return WorkspaceProjectCapabilities::derive(*project);
}

// Works in two halves inside one transaction. First it loads the target's history and has the
// repository mark it opened, returning with lastError set if either fails; only then does it
// install the catalog, session and snapshot and reset what belonged to the old project. Nothing
// after the catalog is applied returns early, so a new step that can fail belongs before that
// point.
void ProjectsStore::switchProject(ProjectID projectID) {
    WorkspaceKernelPort::Transaction transaction(port_);
    if (projectID == port_.activeProjectID()) return;
    // An id missing from the published list is not refused here; it goes on to the repository,
    // whose steps report their own errors. Only a project that is listed but not switchable gets
    // the deleted sentence.
    const bool listed = std::any_of(port_.projects().begin(), port_.projects().end(),
                                    [&](const WorkspaceProject& project) { return project.id == projectID; });
    if (listed) {
        const auto switchable = switchableProjects();
        const bool open = std::any_of(switchable.begin(), switchable.end(),
                                      [&](const WorkspaceProject& project) { return project.id == projectID; });
        if (!open) {
            port_.setLastError(std::string(deletedProjectMessage));
            return;
        }
    }
    if (!folder_.projectRepository()) {
        port_.setLastError(projectNotFound(projectID));
        return;
    }
    // Called while the old project is still the active one, before its snapshot is replaced.
    selection_.leaveOpenProject();
    const bool shared = port_.sharedProjectBinding(projectID).has_value();
    // A failure here stops only a local project, which needs the session to replay its history. A
    // shared project goes on without a session, because its content comes from the sync load
    // below.
    auto opened = folder_.openProjectSession(*folder_.projectRepository(), projectID);
    WorkspaceSnapshot next = WorkspaceSnapshot::empty();
    if (!shared) {
        // The project's history is read before it is marked opened: if it cannot be
        // read, the store and the saved catalog stay on the project they have.
        auto replayed = opened ? opened->loadSnapshot()
                               : std::expected<WorkspaceSnapshot, std::string>(std::unexpect, opened.error());
        if (!replayed) {
            port_.setLastError(std::move(replayed.error()));
            return;
        }
        next = std::move(*replayed);
    }
    // Answers a new catalog and leaves the current one in place, so a refusal returns with the old
    // project still installed.
    auto marked = folder_.projectRepository()->markOpened(projectID, folder_.projectCatalog());
    if (!marked) {
        port_.setLastError(marked.error().errorDescription());
        return;
    }

    folder_.applyProjectCatalog(std::move(*marked));
    folder_.installProject(projectID, opened ? std::optional(std::move(*opened)) : std::nullopt);
    port_.setSnapshot(std::move(next));
    sharedBoard_.resetPerProjectState();
    // Cleared before seeding, so that a seed that cannot be prepared says why.
    port_.setLastError(std::nullopt);
    // The shared load is started as a task and not awaited, so the call can return while the
    // snapshot is still the empty one set above.
    if (shared) {
        // Rebuilt in full through the sync store's one load at a time: an acceptance or a
        // poll that asks meanwhile joins this load rather than racing it.
        if (account_.sharedSync()) port_.tasks().start(sync_.loadActiveSharedProject(true));
    } else {
        introduction_.seedIntroductionIfNeeded(account_.loadedSession() ? std::optional<AuthUser>(account_.loadedSession()->user)
                                                                   : std::nullopt);
    }
    // The closing steps run after the new snapshot is in place. The composer flag is cleared
    // first, because reopening a kept composer afterwards must not be undone by it.
    selection_.setIsCreatingTask(false);
    deletion_.clearUndoableDelete();
    deletion_.clearPendingCompletedDeletion(std::nullopt);
    selection_.sanitizeSelection();
    // An unfinished new task of this project shows again.
    selection_.reopenKeptComposer();
    // Left out for a shared project, whose load may still be under way at this point.
    if (!shared) attachments_.garbageCollectLocalAttachmentBlobs(false);
}

// Changes nothing in the store: it works on a copy of the given catalog and returns it with the
// new project added and active. The caller applies it.
std::expected<WorkspaceProjectCatalog, WorkspaceProjectPersistenceError> ProjectsStore::createLocalProject(
    std::string_view name, bool includeDemo, const WorkspaceProjectCatalog& catalog) const {
    // A demo ignores the given name. Otherwise " Plan " becomes "Plan", and a name of spaces alone
    // is refused as empty.
    std::string trimmed = text::trimmed(includeDemo ? std::string_view("Start Here") : name);
    if (trimmed.empty()) return std::unexpected(WorkspaceProjectPersistenceError::emptyProjectName());
    // Stamped with the store's clock: the project is real to the user for as long as
    // the store lives.
    const Instant now = clock_.now();
    // Earlier demo projects are retired in the copy at the same instant that stamps the new
    // project.
    WorkspaceProjectCatalog next = includeDemo ? catalog.retiringDemoProjects(now) : catalog;
    WorkspaceProject project;
    // The prefix keeps these ids apart from the "shared." ones given to server projects.
    project.id = ProjectID(UUIDWorkspaceIDGenerator::minted("project.local."));
    project.name = std::move(trimmed);
    project.createdAt = now;
    project.updatedAt = now;
    project.lastOpenedAt = now;
    if (includeDemo) project.introductionVersion = 1;
    // The id is copied out before the project is moved into the list on the next line.
    next.activeProjectID = project.id;
    next.projects.push_back(std::move(project));
    return next;
}

// Gets a new catalog from the repository, or from createLocalProject when there is none, then
// installs its active project with an empty snapshot. Answers the new id, or none when nothing was
// created.
std::optional<ProjectID> ProjectsStore::createProject(std::string_view name, bool includeDemo) {
    WorkspaceKernelPort::Transaction transaction(port_);
    // The demo seeding below reads the session's user without checking again, so this guard has to
    // stay ahead of it.
    if (includeDemo && !account_.loadedSession()) {
        port_.setLastError("A signed-in account is required to create a demo project.");
        return std::nullopt;
    }
    if (folder_.localDataUnavailableMessage()) {
        port_.setLastError(*folder_.localDataUnavailableMessage());
        return std::nullopt;
    }
    selection_.leaveOpenProject();
    auto created = folder_.projectRepository()
                       ? folder_.projectRepository()->createProject(name, includeDemo, std::nullopt, true, folder_.projectCatalog())
                       : createLocalProject(name, includeDemo, folder_.projectCatalog());
    if (!created) {
        port_.setLastError(created.error().errorDescription());
        return std::nullopt;
    }
    // The new id is taken from the catalog's active project. Without one, the current catalog is
    // applied again and the answer is none.
    if (!created->activeProject()) {
        folder_.applyProjectCatalog(folder_.projectCatalog());
        return std::nullopt;
    }
    // Copied by value, since the catalog it comes from is moved away on the next line.
    const ProjectID newID = created->activeProjectID;
    folder_.applyProjectCatalog(std::move(*created));
    // A project made just now has no history, so nothing is replayed as it is in switchProject.
    port_.setSnapshot(WorkspaceSnapshot::empty());
    folder_.installProject(newID);
    attachments_.forgetCleanupDebt();
    // Cleared before the seeding, so a message set while seeding stays visible.
    port_.setLastError(std::nullopt);
    if (includeDemo) {
        introduction_.seedIntroductionIfNeeded(account_.loadedSession()->user);
    } else {
        people_.ensureCurrentAccountPersonIfNeeded();
    }
    selection_.setIsCreatingTask(false);
    deletion_.clearUndoableDelete();
    deletion_.clearPendingCompletedDeletion(std::nullopt);
    selection_.sanitizeSelection();
    // Needs no check for a shared project, because what is created here is a local one.
    attachments_.garbageCollectLocalAttachmentBlobs(false);
    return newID;
}

// Checks the cheap refusals first, then renames in a copy of the catalog and publishes it only
// once the change has succeeded.
void ProjectsStore::renameActiveProject(std::string_view name) {
    std::string trimmed = text::trimmed(name);
    if (trimmed.empty()) {
        port_.setLastError(WorkspaceProjectPersistenceError::emptyProjectName().errorDescription());
        return;
    }
    if (port_.isActiveProjectShared()) {
        port_.setLastError("Shared workspace project renaming is not available yet.");
        return;
    }
    // Compared after trimming: " Roadmap " given to a project named "Roadmap" saves nothing and
    // leaves its update time and lastError as they were.
    if (const auto active = activeProject(); active && active->name == trimmed) return;
    if (folder_.localDataUnavailableMessage()) {
        port_.setLastError(*folder_.localDataUnavailableMessage());
        return;
    }
    WorkspaceProjectCatalog next = folder_.projectCatalog();
    if (folder_.projectRepository()) {
        auto renamed = folder_.projectRepository()->renameProject(port_.activeProjectID(), trimmed, folder_.projectCatalog());
        if (!renamed) {
            port_.setLastError(renamed.error().errorDescription());
            return;
        }
        next = std::move(*renamed);
    } else {
        // Without a repository the entry is edited in the copy, and the update time has to be set
        // here as well.
        auto found = std::find_if(next.projects.begin(), next.projects.end(),
                                  [&](const WorkspaceProject& project) { return project.id == port_.activeProjectID(); });
        if (found == next.projects.end()) {
            port_.setLastError(projectNotFound(port_.activeProjectID()));
            return;
        }
        found->name = std::move(trimmed);
        found->updatedAt = clock_.now();
    }
    folder_.applyProjectCatalog(std::move(next));
    port_.setLastError(std::nullopt);
}

// Tracks or untracks a teammate's task for the active project, in the saved catalog or in the
// copy, and moves the selection on when the task being untracked is the selected one. A task that
// may not be tracked is passed over without a message.
void ProjectsStore::setContextWorkItem(WorkItemID itemID, bool tracked) {
    if (!access_.canTrackContextWorkItem(itemID)) return;
    // Asking for the state the task already has ends here: tracking a tracked task compares true
    // with true, so nothing is saved or stamped.
    if (access_.trackedContextWorkItemIDs().contains(itemID) == tracked) return;
    WorkspaceProjectCatalog next = folder_.projectCatalog();
    if (folder_.projectRepository()) {
        auto changed = folder_.projectRepository()->setContextItem(itemID, tracked, port_.activeProjectID(), folder_.projectCatalog());
        if (!changed) {
            port_.setLastError(changed.error().errorDescription());
            return;
        }
        next = std::move(*changed);
    } else {
        // Matches the active project only while it is not deleted; otherwise the change is
        // reported as project not found.
        auto found = std::find_if(next.projects.begin(), next.projects.end(), [&](const WorkspaceProject& project) {
            return project.id == port_.activeProjectID() && !project.deletedAt;
        });
        if (found == next.projects.end()) {
            port_.setLastError(projectNotFound(port_.activeProjectID()));
            return;
        }
        auto items = found->trackedContextItems();
        if (tracked) {
            items.insert(itemID);
        } else {
            items.erase(itemID);
        }
        // An empty set is stored as none, so untracking the last task, {A} without A, leaves no
        // empty set behind.
        found->trackedContextItemIDs = items.empty() ? std::nullopt : std::optional(items);
        found->updatedAt = clock_.now();
    }
    folder_.applyProjectCatalog(std::move(next));

    // Comes after the catalog is applied, so the board is asked under the new tracking. Other
    // selections and other sections are left alone.
    if (!tracked && selection_.selectedItemID() == itemID &&
        selection_.selectedNavigation() == NavigationSection::work) {
        const auto board = board_.taskSurface(true).boardItemIDs;
        const auto assumptionBlocked = assumptionBlockedItemIDs(port_.snapshot());
        std::optional<WorkItemID> first;
        // Takes the first task in sorted order that is on the board: with A, B, C sorted and only
        // B and C on the board, B is selected.
        for (const auto& item : sortedWorkItems(port_.snapshot(), &assumptionBlocked)) {
            if (board.contains(item.id)) {
                first = item.id;
                break;
            }
        }
        // When no task is left on the board, first is still none and the selection is cleared.
        selection_.setSelectedItemID(first);
    }
    port_.setLastError(std::nullopt);
}

}  // namespace dovede
