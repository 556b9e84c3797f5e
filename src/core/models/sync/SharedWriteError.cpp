/*
 * Turns the variant inside a shared write's error into two answers, a sentence for the user and a
 * kind for the sync status. The sentence visits all four alternatives; the kind tests only the
 * account's and the server's and lets the rest fall through to `network`. Both only read the held
 * value, so neither depends on the other having run.
 */
#include "core/models/sync/SharedWriteError.hpp"

#include "core/support/types/Overloaded.hpp"

namespace dovede {

std::string SharedWriteError::sentence() const {
    // One lambda stands for each alternative, so a new alternative with no matching lambda stops
    // the build here.
    return std::visit(Overloaded{
                          [](const SharedWorkspaceAPIError& error) -> std::string {
                              // A missing description and an empty one both end in the general
                              // sentence.
                              auto description = error.errorDescription();
                              return description && !description->empty() ? *description
                                                                          : "The operation couldn't be completed.";
                          },
                          [](const AuthError& error) -> std::string {
                              // Tested before the description, so an expired session shows this
                              // wording whatever text the error carries.
                              if (error.isExpiredSession()) return "Your session has expired. Please sign in again.";
                              auto description = error.errorDescription();
                              return description && !description->empty() ? *description
                                                                          : "The operation couldn't be completed.";
                          },
                          [](const TaskResponsibilityInvariantViolation& violation) -> std::string {
                              return violation.errorDescription();
                          },
                          [](const Described& described) -> std::string { return described.description; },
                      },
                      value);
}

SyncRefreshErrorKind SharedWriteError::syncErrorKind() const {
    if (const auto* auth = getIf<AuthError>(); auth && auth->isExpiredSession()) {
        return SyncRefreshErrorKind::authorizationRejected;
    }
    if (const auto* server = getIf<SharedWorkspaceAPIError>()) {
        if (server->is<SharedWorkspaceAPIError::WorkspaceDeleted>()) return SyncRefreshErrorKind::workspaceDeleted;
        // A 401 from the workspace server is filed like an expired session; a 403 or a 500 goes on
        // to `network`.
        if (const auto* status = std::get_if<SharedWorkspaceAPIError::Server>(&server->value);
            status && status->statusCode == 401) {
            return SyncRefreshErrorKind::authorizationRejected;
        }
    }
    return SyncRefreshErrorKind::network;
}

}  // namespace dovede
