// How projects leave and come back: the shared lifecycle calls to the workspace server,
// tearing down the local traces of projects gone from this account, and the local
// recently deleted list with its restore window and purge.

#include <algorithm>

#include "core/projections/projects/WorkspaceTeardownProjection.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/storage/caches/SharedProjectEventCacheStore.hpp"
#include "core/storage/caches/SharedProjectEventCacheWriter.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/sync/StrandedSharedWrites.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/support/time/WorkspaceClock.hpp"
#include "core/stores/projects/ProjectsStore.hpp"

#include "core/projections/projects/ProjectLifecyclePresentation.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/files/PlatformFiles.hpp"

namespace dovede {

namespace {

// Given to the local project that openAfterRemoval creates when a teardown leaves nothing to
// switch to.
constexpr std::string_view freshProjectName = "Vizaduze";

}  // namespace

std::string ProjectsStore::sharedMessage(const SharedWorkspaceAPIError& error) {
    return sharedWorkspaceFailureText(error);
}

// --- Shared lifecycle calls

Task<bool> ProjectsStore::mutateBoundWorkspace(ProjectID projectID, LifecycleOutcome outcome,
                                               std::function<LifecycleOperation(UUID workspaceID)> operationFor,
                                               bool workspaceGoneIsSuccess) {
    // The server call needs the workspace id, which is known through the binding alone. A project
    // without one is refused here, before a client or a session is asked for.
    const auto binding = port_.sharedProjectBinding(projectID);
    if (!binding) {
        port_.setLastError("That project is not a shared project.");
        co_return false;
    }
    // The factory fixes the workspace id into the operation now, so that what
    // performLifecycleMutation later runs needs no more than a client and a token.
    const bool done = co_await performLifecycleMutation(projectID, outcome, operationFor(binding->workspaceID),
                                                        workspaceGoneIsSuccess);
    co_return done;
}

// Keeps the local copy and its binding, so that the project can be restored, and moves the window
// to another project if this one is shown.
Task<bool> ProjectsStore::deleteSharedProject(ProjectID projectID) {
    return mutateBoundWorkspace(projectID, LifecycleOutcome::keepLocalClosed, [](UUID workspaceID) -> LifecycleOperation {
        return [workspaceID](std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
            return client->deleteWorkspace(workspaceID, std::move(accessToken));
        };
    });
}

Task<bool> ProjectsStore::restoreSharedProject(ProjectID projectID) {
    // Restoring a workspace that no longer exists did not happen.
    return mutateBoundWorkspace(
        projectID, LifecycleOutcome::keepLocal,
        [](UUID workspaceID) -> LifecycleOperation {
            // The server answers a restore with the workspace, which is dropped so that the call
            // fits LifecycleOperation. The listing refresh after a success brings the restored
            // state in.
            return [workspaceID](std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
                return discardingResult(client->restoreWorkspace(workspaceID, std::move(accessToken)));
            };
        },
        false);
}

// On success the local side is released: unsent writes are settled, then the event cache, log,
// attachments, binding and catalog entry go, and the window moves on as the teardown plan says.
Task<bool> ProjectsStore::leaveSharedProject(ProjectID projectID) {
    return mutateBoundWorkspace(projectID, LifecycleOutcome::releaseLocal, [](UUID workspaceID) -> LifecycleOperation {
        return [workspaceID](std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
            return client->leaveWorkspace(workspaceID, std::move(accessToken));
        };
    });
}

// alsoLeave decides both sides of the call. The server is told of it, and locally it selects
// between releasing the project, as in leaveSharedProject, and keeping it in place with a
// refreshed listing.
Task<bool> ProjectsStore::transferOwnership(ProjectID projectID, UUID newOwnerUserID, bool alsoLeave) {
    // Handing over a workspace that no longer exists did not happen.
    return mutateBoundWorkspace(
        projectID, alsoLeave ? LifecycleOutcome::releaseLocal : LifecycleOutcome::keepLocal,
        [newOwnerUserID, alsoLeave](UUID workspaceID) -> LifecycleOperation {
            return [workspaceID, newOwnerUserID, alsoLeave](std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                            std::string accessToken) {
                return client->transferOwnership(workspaceID, newOwnerUserID, alsoLeave, std::move(accessToken));
            };
        },
        false);
}

// Turns a call that yields a workspace into one that yields success or the same error, the shape
// performLifecycleMutation expects.
Task<std::expected<void, SharedWorkspaceAPIError>> ProjectsStore::discardingResult(
    Task<std::expected<SharedWorkspace, SharedWorkspaceAPIError>> call) {
    auto result = co_await std::move(call);
    if (!result) co_return std::unexpected(result.error());
    co_return std::expected<void, SharedWorkspaceAPIError>{};
}

Task<bool> ProjectsStore::performLifecycleMutation(ProjectID projectID, LifecycleOutcome outcome,
                                                    LifecycleOperation operation, bool workspaceGoneIsSuccess) {
    // Held as a shared pointer across the awaits below, which keeps the client alive and gives
    // stillAsked something to compare the current one with.
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) {
        port_.setLastError("Not signed in to the workspace server.");
        co_return false;
    }
    // A shared project keeps one local id in every account, so an answer that arrives
    // after the account, its scope or the server changed would act on the copy of the
    // account shown now: it applies nothing.
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    // Asked again after the session and after the server's answer, because the account can change
    // during either wait. A new client object fails the check even if the account is the same.
    const auto stillAsked = [&] { return scope.holds(account_) && account_.sharedAPIClient() == client; };
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!stillAsked()) co_return false;
    // Checked after stillAsked, so that an account switched away from does not leave its session
    // message on the one now shown.
    if (!session) {
        port_.setLastError("Session expired. Sign in again.");
        co_return false;
    }
    // From here on each way out has to clear the flag again. The returns above come before it is
    // set and so have nothing to undo.
    port_.setSharedWorkspaceWorking(true);
    const std::expected<void, SharedWorkspaceAPIError> result =
        co_await operation(client, session->tokens.accessToken);
    // The answer is dropped, but the flag is still cleared; otherwise the working state set above
    // would outlast the call.
    if (!stillAsked()) {
        port_.setSharedWorkspaceWorking(false);
        co_return false;
    }

    if (result) {
        port_.setLastError(std::nullopt);
        {
            // Told as one change, once the window has left the project (see
            // handleWorkspaceDeleted).
            WorkspaceKernelPort::Transaction transaction(port_);
            // The writes are settled before the teardown so that they carry the sentence for
            // leaving. applyTeardown ends in settleWritesOfEndedBindings, which finds no binding
            // for a released project and would choose the sentence for one that is gone.
            if (outcome == LifecycleOutcome::releaseLocal) {
                (void)sharedBoard_.sharedEditSession().settleEndedBinding(
                    projectID, std::string(StrandedSharedWrites::leftSentence));
                std::vector<ProjectID> released{projectID};
                applyTeardown(
                    WorkspaceTeardownProjection::plan(released, folder_.projectCatalog(), port_.activeProjectID()));
            }
            // keepLocal takes neither branch: a restore, or a handover without leaving, changes
            // nothing here and relies on the refresh below.
            if (outcome == LifecycleOutcome::keepLocalClosed) {
                // Passing true suppresses the notice about a deleted project, since the person at
                // this window has just deleted it.
                moveOffDeletedProject(projectID, true);
                (void)sharedBoard_.sharedEditSession().settleEndedBinding(
                    projectID, std::string(StrandedSharedWrites::deletedSentence));
            }
        }
        // Runs after the transaction's scope has closed, so that the local change is told before
        // the wait and no transaction stays open across it.
        if (account_.sharedSync()) {
            const std::shared_ptr<SharedWorkspaceSyncing> sync = account_.sharedSync();
            co_await sync->refreshSharedWorkspaceState();
        }
        port_.setSharedWorkspaceWorking(false);
        co_return true;
    }
    // The server says the workspace is gone, so the local side is brought in line whichever call
    // was made. For a caller that accepts this, such a delete succeeds; a restore of the same
    // workspace tidies up in the same way but reports failure.
    if (result.error().is<SharedWorkspaceAPIError::WorkspaceDeleted>()) {
        handleWorkspaceDeleted(projectID);
        port_.setSharedWorkspaceWorking(false);
        // handleWorkspaceDeleted clears the last error, so the message for the failing case has to
        // be set after it.
        if (workspaceGoneIsSuccess) co_return true;
        // Restoring or handing over a workspace that no longer exists did not happen.
        port_.setLastError(std::string(workspaceGoneMessage));
        co_return false;
    }
    // Other errors leave the project, its binding and its unsent writes untouched, and the call
    // can be made again.
    port_.setLastError(sharedMessage(result.error()));
    port_.setSharedWorkspaceWorking(false);
    co_return false;
}

