// The signed-in session, looked up afresh for operations that talk to the server, and
// the identifiers of the commands the store builds.
#include "core/stores/WorkspaceStoreState.hpp"

namespace dovede {

Task<std::optional<AuthSession>> WorkspaceStore::currentSession(std::optional<std::string> requiredMessage) {
    SessionLookup lookup = co_await state_->signedIn->currentSessionOrThrow();
    if (lookup) {
        if (*lookup) co_return *lookup;
        if (requiredMessage) setLastError(*requiredMessage);
        co_return std::nullopt;
    }
    if (std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return std::nullopt;
    if (requiredMessage) setLastError(sessionFailureMessage(lookup.error(), *requiredMessage));
    co_return std::nullopt;
}

WorkspaceCommandID WorkspaceStore::nextCommandID() const { return state_->dataFolder->dispatcher().commandID(); }

}  // namespace dovede
