// Binding the one store of the process to the signed-in account's own data folder, and
// forgetting what belonged to the previous account.
#include <algorithm>
#include <regex>

#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/PendingWorkspaceImportStore.hpp"
#include "core/stores/SharedEditSession.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/EmailAddress.hpp"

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
    const std::string key = accountKey(session.user.email);
    loadedSession_ = session;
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
        return;
    }

    forgetPreviousAccountState();

    auto paths = runtimePathsResolver_(key);
    if (!paths) return enterLoadFailure(paths.error().description, key);

    auto repository =
        std::make_shared<WorkspaceProjectRepository>(*paths, nullptr, dataClockSource(), dataIDSource());
    auto catalog = repository->loadCatalog();
    if (!catalog) return enterLoadFailure(catalog.error().errorDescription(), key);

    auto cacheStore = std::make_shared<SharedWorkspaceCacheStore>(paths->sharedWorkspaceCacheURL());
    auto envelope = cacheStore->load();
    if (!envelope) return enterLoadFailure(envelope.error().errorDescription(), key);

    // Introduction projects are local sandboxes: a binding that points at one is stale.
    std::unordered_set<ProjectID> introductionIDs;
    for (const auto& project : catalog->projects) {
        if (project.introductionVersion) introductionIDs.insert(project.id);
    }
    std::vector<SharedWorkspaceProjectBinding> kept;
    for (const auto& binding : envelope->bindings) {
        if (!introductionIDs.contains(binding.localProjectID)) kept.push_back(binding);
    }
    if (kept != envelope->bindings) {
        envelope->bindings = kept;
        if (auto saved = cacheStore->save(*envelope); !saved) {
            return enterLoadFailure(saved.error().errorDescription(), key);
        }
    }

    // Even a shared active project needs a folder for its local attachment commands. Its
    // history is read through the dispatcher that will write it.
    auto opened = openProjectSession(*repository, catalog->activeProjectID);
    if (!opened) return enterLoadFailure(opened.error(), key);
    const bool activeIsShared =
        std::any_of(kept.begin(), kept.end(), [&](const SharedWorkspaceProjectBinding& binding) {
            return binding.localProjectID == catalog->activeProjectID;
        });
    WorkspaceSnapshot loaded = WorkspaceSnapshot::empty();
    if (!activeIsShared) {
        auto replayed = opened->loadSnapshot();
        if (!replayed) return enterLoadFailure(replayed.error(), key);
        loaded = std::move(*replayed);
    }

    projectRepository_ = repository;
    installProject(catalog->activeProjectID, std::move(*opened));
    runtimePaths_ = *paths;
    sharedCacheStore_ = cacheStore;
    pendingWorkspaceImportStore_ = std::make_shared<PendingWorkspaceImportStore>(paths->pendingWorkspaceImportURL());

    applyProjectCatalog(std::move(*catalog));
    if (sharedSync_) sharedSync_->restoreKeptSharedEdits();
    sharedEditSession_->restoreKeptSharedEdits();

    setSnapshot(std::move(loaded));
    resetPerProjectState();
    setSharedProjectBindings(std::move(kept));
    setSelectedNavigation(NavigationSection::work);
    setIsCreatingTask(false);
    deletion_->clearUndoableDelete();
    deletion_->clearPendingCompletedDeletion(std::nullopt);
    setLoadedAccountEmail(key);
    loadedWorkspaceAccountEmail_ = key;
    localDataUnavailableMessage_.reset();
    setLastError(std::nullopt);

    if (!activeIsShared) seedIntroductionIfNeeded(session.user);
    if (const auto project = activeProject(); !project || !project->introductionVersion) {
        ensureCurrentAccountPersonIfNeeded();
    }
    sanitizeSelection(presentation_.displayMode);

    if (!activeIsShared) {
        garbageCollectLocalAttachmentBlobs(false);
    } else if (sharedSync_) {
        sharedSync_->hydrateActiveSharedProjectFromCache();
    }
    purgeExpiredDeletedProjects();
    startSharedRefresh();
}

void WorkspaceStore::enterLoadFailure(const std::string& description, const std::string& key) {
    projectRepository_.reset();
    installMemoryProject();
    sharedCacheStore_.reset();
    runtimePaths_.reset();
    pendingWorkspaceImportStore_.reset();

    applyProjectCatalog(WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
    setSnapshot(WorkspaceSnapshot::empty());
    resetPerProjectState();
    setSharedProjectBindings({});
    setSelectedNavigation(NavigationSection::work);
    setIsCreatingTask(false);
    deletion_->clearUndoableDelete();
    deletion_->clearPendingCompletedDeletion(std::nullopt);

    // The views show whose data failed; the store stays unbound, so that the next load of
    // the same account reads the local data again instead of keeping this empty state.
    setLoadedAccountEmail(key);
    loadedWorkspaceAccountEmail_.reset();
    sanitizeSelection(presentation_.displayMode);

    std::string sentence = std::string(localDataUnavailablePrefix) + description;
    localDataUnavailableMessage_ = sentence;
    setLastError(std::move(sentence));
}

void WorkspaceStore::forgetPreviousAccountState() {
    resetAgentPresentation();
    if (sharedSync_) sharedSync_->forgetSharedEdits();
    sharedEditSession_->forgetSharedEdits();
    ++availabilityRequestRevision_;
    ++agentConnectionsRequestRevision_;
    ++agentReportingRequestRevision_;
    setSharedWorkspaces({});
    sharing_->setPendingInvitations({});
    sharing_->setSharedNotifications({});
    setTeamsState(TeamsLoadState::unknown());
    hasAcceptedWorkspaceListing_ = false;
    syncAuthorizationUserID_.reset();
}

void WorkspaceStore::resetPerProjectState() {
    setSharedTaskOwners({});
    sharedTaskResponsibilityState_ = TaskResponsibilityState::empty();
    attachmentCleanupDebt_.clear();
}

void WorkspaceStore::startSharedRefresh() {
    if (!sharedSync_) return;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync_;
    taskScope_.start(sync->refreshSharedWorkspaceState());
}

}  // namespace dovede
