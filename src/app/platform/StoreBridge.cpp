/*
 * Subscribes on construction and re-emits what it hears; `notifications_` must stay declared
 * before `subscription_`, which is made from it.
 */
#include "app/platform/StoreBridge.hpp"

namespace dovede::app {

StoreBridge::StoreBridge(WorkspaceStoreNotifications notifications, WorkspaceStoreFieldSet listened, QObject* parent)
    : QObject(parent),
      notifications_(notifications),
      subscription_(notifications_.subscribe(listened, [this](const WorkspaceStoreFieldSet& fields) {
          Q_EMIT changed(fields);
      })) {}

}  // namespace dovede::app