// --- Teardown

void ProjectsStore::openAfterRemoval(const WorkspaceTeardownPlan& plan) {
    // An existing project is preferred to a new one. A plan that has neither a next project nor
    // the need for a fresh one leaves the window where it is.
    if (plan.nextActiveProjectID) {
        switchProject(*plan.nextActiveProjectID);
    } else if (plan.needsFreshLocalProject) {
        (void)createProject(freshProjectName, false);
    }
}

void ProjectsStore::noteLeavingDeletedProject(const ProjectID& projectID) {
    // A project deleted in the background closes nothing on screen and gets no notice.
    if (port_.activeProjectID() != projectID) return;
    // Someone who deleted the project in another window or on another device needs no notice
    // either. Without a signed-in user the comparison is skipped and the notice is given.
    if (const auto binding = port_.sharedProjectBinding(projectID); binding && port_.activeAuthUserID()) {
        for (const auto& workspace : port_.sharedWorkspaces()) {
            if (workspace.id == binding->workspaceID && workspace.deletedByUserID == port_.activeAuthUserID()) return;
        }
    }
    // The catalog's name wins, as it is the one shown locally. The listing's name, reached through
    // the binding, stands in when the catalog has none, and if both fail the notice is built from
    // an empty name.
    std::string name;
    for (const auto& project : folder_.projectCatalog().projects) {
        if (project.id == projectID) name = project.name;
    }
    if (name.empty()) {
        if (const auto binding = port_.sharedProjectBinding(projectID)) {
            for (const auto& workspace : port_.sharedWorkspaces()) {
                if (workspace.id == binding->workspaceID) name = workspace.name;
            }
        }
    }
    // Set before the move, which tells the active project's change to whoever shows it.
    deletedProjectNotice_ = ProjectLifecyclePresentation::deletedNotice(name);
}

