// Binding the one store of the process to the signed-in account's own data folder, and
// forgetting what belonged to the previous account.
#include <algorithm>
#include <regex>

#include "core/models/UUIDWorkspaceIDGenerator.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/AccountDataRead.hpp"
#include "core/stores/PendingWorkspaceImportStore.hpp"
#include "core/stores/SharedEditSession.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/connections/ConnectionsStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/introduction/IntroductionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/support/EmailAddress.hpp"
#include "core/support/SystemWorkspaceClock.hpp"
#include "core/support/TaskAwaitables.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/people/PeopleStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"

namespace dovede {

namespace {

// A base address the server client can use: a scheme, "://" and a host.
bool isUsableBaseURL(const std::string& text) {
    static const std::regex pattern(R"(^[A-Za-z][A-Za-z0-9+.\-]*://[^\s/?#]+[^\s]*$)");
    return std::regex_match(text, pattern);
}

}  // namespace

std::string WorkspaceStore::accountKey(std::string_view email) { return EmailAddress::normalized(email); }

void WorkspaceStore::loadWorkspace(const AuthSession& session, const std::string& apiBaseURLString,
                                   SessionProvider provider) {
    Transaction transaction(*this);
    auto paths = beginAccountLoad(session, apiBaseURLString, std::move(provider));
    if (!paths) return;
    finishAccountLoad(session, readAccountData(*paths, dataClockSource(), dataIDSource()));
}

Task<void> WorkspaceStore::loadWorkspaceInBackground(AuthSession session, std::string apiBaseURLString,
                                                     SessionProvider provider) {
    std::optional<WorkspaceRuntimePaths> paths;
    {
        Transaction transaction(*this);
        paths = beginAccountLoad(session, apiBaseURLString, std::move(provider));
    }
    if (!paths) co_return;
    // The files are read and the history replayed on a worker; the store itself changes
    // only here on the main thread, in one transaction, once everything is read.
    auto read = [paths = *paths, clock = dataClockSource(), ids = dataIDSource()] {
        return readAccountData(paths, clock, ids);
    };
    auto result = co_await runInBackground(runtime_.backgroundExecutor, runtime_.mainQueue, read);
    Transaction transaction(*this);
    finishAccountLoad(session, std::move(result));
}

std::optional<WorkspaceRuntimePaths> WorkspaceStore::beginAccountLoad(const AuthSession& session,
                                                                      const std::string& apiBaseURLString,
                                                                      SessionProvider provider) {
    const std::string key = accountKey(session.user.email);
    loadedSession_ = session;
    ++stateRevision_;
    sessionProvider_ = std::move(provider);
    if (isUsableBaseURL(apiBaseURLString)) {
        if (sharedAPIClient_) {
            sharedAPIClient_->setBaseURL(apiBaseURLString);
        } else if (sharedAPIClientFactory_) {
            sharedAPIClient_ = sharedAPIClientFactory_(apiBaseURLString);
        }
    }

    if (loadedWorkspaceAccountEmail_ == key) {
        // The same account signed in again: its local projects stay as they are.
        if (sharedSync_) sharedSync_->restoreKeptSharedEdits();
        sharedEditSession_->restoreKeptSharedEdits();
        startSharedRefresh();
        return std::nullopt;
    }

    forgetPreviousAccountState();
    // Until the new account's data is in place the store is bound to no account, so a
    // load that never finishes is started again in full by the next one.
    loadedWorkspaceAccountEmail_.reset();

    auto paths = runtimePathsResolver_(key);
    if (!paths) {
        enterLoadFailure(paths.error().description, key);
        return std::nullopt;
    }
    return std::move(*paths);
}

void WorkspaceStore::finishAccountLoad(const AuthSession& session, std::expected<AccountDataRead, std::string> read) {
    const std::string key = accountKey(session.user.email);
    if (!read) return enterLoadFailure(read.error(), key);
    const bool activeIsShared = read->activeIsShared;
    const auto paths = read->repository->paths();

    projectRepository_ = read->repository;
    installProject(read->catalog.activeProjectID, std::move(read->activeSession));
    runtimePaths_ = paths;
    sharedCacheStore_ = read->cacheStore;
    pendingWorkspaceImportStore_ = std::make_shared<PendingWorkspaceImportStore>(paths.pendingWorkspaceImportURL());

    projectsStore_->applyProjectCatalog(std::move(read->catalog));
    if (sharedSync_) sharedSync_->restoreKeptSharedEdits();
    sharedEditSession_->restoreKeptSharedEdits();

    setSnapshot(std::move(read->snapshot));
    resetPerProjectState();
    setSharedProjectBindings(std::move(read->bindings));
    selection_->setSelectedNavigation(NavigationSection::work);
    selection_->setIsCreatingTask(false);
    deletion_->clearUndoableDelete();
    deletion_->clearPendingCompletedDeletion(std::nullopt);
    setLoadedAccountEmail(key);
    loadedWorkspaceAccountEmail_ = key;
    localDataUnavailableMessage_.reset();
    setLastError(std::nullopt);

    if (!activeIsShared) introduction_->seedIntroductionIfNeeded(session.user);
    if (const auto project = ProjectCatalogProjection::activeProject(projects_, activeProjectID_); !project || !project->introductionVersion) {
        people_->ensureCurrentAccountPersonIfNeeded();
    }
    selection_->sanitizeSelection();

    if (!activeIsShared) {
        attachments_->garbageCollectLocalAttachmentBlobs(false);
    } else if (sharedSync_) {
        sharedSync_->hydrateActiveSharedProjectFromCache();
    }
    projectsStore_->purgeExpiredDeletedProjects();
    startSharedRefresh();
}

void WorkspaceStore::enterLoadFailure(const std::string& description, const std::string& key) {
    projectRepository_.reset();
    installMemoryProject();
    sharedCacheStore_.reset();
    runtimePaths_.reset();
    pendingWorkspaceImportStore_.reset();

    projectsStore_->applyProjectCatalog(WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
    setSnapshot(WorkspaceSnapshot::empty());
    resetPerProjectState();
    setSharedProjectBindings({});
    selection_->setSelectedNavigation(NavigationSection::work);
    selection_->setIsCreatingTask(false);
    deletion_->clearUndoableDelete();
    deletion_->clearPendingCompletedDeletion(std::nullopt);

    // The views show whose data failed; the store stays unbound, so that the next load of
    // the same account reads the local data again instead of keeping this empty state.
    setLoadedAccountEmail(key);
    loadedWorkspaceAccountEmail_.reset();
    selection_->sanitizeSelection();

    std::string sentence = std::string(localDataUnavailablePrefix) + description;
    localDataUnavailableMessage_ = sentence;
    setLastError(std::move(sentence));
}

void WorkspaceStore::forgetPreviousAccountState() {
    agents_->resetAgentPresentation();
    if (sharedSync_) sharedSync_->forgetSharedEdits();
    sharedEditSession_->forgetSharedEdits();
    ++availabilityRequestRevision_;
    connections_->forgetAccount();
    setSharedWorkspaces({});
    sharing_->setPendingInvitations({});
    sharing_->setSharedNotifications({});
    teams_->setTeamsState(TeamsLoadState::unknown());
    hasAcceptedWorkspaceListing_ = false;
    ++stateRevision_;
    syncAuthorizationUserID_.reset();
}

void WorkspaceStore::resetPerProjectState() {
    setSharedTaskOwners({});
    sharedTaskResponsibilityState_ = TaskResponsibilityState::empty();
    ++stateRevision_;
    attachments_->forgetCleanupDebt();
}

void WorkspaceStore::startSharedRefresh() {
    if (!sharedSync_) return;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    taskScope_.start(sync->refreshSharedWorkspaceState());
}

// --- Installing a project: the one road by which a project's session becomes the store's

std::shared_ptr<const WorkspaceClock> WorkspaceStore::dataClockSource() const {
    return dataClock_ ? dataClock_ : std::make_shared<SystemWorkspaceClock>();
}

std::shared_ptr<WorkspaceIDGenerating> WorkspaceStore::dataIDSource() const {
    return dataIDGenerator_ ? dataIDGenerator_ : std::make_shared<UUIDWorkspaceIDGenerator>();
}

std::expected<WorkspaceProjectSession, std::string> WorkspaceStore::openProjectSession(
    const WorkspaceProjectRepository& repository, const ProjectID& projectID) const {
    return WorkspaceProjectSession::open(repository, projectID, dataClockSource(), dataIDSource());
}

void WorkspaceStore::installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened) {
    if (!opened && projectRepository_) {
        if (auto made = openProjectSession(*projectRepository_, projectID)) opened = std::move(*made);
    }
    if (opened) {
        project_ = std::move(*opened);
    } else {
        installMemoryProject();
    }
    project_.setAttachmentBlobStore(attachments_->makeAttachmentBlobStore(projectID));
}

}  // namespace dovede
