// Attaching the store of a headless sync driver to an account folder and a workspace
// server.
#include "core/services/HTTPURL.hpp"
#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

std::expected<void, SyncSessionAttachFailure> WorkspaceStore::attachSyncSession(const WorkspaceRuntimePaths& paths,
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

    Transaction transaction(*this);
    hasAcceptedWorkspaceListing_ = false;
    ++stateRevision_;
    syncAuthorizationUserID_.reset();
    setSharedWorkspaces({});
    runtimePaths_ = paths;
    sharedCacheStore_ = std::move(cacheStore);
    // A project creation still pending in the file belongs to the application's flow.
    setSharedProjectBindings(std::move(envelope->bindings));
    sharedAPIClient_ = sharedAPIClientFactory_ ? sharedAPIClientFactory_(apiBaseURLString) : nullptr;
    projectRepository_.reset();
    installMemoryProject();
    project_.setAttachmentBlobStore(nullptr);
    return {};
}

void WorkspaceStore::forgetWorkspaceListing() {
    setSharedWorkspaces({});
    hasAcceptedWorkspaceListing_ = false;
    ++stateRevision_;
}


}  // namespace dovede
