/*
 * Sorts an account or a server error into the kind the sync status records, with one overload for
 * each error type. `SharedWriteError::syncErrorKind` applies the same rules to its variant, so a
 * change to the mapping has to be made in both places.
 */
#pragma once

#include "core/models/auth/AuthError.hpp"
#include "core/models/sharing/SharedWorkspaceAPIError.hpp"
#include "core/models/sync/SyncRefreshErrorKind.hpp"

namespace dovede::SyncRefreshErrorClassifier {

// A refused sign-in (either server answering 401), a deleted shared project, or any other
// failure.
inline SyncRefreshErrorKind classify(const AuthError& error) {
    return error.isExpiredSession() ? SyncRefreshErrorKind::authorizationRejected : SyncRefreshErrorKind::network;
}
inline SyncRefreshErrorKind classify(const SharedWorkspaceAPIError& error) {
    if (error.is<SharedWorkspaceAPIError::WorkspaceDeleted>()) return SyncRefreshErrorKind::workspaceDeleted;
    const auto* server = std::get_if<SharedWorkspaceAPIError::Server>(&error.value);
    // The null test comes first because the other server cases carry no `Server` value; they end
    // as `network`.
    return server && server->statusCode == 401 ? SyncRefreshErrorKind::authorizationRejected
                                               : SyncRefreshErrorKind::network;
}

}  // namespace dovede::SyncRefreshErrorClassifier
