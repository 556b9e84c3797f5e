// Attaching the store of a headless sync driver to an account folder and a workspace
// server.
#include "core/services/http/HTTPURL.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/WorkspaceStoreState.hpp"

namespace dovede {

std::expected<void, SyncSessionAttachFailure> AccountStore::attachSyncSession(const WorkspaceRuntimePaths& paths,
                                                                              const std::string& apiBaseURLString) {
    // The session's token goes to this address on every request, so an address that would
    // carry it in the clear to another computer is as unusable as one that does not parse.
    const auto url = HTTPURL::parse(apiBaseURLString);
    if (!url || !url->mayCarryCredentials()) {
        return std::unexpected(SyncSessionAttachFailure{SyncSessionAttachError{apiBaseURLString}});
    }

    auto cacheStore = std::make_shared<SharedWorkspaceCacheStore>(paths.sharedWorkspaceCacheURL());
    auto envelope = cacheStore->load();
    if (!envelope) return std::unexpected(SyncSessionAttachFailure{envelope.error()});

    WorkspaceStore::State& state = kernel_.state();
    WorkspaceStore::Transaction transaction(kernel_);
    state.hasAcceptedWorkspaceListing = false;
    ++state.stateRevision;
    state.syncAuthorizationUserID.reset();
    kernel_.setSharedWorkspaces({});
    state.runtimePaths = paths;
    state.sharedCacheStore = std::move(cacheStore);
    // A project creation still pending in the file belongs to the application's flow.
    kernel_.setSharedProjectBindings(std::move(envelope->bindings));
    state.sharedAPIClient = state.sharedAPIClientFactory ? state.sharedAPIClientFactory(apiBaseURLString) : nullptr;
    state.projectRepository.reset();
    installMemoryProject();
    state.project.setAttachmentBlobStore(nullptr);
    return {};
}

void AccountStore::forgetWorkspaceListing() {
    WorkspaceStore::State& state = kernel_.state();
    kernel_.setSharedWorkspaces({});
    state.hasAcceptedWorkspaceListing = false;
    ++state.stateRevision;
}


}  // namespace dovede
