#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/models/auth/AuthSession.hpp"
#include "core/sync/SessionLookup.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/support/concurrency/Task.hpp"
#include "core/support/identity/Uuid.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

class SharedWorkspaceAPIClienting;
class TaskScope;

// Who the shared sync client's work runs for, and where the store runs the lookups it
// awaits. Main thread only.
class SharedSyncAccountStoring {
public:
    virtual ~SharedSyncAccountStoring() = default;

    virtual SharedAccountScope accountScope() const = 0;
    virtual std::uint64_t accountScopeGeneration() const = 0;
    virtual std::shared_ptr<SharedWorkspaceAPIClienting> sharedAPIClient() const = 0;
    virtual const std::optional<AuthSession>& loadedSession() const = 0;
    virtual std::optional<UUID> activeAuthUserID() const = 0;
    virtual Task<std::optional<AuthSession>> currentSession(std::optional<std::string> requiredMessage) = 0;
    virtual Task<SessionLookup> currentSessionOrThrow() = 0;
    virtual Instant clockNow() const = 0;
    // The store's own tasks, cancelled at its teardown.
    virtual TaskScope& tasks() = 0;
    virtual Task<bool> refreshTeams() = 0;
};

}  // namespace dovede
