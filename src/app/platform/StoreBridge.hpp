#pragma once

#include <QObject>

#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

namespace dovede::app {

// Turns the workspace store's change notifications into a Qt signal: widgets connect to
// `changed` and re-read what they show. A widget names the fields it shows
// (`WorkspaceViewFields`), and hears only of notifications that carry one of them. It
// reaches the store's notifications alone, so a view holding feature stores needs no
// kernel to listen.
class StoreBridge final : public QObject {
    Q_OBJECT

public:
    StoreBridge(WorkspaceStoreNotifications notifications, WorkspaceStoreFieldSet listened,
                QObject* parent = nullptr);

    const WorkspaceStoreNotifications& notifications() const { return notifications_; }

Q_SIGNALS:
    // Once per store notification that carries a listened field, with the fields that
    // changed.
    void changed(const dovede::WorkspaceStoreFieldSet& fields);

private:
    WorkspaceStoreNotifications notifications_;
    WorkspaceStoreSubscription subscription_;
};

}  // namespace dovede::app
