#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/models/auth/AuthError.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/sync/SyncSessionAttachFailure.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/files/WorkspaceRuntimePaths.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

class SharedWorkspaceAPIClienting;

// The headless sync session's hold on the store's account: attaching it to a data folder
// and a server, and the authorisation window each unit of work runs in. Main thread only.
class SyncSessionAccountStoring {
public:
    // The source of valid sessions of the signed-in account.
    using SessionProvider = std::function<Task<std::expected<AuthSession, AuthError>>()>;

    virtual ~SyncSessionAccountStoring() = default;

    // Points the store at an account folder's shared cache and a workspace server; nothing
    // changes when the address is unusable or the cache cannot be read.
    virtual std::expected<void, SyncSessionAttachFailure> attachSyncSession(const WorkspaceRuntimePaths& paths,
                                                                            const std::string& apiBaseURLString) = 0;
    virtual const std::optional<UUID>& syncAuthorizationUserID() const = 0;
    virtual void requireWorkspaceListing(UUID userID) = 0;
    virtual void forgetWorkspaceListing() = 0;
    virtual void dropAvailabilityAnswers() = 0;
    virtual const std::optional<AuthSession>& loadedSession() const = 0;
    virtual void setLoadedSession(std::optional<AuthSession> session) = 0;
    // None: the loaded session is used.
    virtual void setSessionProvider(SessionProvider provider) = 0;
    virtual Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage) = 0;
    virtual std::uint64_t accountScopeGeneration() const = 0;
    virtual std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const = 0;
    virtual Instant clockNow() const = 0;
};

}  // namespace dovede
