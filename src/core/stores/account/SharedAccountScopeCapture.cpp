#include "core/sync/SharedAccountScope.hpp"

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {

SharedAccountScope SharedAccountScope::capture(const WorkspaceStore& store) {
    SharedAccountScope scope;
    scope.generation = store.signedInAccount().accountScopeGeneration();
    if (const auto& session = store.signedInAccount().loadedSession()) scope.userID = session->user.id;
    if (const auto& client = store.signedInAccount().sharedAPIClient()) scope.baseURL = client->baseURL();
    return scope;
}

}  // namespace dovede
