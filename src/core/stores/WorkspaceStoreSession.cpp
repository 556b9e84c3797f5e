// The signed-in session, looked up afresh for operations that talk to the server, and
// the identifiers of the commands the store builds.
#include "core/models/UUIDWorkspaceIDGenerator.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/support/EmailAddress.hpp"
#include "core/support/Text.hpp"

namespace dovede {

Task<WorkspaceStore::SessionLookup> WorkspaceStore::currentSessionOrThrow() {
    if (!sessionProvider_) co_return SessionLookup(loadedSession_);

    const std::uint64_t generation = accountScopeGeneration_;
    const std::optional<UUID> userID = loadedSession_ ? std::optional<UUID>(loadedSession_->user.id) : std::nullopt;

    std::expected<AuthSession, AuthError> provided = co_await sessionProvider_();

    // The store may have been re-pointed at another project or account while it waited:
    // a late answer must not overwrite the new scope's session.
    const std::optional<UUID> currentUserID =
        loadedSession_ ? std::optional<UUID>(loadedSession_->user.id) : std::nullopt;
    if (accountScopeGeneration_ != generation || currentUserID != userID) {
        co_return std::unexpected(SessionLookupFailure(SessionLookupCancelled{}));
    }
    if (!provided) co_return std::unexpected(SessionLookupFailure(provided.error()));

    loadedSession_ = *provided;
    ++stateRevision_;
    setLoadedAccountEmail(EmailAddress::normalized(provided->user.email));
    co_return SessionLookup(std::optional<AuthSession>(*provided));
}

Task<std::optional<AuthSession>> WorkspaceStore::currentSession(std::optional<std::string> requiredMessage) {
    SessionLookup lookup = co_await currentSessionOrThrow();
    if (lookup) {
        if (*lookup) co_return *lookup;
        if (requiredMessage) setLastError(*requiredMessage);
        co_return std::nullopt;
    }
    if (std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return std::nullopt;
    if (requiredMessage) setLastError(sessionFailureMessage(lookup.error(), *requiredMessage));
    co_return std::nullopt;
}

std::string WorkspaceStore::sessionFailureMessage(const SessionLookupFailure& failure, std::string_view fallback) {
    return dovede::sessionFailureMessage(failure, fallback);
}

WorkspaceCommandID WorkspaceStore::nextCommandID() const { return project_.dispatcher().commandID(); }

}  // namespace dovede
