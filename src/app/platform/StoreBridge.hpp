#pragma once

#include <QObject>

#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

// Turns the workspace store's change notifications into a Qt signal: widgets connect to
// `changed` and re-read what they show.
class StoreBridge final : public QObject {
    Q_OBJECT

public:
    explicit StoreBridge(WorkspaceStore& store, QObject* parent = nullptr);

    WorkspaceStore& store() const { return store_; }

Q_SIGNALS:
    // Once per store notification, with the fields that changed.
    void changed(const dovede::WorkspaceStoreFieldSet& fields);

private:
    WorkspaceStore& store_;
    WorkspaceStoreSubscription subscription_;
};

}  // namespace dovede::app
