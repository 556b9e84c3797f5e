#include "core/stores/SharedAccountScope.hpp"

#include "core/services/SharedWorkspaceAPIClienting.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

SharedAccountScope SharedAccountScope::capture(const WorkspaceStore& store) {
    SharedAccountScope scope;
    scope.generation = store.accountScopeGeneration();
    if (const auto& session = store.loadedSession()) scope.userID = session->user.id;
    if (const auto& client = store.sharedAPIClient()) scope.baseURL = client->baseURL();
    return scope;
}

}  // namespace dovede
