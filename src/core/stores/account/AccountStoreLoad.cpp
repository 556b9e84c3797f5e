// Binding the one store of the process to the signed-in account's own data folder, and
// forgetting what belonged to the previous account.
#include <algorithm>
#include <regex>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/projects/ProjectCatalogProjection.hpp"
#include "core/seeds/SampleWorkspaceFactory.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/account/AccountDataRead.hpp"
#include "core/stores/account/LocalDataRead.hpp"
#include "core/storage/imports/PendingWorkspaceImportStore.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/support/text/EmailAddress.hpp"
#include "core/support/time/SystemWorkspaceClock.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

namespace {

// A base address the server client can use: a scheme, "://" and a host.
bool isUsableBaseURL(const std::string& text) {
    static const std::regex pattern(R"(^[A-Za-z][A-Za-z0-9+.\-]*://[^\s/?#]+[^\s]*$)");
    return std::regex_match(text, pattern);
}

// The store's clock as the dispatcher reads time.
class StoreClock final : public WorkspaceClock {
public:
    explicit StoreClock(WorkspaceStoreConfiguration::Clock clock) : clock_(std::move(clock)) {}
    Instant now() const override { return clock_(); }

private:
    WorkspaceStoreConfiguration::Clock clock_;
};

}  // namespace

std::optional<WorkspaceRuntimePaths> AccountStore::beginAccountLoad(const AuthSession& session,
                                                                    const std::string& apiBaseURLString,
                                                                    SessionProvider provider) {
    WorkspaceStore::State& state = kernel_.state();
    const std::string key = accountKey(session.user.email);
    state.loadedSession = session;
    ++state.stateRevision;
    state.sessionProvider = std::move(provider);
    if (isUsableBaseURL(apiBaseURLString)) {
        if (state.sharedAPIClient) {
            state.sharedAPIClient->setBaseURL(apiBaseURLString);
        } else if (state.sharedAPIClientFactory) {
            state.sharedAPIClient = state.sharedAPIClientFactory(apiBaseURLString);
        }
    }

    if (state.loadedWorkspaceAccountEmail == key) {
        // The same account signed in again: its local projects stay as they are.
        if (state.sharedSync) state.sharedSync->restoreKeptSharedEdits();
        state.sharedEditSession->restoreKeptSharedEdits();
        startSharedRefresh();
        return std::nullopt;
    }

    forgetPreviousAccountState();
    // Until the new account's data is in place the store is bound to no account, so a
    // load that never finishes is started again in full by the next one.
    state.loadedWorkspaceAccountEmail.reset();

    auto paths = state.runtimePathsResolver(key);
    if (!paths) {
        enterLoadFailure(paths.error().description, key);
        return std::nullopt;
    }
    return std::move(*paths);
}

void AccountStore::finishAccountLoad(const AuthSession& session, std::expected<AccountDataRead, std::string> read) {
    if (!read) return kernel_.enterLoadFailure(read.error(), accountKey(session.user.email));
    kernel_.installAccountData(session, std::move(*read));
}

void AccountStore::enterLoadFailure(const std::string& description, const std::string& key) {
    kernel_.enterLoadFailure(description, key);
}

void AccountStore::finishLocalDataLoad(std::expected<LocalDataRead, std::string> read) {
    WorkspaceStore::State& state = kernel_.state();
    if (state.loadedSession || state.loadedWorkspaceAccountEmail) return;
    if (!read) {
        const std::string sentence = std::string(localDataUnavailablePrefix) + read.error();
        kernel_.setLastError(sentence);
        state.localDataUnavailableMessage = sentence;
        return;
    }
    kernel_.installLocalData(std::move(*read));
}

void AccountStore::forgetPreviousAccountState() { kernel_.forgetPreviousAccount(); }

void AccountStore::resetPerProjectState() {
    WorkspaceStore::State& state = kernel_.state();
    setSharedTaskOwners({});
    state.sharedTaskResponsibilityState = TaskResponsibilityState::empty();
    ++state.stateRevision;
    kernel_.resetProjectInFeatures();
}

void AccountStore::startSharedRefresh() {
    WorkspaceStore::State& state = kernel_.state();
    if (!state.sharedSync) return;
    const std::shared_ptr<SharedWorkspaceSyncing> sync = state.sharedSync;
    state.taskScope.start(sync->refreshSharedWorkspaceState());
}

// --- Installing a project: the one road by which a project's session becomes the store's

void AccountStore::installMemoryProject() {
    WorkspaceStore::State& state = kernel_.state();
    state.project = WorkspaceProjectSession::inMemory(state.snapshot.eventHistory,
                                                      std::make_shared<StoreClock>(state.clock), dataIDSource());
}

std::shared_ptr<const WorkspaceClock> AccountStore::dataClockSource() const {
    WorkspaceStore::State& state = kernel_.state();
    return state.dataClock ? state.dataClock : std::make_shared<SystemWorkspaceClock>();
}

std::shared_ptr<WorkspaceIDGenerating> AccountStore::dataIDSource() const {
    WorkspaceStore::State& state = kernel_.state();
    return state.dataIDGenerator ? state.dataIDGenerator : std::make_shared<UUIDWorkspaceIDGenerator>();
}

std::expected<WorkspaceProjectSession, std::string> AccountStore::openProjectSession(
    const WorkspaceProjectRepository& repository, const ProjectID& projectID) const {
    return WorkspaceProjectSession::open(repository, projectID, dataClockSource(), dataIDSource());
}

void AccountStore::installProject(const ProjectID& projectID, std::optional<WorkspaceProjectSession> opened) {
    WorkspaceStore::State& state = kernel_.state();
    if (!opened && state.projectRepository) {
        if (auto made = openProjectSession(*state.projectRepository, projectID)) opened = std::move(*made);
    }
    if (opened) {
        state.project = std::move(*opened);
    } else {
        installMemoryProject();
    }
    state.project.setAttachmentBlobStore(makeAttachmentBlobStore(projectID));
}

}  // namespace dovede
