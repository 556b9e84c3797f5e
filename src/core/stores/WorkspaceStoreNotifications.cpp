/*
 * Passes a view's subscription, with the fields it names, on to the handle's store, and returns
 * the subscription that the caller must hold.
 */
#include "core/stores/WorkspaceStoreNotifications.hpp"

#include <utility>

#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

WorkspaceStoreSubscription WorkspaceStoreNotifications::subscribe(WorkspaceStoreFieldSet fields,
                                                                  WorkspaceStoreSubscription::Observer observer) const {
    return subscribeToFields(*store_, fields, std::move(observer));
}

}  // namespace dovede
