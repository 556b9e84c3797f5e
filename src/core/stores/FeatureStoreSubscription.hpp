#pragma once

#include <utility>

#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {

// A subscription to the store that hears only the notifications carrying one of `fields`:
// what a feature store hands its own observers. `source` is the store or the kernel's port
// a feature store holds; both subscribe the same observers.
template <typename Source>
[[nodiscard]] WorkspaceStoreSubscription subscribeToFields(Source& source, WorkspaceStoreFieldSet fields,
                                                           WorkspaceStoreSubscription::Observer observer) {
    return source.subscribe([fields, observer = std::move(observer)](const WorkspaceStoreFieldSet& changed) {
        if (changed.intersects(fields)) observer(changed);
    });
}

}  // namespace dovede
