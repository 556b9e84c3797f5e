// Attaching the store of a headless sync driver to an account folder and a workspace
// server.
#include "core/stores/account/AccountStore.hpp"
#include "core//services/http/HTTPURL.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceStore.hpp"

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

    WorkspaceStore::Transaction transaction(kernel_);
    state_.hasAcceptedWorkspaceListing = false;
    port_.countStateChange();
    state_.syncAuthorizationUserID.reset();
    kernel_.setSharedWorkspaces({});
    folder_.runtimePaths = paths;
    folder_.sharedCacheStore = std::move(cacheStore);
    // A project creation still pending in the file belongs to the application's flow.
    kernel_.setSharedProjectBindings(std::move(envelope->bindings));
    sharedAPIClient_ = sharedAPIClientFactory_ ? sharedAPIClientFactory_(apiBaseURLString) : nullptr;
    folder_.projectRepository.reset();
    installMemoryProject();
    folder_.project.setAttachmentBlobStore(nullptr);
    return {};
}

void AccountStore::forgetWorkspaceListing() {
    kernel_.setSharedWorkspaces({});
    state_.hasAcceptedWorkspaceListing = false;
    port_.countStateChange();
}


}  // namespace dovede
