#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "app/screens/connections/ConnectionsPaneStores.hpp"
#include "core/models/connections/AgentConnection.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/identity/Uuid.hpp"

class QDialog;
class QLabel;
class QListWidget;
class QPushButton;

namespace dovede::app {

// The Connections tab: the open shared project's connected apps in the pane's order, the
// quiet and failed sentences instead of the list, the selected connection's detail, and the
// bottom bar's Disconnect with its confirmation. The list is read when the pane opens;
// Up and Down move the selection.
class ConnectionsPane : public QWidget {
    Q_OBJECT

public:
    explicit ConnectionsPane(ConnectionsPaneStores stores, QWidget* parent = nullptr);
    ~ConnectionsPane() override;

    // Re-reads the store: the heading, state, rows, selection and detail.
    void refresh();

    const std::optional<UUID>& selection() const { return selection_; }
    void select(const std::optional<UUID>& connectionID);
    QLabel* heading() const { return heading_; }
    QLabel* stateMessage() const { return message_; }
    QListWidget* list() const { return list_; }
    QLabel* detailStatus() const { return detailStatus_; }
    QLabel* detailText() const { return detailText_; }
    QPushButton* disconnectButton() const { return disconnect_; }
    QLabel* disconnectError() const { return disconnectError_; }
    // The disconnect confirmation open over the pane; none while none is.
    QDialog* disconnectQuestion() const { return question_; }

    // The bottom bar's Disconnect: asks before disconnecting the selection.
    void askToDisconnect();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void disconnectSelection();
    void refreshDetail();

    ConnectionsPaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    std::vector<AgentConnection> ordered_;
    std::optional<UUID> selection_;
    bool disconnecting_ = false;
    QLabel* heading_;
    QLabel* message_;
    QListWidget* list_;
    QWidget* detail_;
    QLabel* detailTitle_;
    QLabel* detailStatus_;
    QLabel* detailText_;
    QPushButton* disconnect_;
    QLabel* disconnectError_;
    QDialog* question_ = nullptr;
};

}  // namespace dovede::app
