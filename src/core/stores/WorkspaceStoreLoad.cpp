// Binding the one store of the process to the signed-in account's own data folder, and
// forgetting what belonged to the previous account.
#include <algorithm>
#include <regex>

#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/PendingWorkspaceImportStore.hpp"
#include "core/stores/SampleWorkspaceFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"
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
    const std::string key = accountKey(session.user.email);
    loadedSession = session;
    sessionProvider = std::move(provider);
    if (isUsableBaseURL(apiBaseURLString)) {
        if (sharedAPIClient) {
            sharedAPIClient->setBaseURL(apiBaseURLString);
        } else if (sharedAPIClientFactory) {
            sharedAPIClient = sharedAPIClientFactory(apiBaseURLString);
        }
    }

    if (loadedWorkspaceAccountEmail == key) {
        // The same account signed in again: its local projects stay as they are.
        if (sharedSync) sharedSync->restoreKeptSharedEdits();
        startSharedRefresh();
        return;
    }

    forgetPreviousAccountState();

    auto paths = runtimePathsResolver(key);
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

    // Even a shared active project needs a folder for its local attachment commands.
    if (auto logURL = repository->eventLogURL(catalog->activeProjectID); !logURL) {
        return enterLoadFailure(logURL.error().errorDescription(), key);
    }
    const bool activeIsShared =
        std::any_of(kept.begin(), kept.end(), [&](const SharedWorkspaceProjectBinding& binding) {
            return binding.localProjectID == catalog->activeProjectID;
        });
    WorkspaceSnapshot loaded = WorkspaceSnapshot::empty();
    if (!activeIsShared) {
        auto replayed = replayedProject(*repository, catalog->activeProjectID);
        if (!replayed) return enterLoadFailure(replayed.error(), key);
        loaded = std::move(*replayed);
    }

    projectRepository = repository;
    installProject(catalog->activeProjectID);
    runtimePaths = *paths;
    sharedCacheStore = cacheStore;
    pendingWorkspaceImportStore = std::make_shared<PendingWorkspaceImportStore>(paths->pendingWorkspaceImportURL());

    applyProjectCatalog(std::move(*catalog));
    if (sharedSync) sharedSync->restoreKeptSharedEdits();

    setSnapshot(std::move(loaded));
    resetPerProjectState();
    setSharedProjectBindings(std::move(kept));
    setSelectedNavigation(NavigationSection::work);
    setIsCreatingTask(false);
    clearUndoableDelete();
    clearPendingCompletedDeletion(std::nullopt);
    setLoadedAccountEmail(key);
    loadedWorkspaceAccountEmail = key;
    localDataUnavailableMessage.reset();
    setLastError(std::nullopt);

    if (!activeIsShared) seedIntroductionIfNeeded(session.user);
    if (const auto project = activeProject(); !project || !project->introductionVersion) {
        ensureCurrentAccountPersonIfNeeded();
    }
    sanitizeSelection(displayMode_);

    if (!activeIsShared) {
        garbageCollectLocalAttachmentBlobs(false);
    } else if (sharedSync) {
        sharedSync->hydrateActiveSharedProjectFromCache();
    }
    purgeExpiredDeletedProjects();
    startSharedRefresh();
}

void WorkspaceStore::enterLoadFailure(const std::string& description, const std::string& key) {
    dispatcher.reset();
    projectRepository.reset();
    attachmentBlobStore.reset();
    sharedCacheStore.reset();
    runtimePaths.reset();
    pendingWorkspaceImportStore.reset();

    applyProjectCatalog(WorkspaceProjectCatalog::initial(SampleWorkspaceFactory::referenceNow));
    setSnapshot(WorkspaceSnapshot::empty());
    resetPerProjectState();
    setSharedProjectBindings({});
    setSelectedNavigation(NavigationSection::work);
    setIsCreatingTask(false);
    clearUndoableDelete();
    clearPendingCompletedDeletion(std::nullopt);

    // The views show whose data failed; the store stays unbound, so that the next load of
    // the same account reads the local data again instead of keeping this empty state.
    setLoadedAccountEmail(key);
    loadedWorkspaceAccountEmail.reset();
    sanitizeSelection(displayMode_);

    std::string sentence = std::string(localDataUnavailablePrefix) + description;
    localDataUnavailableMessage = sentence;
    setLastError(std::move(sentence));
}

void WorkspaceStore::forgetPreviousAccountState() {
    resetAgentPresentation();
    if (sharedSync) sharedSync->forgetSharedEdits();
    ++availabilityRequestRevision;
    ++agentConnectionsRequestRevision;
    ++agentReportingRequestRevision;
    setSharedWorkspaces({});
    hasAcceptedWorkspaceListing = false;
    syncAuthorizationUserID.reset();
}

void WorkspaceStore::resetPerProjectState() {
    setSharedTaskOwners({});
    sharedTaskResponsibilityState = TaskResponsibilityState::empty();
    attachmentCleanupDebt.clear();
}

void WorkspaceStore::startSharedRefresh() {
    if (!sharedSync) return;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = sharedSync;
    taskScope_.start(sync->refreshSharedWorkspaceState());
}

}  // namespace dovede
