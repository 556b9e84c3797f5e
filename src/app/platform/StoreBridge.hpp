#pragma once

#include <QObject>

#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede {
class WorkspaceStore;
}

namespace dovede::app {

// Turns the workspace store's change notifications into a Qt signal: widgets connect to
// `changed` and re-read what they show. A widget names the fields it shows
// (`WorkspaceViewFields`), and hears only of notifications that carry one of them.
class StoreBridge final : public QObject {
    Q_OBJECT

public:
    StoreBridge(WorkspaceStore& store, WorkspaceStoreFieldSet listened, QObject* parent = nullptr);

    WorkspaceStore& store() const { return store_; }

Q_SIGNALS:
    // Once per store notification that carries a listened field, with the fields that
    // changed.
    void changed(const dovede::WorkspaceStoreFieldSet& fields);

private:
    WorkspaceStore& store_;
    WorkspaceStoreFieldSet listened_;
    WorkspaceStoreSubscription subscription_;
};

}  // namespace dovede::app
