#pragma once

#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {

class WorkspaceStore;

// The workspace store's notifications and nothing else of it: what a view that holds
// feature stores listens through, so it needs no kernel to hear of a change. Every
// subscription names the fields it is told of; a notification that carries none of them
// is not passed on. A handle: copies reach the same store, which must outlive them.
class WorkspaceStoreNotifications {
public:
    explicit WorkspaceStoreNotifications(WorkspaceStore& store) : store_(&store) {}

    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreFieldSet fields,
                                                       WorkspaceStoreSubscription::Observer observer) const;

    // Two handles are equal when they reach the same store.
    bool operator==(const WorkspaceStoreNotifications&) const = default;

private:
    WorkspaceStore* store_;
};

}  // namespace dovede
