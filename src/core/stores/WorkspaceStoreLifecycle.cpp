// How projects leave and come back: the shared lifecycle calls to the workspace server,
// tearing down the local traces of projects gone from this account, and the local
// recently deleted list with its restore window and purge.
#include <algorithm>

#include "core/models/WorkspaceSnapshotQueries.hpp"
#include "core/projections/WorkspaceTeardownProjection.hpp"
#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/SharedProjectEventCacheStore.hpp"
#include "core/stores/SharedProjectEventCacheWriter.hpp"
#include "core/stores/SharedWorkspaceFailureText.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/support/PlatformFiles.hpp"

namespace dovede {

namespace {

// Given to the project that is created when a removal leaves no other project to switch to.
constexpr std::string_view freshProjectName = "Vizaduze";

}  // namespace

std::string WorkspaceStore::sharedMessage(const SharedWorkspaceAPIError& error) {
    return sharedWorkspaceFailureText(error);
}

// --- Shared lifecycle calls

std::optional<UUID> WorkspaceStore::sharedWorkspaceIDOrRefuse(const ProjectID& projectID) {
    const auto binding = sharedProjectBinding(projectID);
    if (!binding) {
        // The reason is recorded here, so the callers need only return false when they get no ID.
        setLastError("That project is not a shared project.");
        return std::nullopt;
    }
    return binding->workspaceID;
}

// Keeps the local project even on success, since a deleted workspace can still be brought back by
// restoreSharedProject.
Task<bool> WorkspaceStore::deleteSharedProject(ProjectID projectID) {
    const auto bound = sharedWorkspaceIDOrRefuse(projectID);
    if (!bound) co_return false;
    const UUID workspaceID = *bound;
    // Only built here. It runs later, once performLifecycleMutation has a client and an access
    // token to give it.
    LifecycleOperation operation = [workspaceID](std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                 std::string accessToken) {
        return client->deleteWorkspace(workspaceID, std::move(accessToken));
    };
    const bool done = co_await performLifecycleMutation(projectID, LifecycleOutcome::keepLocal, std::move(operation));
    co_return done;
}

Task<bool> WorkspaceStore::restoreSharedProject(ProjectID projectID) {
    const auto bound = sharedWorkspaceIDOrRefuse(projectID);
    if (!bound) co_return false;
    const UUID workspaceID = *bound;
    LifecycleOperation operation = [workspaceID](std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                 std::string accessToken) {
        // The server answers a restore with the workspace itself, which is dropped to fit the
        // common operation type. The refresh after a successful call is what brings the shared
        // state up to date.
        return discardingResult(client->restoreWorkspace(workspaceID, std::move(accessToken)));
    };
    const bool done =
        co_await performLifecycleMutation(projectID, LifecycleOutcome::keepLocal, std::move(operation), false);
    co_return done;
}

Task<bool> WorkspaceStore::leaveSharedProject(ProjectID projectID) {
    const auto bound = sharedWorkspaceIDOrRefuse(projectID);
    if (!bound) co_return false;
    const UUID workspaceID = *bound;
    LifecycleOperation operation = [workspaceID](std::shared_ptr<SharedWorkspaceAPIClienting> client,
                                                 std::string accessToken) {
        return client->leaveWorkspace(workspaceID, std::move(accessToken));
    };
    // After leaving, the account has no more part in the project, so its local traces are torn
    // down, but only once the server has agreed.
    const bool done =
        co_await performLifecycleMutation(projectID, LifecycleOutcome::releaseLocal, std::move(operation));
    co_return done;
}

Task<bool> WorkspaceStore::transferOwnership(ProjectID projectID, UUID newOwnerUserID, bool alsoLeave) {
    const auto bound = sharedWorkspaceIDOrRefuse(projectID);
    if (!bound) co_return false;
    const UUID workspaceID = *bound;
    LifecycleOperation operation = [workspaceID, newOwnerUserID, alsoLeave](
                                       std::shared_ptr<SharedWorkspaceAPIClienting> client, std::string accessToken) {
        return client->transferOwnership(workspaceID, newOwnerUserID, alsoLeave, std::move(accessToken));
    };
    // Handing over with alsoLeave set releases the local project just as leaving does. With it
    // unset the user remains a member and the project stays.
    const LifecycleOutcome outcome = alsoLeave ? LifecycleOutcome::releaseLocal : LifecycleOutcome::keepLocal;
    const bool done = co_await performLifecycleMutation(projectID, outcome, std::move(operation), false);
    co_return done;
}

// Takes the task by value, so the call lives in this coroutine's frame until it has finished. An
// error passes through unchanged.
Task<std::expected<void, SharedWorkspaceAPIError>> WorkspaceStore::discardingResult(
    Task<std::expected<SharedWorkspace, SharedWorkspaceAPIError>> call) {
    auto result = co_await std::move(call);
    if (!result) co_return std::unexpected(result.error());
    co_return std::expected<void, SharedWorkspaceAPIError>{};
}

// The common road for the four shared lifecycle calls: check the client, get a session, run the
// operation, then settle local state by its result. The working flag is raised only after both
// checks, and each way out after that lowers it again; a new exit must do the same or the flag
// stays up.
Task<bool> WorkspaceStore::performLifecycleMutation(ProjectID projectID, LifecycleOutcome outcome,
                                                    LifecycleOperation operation, bool workspaceGoneIsSuccess) {
    if (!sharedAPIClient_) {
        setLastError("Not signed in to the workspace server.");
        co_return false;
    }
    const std::optional<AuthSession> session = co_await currentSession(std::nullopt);
    if (!session) {
        setLastError("Session expired. Sign in again.");
        co_return false;
    }
    // An own share of the client keeps it alive through the await, even if the member is replaced
    // meanwhile.
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = sharedAPIClient_;
    setSharedWorkspaceWorking(true);
    const std::expected<void, SharedWorkspaceAPIError> result =
        co_await operation(client, session->tokens.accessToken);

    if (result) {
        setLastError(std::nullopt);
        // The teardown comes before the refresh, so the sync already finds the binding of a
        // released project gone.
        if (outcome == LifecycleOutcome::releaseLocal) {
            std::vector<ProjectID> released{projectID};
            applyTeardown(WorkspaceTeardownProjection::plan(released, projectCatalog_, activeProjectID_));
        }
        if (sharedSync_) {
            const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
            co_await sync->refreshSharedWorkspaceState();
        }
        setSharedWorkspaceWorking(false);
        co_return true;
    }
    if (result.error().is<SharedWorkspaceAPIError::WorkspaceDeleted>()) {
        // This clears the last error on both of its ways out, so the message for a restore or
        // handover that failed has to be set after it.
        handleWorkspaceDeleted(projectID);
        setSharedWorkspaceWorking(false);
        if (workspaceGoneIsSuccess) co_return true;
        // Restoring or handing over a workspace that no longer exists did not happen.
        setLastError(std::string(workspaceGoneMessage));
        co_return false;
    }
    // Any other failure leaves the project, its binding and its files untouched, so the user can
    // try again.
    setLastError(sharedMessage(result.error()));
    setSharedWorkspaceWorking(false);
    co_return false;
}

// Made on first use and then shared, so that all work submitted through it goes onto one serial
// queue.
SharedProjectEventCacheWriter& WorkspaceStore::sharedEventCacheWriter() {
    if (!sharedEventCacheWriter_) {
        sharedEventCacheWriter_ = std::make_unique<SharedProjectEventCacheWriter>(runtime_.backgroundExecutor);
    }
    return *sharedEventCacheWriter_;
}

// --- Teardown

void WorkspaceStore::applyTeardown(WorkspaceTeardownPlan plan) {
    // Leaves before a transaction is opened, so an empty plan causes no stir at all.
    if (plan.isEmpty()) return;
    // Stays open to the end of the function, so the bindings, the catalog and the active project
    // change within one transaction.
    Transaction transaction(*this);
    for (const auto& projectID : plan.projectsToRelease) purgeLocalSharedState(projectID);

    const std::unordered_set<ProjectID> released(plan.projectsToRelease.begin(), plan.projectsToRelease.end());
    // A plan may have nothing to release and still name a next project; then nothing is saved here
    // and only the switch below is made.
    if (!released.empty()) {
        auto bindings = sharedProjectBindings_;
        std::erase_if(bindings, [&](const SharedWorkspaceProjectBinding& binding) {
            return released.contains(binding.localProjectID);
        });
        // Must come before the catalog is persisted, because saveSharedCache writes the bindings
        // as the store holds them at that moment.
        setSharedProjectBindings(std::move(bindings));
        WorkspaceProjectCatalog catalog = projectCatalog_;
        // Released projects are taken out of the catalog altogether. Local deletion only sets
        // deletedAt, which is why those can be restored and these cannot.
        std::erase_if(catalog.projects, [&](const WorkspaceProject& project) { return released.contains(project.id); });
        (void)persistCatalogAndSharedCache(std::move(catalog));
    }
    if (plan.nextActiveProjectID) {
        switchProject(*plan.nextActiveProjectID);
    } else if (plan.needsFreshLocalProject) {
        (void)createProject(freshProjectName, false);
    }
}

// Removes the files only: the shared event cache, the event log and the attachments folder. The
// catalog entry and the binding are left to applyTeardown. File removal is best effort, and a
// failure does not stop the teardown.
void WorkspaceStore::purgeLocalSharedState(const ProjectID& projectID) {
    if (runtimePaths_) {
        if (auto url = runtimePaths_->sharedEventCacheURL(projectID)) {
            const SharedProjectEventCacheStore cache(*url);
            // On the cache writer's queue, so that it cannot interleave with an append.
            sharedEventCacheWriter().serialExecutor().submit([cache] { cache.clear(); });
        }
        // The count is dropped at once, without waiting for the queued clear to run.
        sync_->noteSharedCachedEventCount(std::nullopt, projectID);
    }
    if (projectRepository_) {
        if (auto log = projectRepository_->eventLogURL(projectID)) (void)PlatformFiles::removeFile(*log);
        if (auto folder = projectRepository_->paths().attachmentsDirectory(projectID)) {
            (void)WorkspaceProjectRepository::removeFolderRecursively(*folder);
        }
    }
}

std::expected<void, std::string> WorkspaceStore::persistCatalogAndSharedCache(WorkspaceProjectCatalog catalog) {
    if (projectRepository_) {
        // Saved before it is applied, so a failed write leaves the catalog in memory as it was.
        if (auto saved = projectRepository_->save(catalog); !saved) {
            return std::unexpected(saved.error().errorDescription());
        }
    }
    applyProjectCatalog(std::move(catalog));
    return saveSharedCache();
}

std::expected<void, std::string> WorkspaceStore::saveSharedCache() {
    // Having no cache store counts as success, not as an error.
    if (!sharedCacheStore_) return {};
    // A file that cannot be read may still hold a creation in flight (or bindings of a
    // newer schema): it is left as it is rather than written over with what is known here.
    auto envelope = sharedCacheStore_->load();
    if (!envelope) return std::unexpected(envelope.error().errorDescription());
    SharedWorkspaceCacheEnvelope next = std::move(*envelope);
    // Only the bindings are replaced. Everything else in the envelope goes back as it was loaded.
    next.bindings = sharedProjectBindings_;
    if (auto saved = sharedCacheStore_->save(next); !saved) return std::unexpected(saved.error().errorDescription());
    return {};
}

// Decides what a "workspace deleted" answer means for the local project. If the workspace is still
// in the current listing, the project is kept; if it is not listed, or the project has no binding,
// the project is torn down.
void WorkspaceStore::handleWorkspaceDeleted(ProjectID projectID) {
    if (const auto binding = sharedProjectBinding(projectID)) {
        // Presence alone counts, whatever the entry's deletedAt says. A workspace that is marked
        // deleted but still listed therefore keeps its local project, and with it the chance of a
        // restore.
        const bool listed =
            std::any_of(sharedWorkspaces_.begin(), sharedWorkspaces_.end(),
                        [&](const SharedWorkspace& workspace) { return workspace.id == binding->workspaceID; });
        if (listed) {
            setLastError(std::nullopt);
            return;
        }
    }
    std::vector<ProjectID> released{projectID};
    applyTeardown(WorkspaceTeardownProjection::plan(released, projectCatalog_, activeProjectID_));
    setLastError(std::nullopt);
}

// For a signed-in user, a workspace missing from the list proves nothing until a listing has been
// accepted. Without an authorized user there is no listing to wait for.
bool WorkspaceStore::canDecideWorkspaceDeletion() const {
    if (!syncAuthorizationUserID_) return true;
    return hasAcceptedWorkspaceListing_;
}

std::optional<ProjectID> WorkspaceStore::localProjectID(const UUID& workspaceID) const {
    for (const auto& binding : sharedProjectBindings_) {
        if (binding.workspaceID == workspaceID) return binding.localProjectID;
    }
    return std::nullopt;
}

// Empty when the project has no binding, when its workspace is not listed, and when it is listed
// without a deletion time. Only a listed, deleted workspace yields a lifecycle.
std::optional<WorkspaceLifecycle> WorkspaceStore::deletedLifecycle(const ProjectID& projectID) const {
    const auto binding = sharedProjectBinding(projectID);
    if (!binding) return std::nullopt;
    for (const auto& workspace : sharedWorkspaces_) {
        if (workspace.id != binding->workspaceID) continue;
        if (!workspace.deletedAt) return std::nullopt;
        return workspace.lifecycle();
    }
    return std::nullopt;
}

// --- Local deletion and restore

bool WorkspaceStore::deleteLocalProject(ProjectID projectID) {
    if (sharedProjectBinding(projectID)) {
        setLastError("Shared projects are deleted or left from Team settings.");
        return false;
    }
    auto found = std::find_if(projectCatalog_.projects.begin(), projectCatalog_.projects.end(),
                              [&](const WorkspaceProject& project) { return project.id == projectID; });
    // A second deletion is refused, so it cannot move deletedAt forward and start the restore
    // window anew.
    if (found == projectCatalog_.projects.end() || found->isDeleted()) return false;
    // Worked out while the project is still live in the catalog. Only the plan's choice of the
    // next project is used below; its files are not purged, since a restore needs them.
    const WorkspaceTeardownPlan plan = WorkspaceTeardownProjection::plan(projectID, projectCatalog_, activeProjectID_);
    // The change is made on a copy, so the live catalog keeps its state if the save fails. After
    // persisting, found must not be used, as the catalog it points into has been replaced.
    WorkspaceProjectCatalog next = projectCatalog_;
    for (auto& project : next.projects) {
        if (project.id == projectID) project.deletedAt = clock_();
    }
    if (auto saved = persistCatalogAndSharedCache(std::move(next)); !saved) {
        setLastError(saved.error());
        return false;
    }
    // Moves off the deleted project only after the deletion has been saved.
    if (plan.nextActiveProjectID) {
        switchProject(*plan.nextActiveProjectID);
    } else if (plan.needsFreshLocalProject) {
        (void)createProject(freshProjectName, false);
    }
    setLastError(std::nullopt);
    return true;
}

bool WorkspaceStore::restoreLocalProject(ProjectID projectID) {
    auto found = std::find_if(projectCatalog_.projects.begin(), projectCatalog_.projects.end(),
                              [&](const WorkspaceProject& project) { return project.id == projectID; });
    if (found == projectCatalog_.projects.end() || !found->deletedAt) return false;
    // The end of the window is already too late. With a retention of 100 seconds and a deletion at
    // 1000, a restore at 1099 passes and one at 1100 is refused.
    if (!(found->deletedAt->addingSeconds(WorkspaceLifecycle::retention) > clock_())) return false;
    WorkspaceProjectCatalog next = projectCatalog_;
    for (auto& project : next.projects) {
        // Clearing the mark is all a restore takes, because the files were never removed. The
        // active project is not changed.
        if (project.id == projectID) project.deletedAt.reset();
    }
    if (auto saved = persistCatalogAndSharedCache(std::move(next)); !saved) {
        setLastError(saved.error());
        return false;
    }
    setLastError(std::nullopt);
    return true;
}

std::vector<WorkspaceProject> WorkspaceStore::recentlyDeletedProjects() const {
    // The time is read on each call, so the answer can change between calls without any change to
    // the catalog.
    return projectCatalog_.deletedProjects(clock_());
}

// Does nothing without a repository, not even to the catalog in memory.
void WorkspaceStore::purgeExpiredDeletedProjects() {
    if (!projectRepository_) return;
    std::unordered_set<ProjectID> protectedIDs;
    // Projects still bound to a workspace are named as protected, so that local expiry does not
    // take away something the shared side still refers to.
    for (const auto& binding : sharedProjectBindings_) protectedIDs.insert(binding.localProjectID);
    auto purge = projectRepository_->purgeExpiredDeletedProjects(projectCatalog_, protectedIDs, clock_(),
                                                                WorkspaceProjectRepository::removeFolderRecursively);
    // The catalog is replaced only when something was purged. A failed purge is passed over in
    // silence and leaves the catalog as it was, for a later call to try again.
    if (purge && !purge->purged.empty()) applyProjectCatalog(std::move(purge->catalog));
}

}  // namespace dovede
