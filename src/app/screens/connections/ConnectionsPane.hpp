#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/connections/ConnectionsPaneStores.hpp"
#include "core/models/connections/AgentConnection.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/TaskScope.hpp"
#include "core/support/concurrency/TimerHandle.hpp"
#include "core/support/identity/Uuid.hpp"

class QDialog;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace dovede::app {

class AppTile;

// The Connections tab: the open shared project's connected apps in the pane's order, the
// quiet and failed sentences instead of the list, the selected connection's detail with
// its status action, hand-off copy and Disconnect, the "Connect an app" menu that opens the
// connect sheet, and the disconnect confirmation. The list is read when the pane opens and
// again whenever someone else signs in; Up and Down move the selection. A project the
// settings section asks to show selects its first connection once the list says whether
// it has one.
class ConnectionsPane : public QWidget {
    Q_OBJECT

public:
    // The detail column's one notice, for one connection: a copy or disconnect that failed,
    // or a hand-off just copied.
    struct Notice {
        UUID connectionID;
        // The failure's sentence; none for "copied".
        std::optional<std::string> failure;
        friend bool operator==(const Notice&, const Notice&) = default;
    };

    explicit ConnectionsPane(const ConnectionsPaneStores& stores, QWidget* parent = nullptr);
    ~ConnectionsPane() override;

    // Re-reads the store: the heading, state, rows, selection and detail.
    void refresh();

    const std::optional<UUID>& selection() const { return selection_; }
    void select(const std::optional<UUID>& connectionID);
    const std::optional<Notice>& notice() const { return notice_; }
    QLabel* heading() const { return heading_; }
    QLabel* stateMessage() const { return message_; }
    QPushButton* retryButton() const { return retry_; }
    QListWidget* list() const { return list_; }
    QLabel* detailStatus() const { return detailStatus_; }
    QLabel* detailText() const { return detailText_; }
    QPushButton* statusAction() const { return statusAction_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* detailDisconnectButton() const { return detailDisconnect_; }
    // The list bar's minus: disconnects the selected connection.
    QPushButton* disconnectButton() const { return disconnect_; }
    // The list bar's plus, and the empty state's "Connect an App…".
    QToolButton* connectButton() const { return connect_; }
    QPushButton* emptyConnectButton() const { return emptyConnect_; }
    QWidget* emptyState() const { return empty_; }
    // The failure line under the detail's explanation.
    QLabel* disconnectError() const { return failure_; }
    // The disconnect confirmation open over the pane; none while none is.
    QDialog* disconnectQuestion() const { return question_; }

    // The bottom bar's Disconnect: asks before disconnecting the selection.
    void askToDisconnect();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void storeChanged();
    // Starts the list read for whoever is signed in now, unless one was started for them.
    void readForSignedInUser();
    // Selects the focus project's first connection, and empties the focus once the list
    // has answered for it.
    void consumeFocus(bool listIsFresh);
    bool signedIn() const;
    std::optional<AgentConnection> selected() const;
    std::optional<SharedWorkspaceProjectBinding> sharedProject(const AgentConnection& connection) const;
    bool isCopied(const AgentConnection& connection) const;
    QMenu* makeConnectMenu(QWidget* owner);
    // The constructor's parts, in the order the pane stacks them.
    QWidget* makeHeader();
    QWidget* makeStateRow();
    QWidget* makeListArea();
    QWidget* makeDetail();
    QWidget* makeEmptyState();
    void watchStore();
    void ask(const AgentConnection& connection);
    void runDisconnect(const AgentConnection& connection);
    void perform(const AgentConnection& connection);
    void copyHandoff(const AgentConnection& connection, bool prompt);
    void setNotice(std::optional<Notice> notice);
    void refreshDetail();

    ConnectionsPaneStores stores_;
    WorkspaceStoreSubscription subscription_;
    std::vector<AgentConnection> ordered_;
    std::optional<UUID> selection_;
    std::optional<Notice> notice_;
    bool disconnecting_ = false;
    QWidget* header_;
    QLabel* heading_;
    QWidget* stateRow_;
    QLabel* message_;
    QPushButton* retry_;
    QWidget* listArea_;
    QListWidget* list_;
    QToolButton* connect_;
    QPushButton* disconnect_;
    QStackedWidget* detailStack_;
    QWidget* detail_;
    AppTile* detailTile_;
    QLabel* detailTitle_;
    QLabel* detailText_;
    QWidget* statusDot_;
    QLabel* detailStatus_;
    QPushButton* statusAction_;
    QLabel* lastUsed_;
    QLabel* connected_;
    QLabel* capabilities_;
    QLabel* failure_;
    QPushButton* detailDisconnect_;
    QPushButton* copy_;
    QWidget* empty_;
    QPushButton* emptyConnect_;
    QDialog* question_ = nullptr;
    // The connections' ids as last shown, to tell when the list itself changed.
    std::optional<std::vector<UUID>> shownIDs_;
    // The user the running list read was started for.
    std::optional<UUID> readFor_;
    bool readStarted_ = false;
    // The copies' "Copied" timers; they end with the pane.
    std::vector<TimerHandle> copyTimers_;
    // Last: their tasks capture the pane. The read keyed by the signed-in user, and the
    // read a focus waits for.
    TaskScope userRead_;
    TaskScope focusRead_;
};

}  // namespace dovede::app
