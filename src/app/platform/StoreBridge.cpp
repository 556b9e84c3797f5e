#include "app/platform/StoreBridge.hpp"

#include "core/stores/WorkspaceStore.hpp"

namespace dovede::app {

StoreBridge::StoreBridge(WorkspaceStore& store, QObject* parent)
    : QObject(parent), store_(store),
      subscription_(store_.subscribe([this](const WorkspaceStoreFieldSet& fields) { Q_EMIT changed(fields); })) {}

}  // namespace dovede::app
