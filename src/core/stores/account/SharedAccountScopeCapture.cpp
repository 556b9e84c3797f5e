/*
 * Gathers the account generation, the loaded session's user and the client's base address into one
 * value; without a session or client the matching field keeps its default.
 */
#include "core/sync/SharedAccountScope.hpp"

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {

SharedAccountScope SharedAccountScope::capture(const SignedInAccount& account) {
    SharedAccountScope scope;
    scope.generation = account.accountScopeGeneration();
    if (const auto& session = account.loadedSession()) scope.userID = session->user.id;
    if (const auto& client = account.sharedAPIClient()) scope.baseURL = client->baseURL();
    return scope;
}

}  // namespace dovede