void ProjectsStore::moveOffDeletedProject(const ProjectID& projectID, bool deletedHere) {
    // Makes the call harmless for a project that is not shown, so callers need not check first.
    if (port_.activeProjectID() != projectID) return;
    if (!deletedHere) noteLeavingDeletedProject(projectID);
    // Gathers what the planner must not land on. If A is shown and has just been deleted, and B's
    // workspace is also listed as deleted, the list is A and B, which leaves C to open. Passing A
    // alone could move the window from one deleted project to another.
    std::vector<ProjectID> passedOver{projectID};
    for (const auto& binding : port_.sharedProjectBindings()) {
        const bool deleted = std::any_of(port_.sharedWorkspaces().begin(), port_.sharedWorkspaces().end(),
                                         [&](const SharedWorkspace& workspace) {
                                             return workspace.id == binding.workspaceID && workspace.deletedAt;
                                         });
        // The project being left is already the first entry and is not added twice.
        if (deleted && binding.localProjectID != projectID) passedOver.push_back(binding.localProjectID);
    }
    WorkspaceTeardownPlan plan =
        WorkspaceTeardownProjection::plan(passedOver, folder_.projectCatalog(), projectID);
    // Nothing is released: the deleted projects stay here until their restore window ends.
    plan.projectsToRelease.clear();
    // Only the plan's choice of what to open is carried out; bindings, catalog and files are left
    // as they are.
    openAfterRemoval(plan);
}

void ProjectsStore::applyTeardown(WorkspaceTeardownPlan plan) {
    // An empty plan neither releases nor opens a project, so no transaction is needed.
    if (plan.isEmpty()) {
        // A listing that tears nothing down may still mark a workspace deleted.
        settleWritesOfEndedBindings();
        return;
    }
    WorkspaceKernelPort::Transaction transaction(port_);
    // Clears the files of the released projects while their ids are still in the plan; the
    // bindings and catalog entries follow below.
    for (const auto& projectID : plan.projectsToRelease) purgeLocalSharedState(projectID);

    const std::unordered_set<ProjectID> released(plan.projectsToRelease.begin(), plan.projectsToRelease.end());
    // A plan may open another project without releasing one. In that case the bindings and the
    // catalog are not rewritten.
    if (!released.empty()) {
        auto bindings = port_.sharedProjectBindings();
        std::erase_if(bindings, [&](const SharedWorkspaceProjectBinding& binding) {
            return released.contains(binding.localProjectID);
        });
        // Set before persistCatalogAndSharedCache, which also saves the shared cache: in the other
        // order the released bindings would be written to disk again.
        port_.setSharedProjectBindings(std::move(bindings));
        WorkspaceProjectCatalog catalog = folder_.projectCatalog();
        std::erase_if(catalog.projects, [&](const WorkspaceProject& project) { return released.contains(project.id); });
        (void)persistCatalogAndSharedCache(std::move(catalog));
    }
    // Follows the removal, so that switching or creating works on a catalog without the released
    // projects.
    openAfterRemoval(plan);
    // Has to come after the window has moved, because the settling passes over the active project.
    // Run earlier, it would skip a released project that was still shown.
    settleWritesOfEndedBindings();
}

