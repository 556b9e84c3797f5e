#include "core/sync/SharedAccountScope.hpp"

#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/account/AccountStore.hpp"

namespace dovede {

SharedAccountScope SharedAccountScope::capture(const WorkspaceStore& store) {
    SharedAccountScope scope;
    scope.generation = store.account().accountScopeGeneration();
    if (const auto& session = store.account().loadedSession()) scope.userID = session->user.id;
    if (const auto& client = store.account().sharedAPIClient()) scope.baseURL = client->baseURL();
    return scope;
}

}  // namespace dovede
