#include "core/stores/WorkspaceStoreNotifications.hpp"

#include <utility>

#include "core/stores/FeatureStoreSubscription.hpp"

namespace dovede {

WorkspaceStoreSubscription WorkspaceStoreNotifications::subscribe(WorkspaceStoreFieldSet fields,
                                                                  WorkspaceStoreSubscription::Observer observer) const {
    return subscribeToFields(*store_, fields, std::move(observer));
}

}  // namespace dovede