void ProjectsStore::purgeLocalSharedState(const ProjectID& projectID) {
    // Without runtime paths there is no event cache to clear and no cached count to reset.
    if (folder_.runtimePaths()) {
        if (auto url = folder_.runtimePaths()->sharedEventCacheURL(projectID)) {
            // The store is copied into the task, which may run after this method has returned.
            const SharedProjectEventCacheStore cache(*url);
            // On the cache writer's queue, so that it cannot interleave with an append.
            folder_.sharedEventCacheWriter().serialExecutor().submit([cache] { cache.clear(); });
        }
        // Forgets the cached event count along with the cache; nullopt means no count, as opposed
        // to a count of zero.
        sync_.noteSharedCachedEventCount(std::nullopt, projectID);
    }
    if (folder_.projectRepository()) {
        // Removal is best effort: a log or folder that cannot be deleted does not keep the project
        // from being released.
        if (auto log = folder_.projectRepository()->eventLogURL(projectID)) (void)PlatformFiles::removeFile(*log);
        if (auto folder = folder_.projectRepository()->paths().attachmentsDirectory(projectID)) {
            (void)WorkspaceProjectRepository::removeFolderRecursively(*folder);
        }
    }
}

std::expected<void, std::string> ProjectsStore::persistCatalogAndSharedCache(WorkspaceProjectCatalog catalog) {
    if (folder_.projectRepository()) {
        // The file is written before memory changes, so a catalog that could not be saved is not
        // shown either.
        if (auto saved = folder_.projectRepository()->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
    }
    folder_.applyProjectCatalog(std::move(catalog));
    // Written last, after the catalog is in place; callers that change bindings set them before
    // calling this method.
    return folder_.saveSharedCache();
}

void ProjectsStore::handleWorkspaceDeleted(ProjectID projectID) {
    // Told as one change, once the window has left the project. Told while it is still
    // open, the hand-backs below would reach the place their text was typed in (a comment
    // under the assumption the heads-up shows, say), which takes it back into its editor
    // and drops the hand-back; that editor then goes with the project, and the text with it.
    WorkspaceKernelPort::Transaction transaction(port_);
    // Whatever stays of the project here, nothing owed to it can be sent any more.
    (void)sharedBoard_.sharedEditSession().settleEndedBinding(projectID,
                                                              std::string(StrandedSharedWrites::deletedSentence));
    // The listing decides between the two endings. A bound workspace that is still listed keeps
    // its local copy, while one missing from the listing, or a project without a binding, is torn
    // down.
    if (const auto binding = port_.sharedProjectBinding(projectID)) {
        const bool listed =
            std::any_of(port_.sharedWorkspaces().begin(), port_.sharedWorkspaces().end(),
                        [&](const SharedWorkspace& workspace) { return workspace.id == binding->workspaceID; });
        if (listed) {
            // Listed as deleted, inside its restore window: kept for a restore, but no
            // longer a project to work in.
            moveOffDeletedProject(projectID);
            // Cleared because the deletion has been dealt with; a caller that sees it as a failure
            // sets its own message afterwards.
            port_.setLastError(std::nullopt);
            return;
        }
    }
    // Comes before the teardown, which removes the catalog entry and the binding that the notice
    // takes its name from.
    noteLeavingDeletedProject(projectID);
    std::vector<ProjectID> released{projectID};
    // The active project is passed in so that the plan can tell whether the window has to move.
    applyTeardown(WorkspaceTeardownProjection::plan(released, folder_.projectCatalog(), port_.activeProjectID()));
    port_.setLastError(std::nullopt);
}

bool ProjectsStore::canDecideWorkspaceDeletion() const {
    return ProjectCatalogProjection::canDecideWorkspaceDeletion(account_.syncAuthorizationUserID(),
                                                                account_.hasAcceptedWorkspaceListing());
}

// --- Local deletion and restore

bool ProjectsStore::deleteLocalProject(ProjectID projectID) {
    // A bound project has to go through the server calls above, or its workspace would live on
    // there while the local copy was marked deleted.
    if (port_.sharedProjectBinding(projectID)) {
        port_.setLastError("Shared projects are deleted or left from Team settings.");
        return false;
    }
    auto found = std::find_if(folder_.projectCatalog().projects.begin(), folder_.projectCatalog().projects.end(),
                              [&](const WorkspaceProject& project) { return project.id == projectID; });
    // An unknown project and one already deleted are refused without a message. The second case
    // also keeps the first deletion time, so that deleting again does not lengthen the restore
    // window.
    if (found == folder_.projectCatalog().projects.end() || found->isDeleted()) return false;
    // Planned on the catalog as it was before the deletion, and carried out once the save has
    // succeeded. The plan's release list is not applied: the log and attachments stay for a
    // restore.
    const WorkspaceTeardownPlan plan = WorkspaceTeardownProjection::plan(projectID, folder_.projectCatalog(), port_.activeProjectID());
    // The mark is set on a copy, so a catalog file that cannot be written leaves the project
    // undeleted in memory.
    WorkspaceProjectCatalog next = folder_.projectCatalog();
    for (auto& project : next.projects) {
        if (project.id == projectID) project.deletedAt = clock_.now();
    }
    if (auto saved = persistCatalogAndSharedCache(std::move(next)); !saved) {
        port_.setLastError(saved.error());
        return false;
    }
    // The window leaves the project after the deletion is stored; a failed save returns above with
    // the project still open.
    openAfterRemoval(plan);
    port_.setLastError(std::nullopt);
    return true;
}

bool ProjectsStore::restoreLocalProject(ProjectID projectID) {
    auto found = std::find_if(folder_.projectCatalog().projects.begin(), folder_.projectCatalog().projects.end(),
                              [&](const WorkspaceProject& project) { return project.id == projectID; });
    // A project that is unknown or not deleted has nothing to restore and gives false without a
    // message.
    if (found == folder_.projectCatalog().projects.end() || !found->deletedAt) return false;
    // The window's end is exclusive. With a deletion at second 1000 and a retention of 500, a
    // restore works at 1499 and is refused at 1500, even if the purge has not yet run.
    if (!(found->deletedAt->addingSeconds(WorkspaceLifecycle::retention) > clock_.now())) return false;
    WorkspaceProjectCatalog next = folder_.projectCatalog();
    for (auto& project : next.projects) {
        // Clearing the time is the whole restore, since deleting set nothing else on the entry.
        // The window stays on the project it shows.
        if (project.id == projectID) project.deletedAt.reset();
    }
    if (auto saved = persistCatalogAndSharedCache(std::move(next)); !saved) {
        port_.setLastError(saved.error());
        return false;
    }
    port_.setLastError(std::nullopt);
    return true;
}

// What is listed depends on the current time as well as the catalog, so the answer can change
// without a change to any project.
std::vector<WorkspaceProject> ProjectsStore::recentlyDeletedProjects() const {
    return folder_.projectCatalog().deletedProjects(clock_.now());
}

void ProjectsStore::purgeExpiredDeletedProjects() {
    if (!folder_.projectRepository()) return;
    std::unordered_set<ProjectID> protectedIDs;
    // Bound projects are protected whatever their deletion time says: their removal is decided by
    // the workspace's state and goes through applyTeardown, which drops the binding too.
    for (const auto& binding : port_.sharedProjectBindings()) protectedIDs.insert(binding.localProjectID);
    auto purge = folder_.projectRepository()->purgeExpiredDeletedProjects(folder_.projectCatalog(), protectedIDs, clock_.now(),
                                                                WorkspaceProjectRepository::removeFolderRecursively);
    // The catalog is published when something was purged. A failed purge or one that found nothing
    // leaves memory as it is and raises no error.
    if (purge && !purge->purged.empty()) folder_.applyProjectCatalog(std::move(purge->catalog));
}

}  // namespace dovede
