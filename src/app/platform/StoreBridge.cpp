#include "app/platform/StoreBridge.hpp"

#include "core/stores/WorkspaceStore.hpp"

namespace dovede::app {

StoreBridge::StoreBridge(WorkspaceStore& store, WorkspaceStoreFieldSet listened, QObject* parent)
    : QObject(parent),
      store_(store),
      listened_(listened),
      subscription_(store_.subscribe([this](const WorkspaceStoreFieldSet& fields) {
          if (fields.intersects(listened_)) Q_EMIT changed(fields);
      })) {}

}  // namespace dovede::app
