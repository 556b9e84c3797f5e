#pragma once

#include <utility>

#include "core/stores/WorkspaceStore.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {

// A subscription to the store that hears only the notifications carrying one of `fields`:
// what a feature store hands its own observers. For the feature stores' sources, which
// include the store anyway.
[[nodiscard]] inline WorkspaceStoreSubscription subscribeToFields(WorkspaceStore& store, WorkspaceStoreFieldSet fields,
                                                                  WorkspaceStoreSubscription::Observer observer) {
    return store.subscribe([fields, observer = std::move(observer)](const WorkspaceStoreFieldSet& changed) {
        if (changed.intersects(fields)) observer(changed);
    });
}

}  // namespace dovede
