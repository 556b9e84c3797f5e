#include "app/screens/headsup/HeadsUpStoreCall.hpp"

#include "core/stores/WorkspaceStore.hpp"

namespace dovede::app::HeadsUpStoreCall {

bool accepted(WorkspaceStore& store, const std::function<void()>& call) {
    // A sentence left from an earlier action would read as this call's refusal.
    store.setLastError(std::nullopt);
    call();
    return !store.lastError().has_value();
}

}  // namespace dovede::app::HeadsUpStoreCall
