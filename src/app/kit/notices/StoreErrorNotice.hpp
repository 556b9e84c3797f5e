#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "app/platform/StoreLastError.hpp"
#include "core/stores/WorkspaceStoreNotifications.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"

class QLabel;
class QPushButton;

namespace dovede::app {

// The store's last refusal, said where the person works: the sentence in the critical
// colour (a few lines of it at most, however long) beside "Dismiss", which clears it. Hidden
// while there is none. Its parts are named after `name` ("…Text", "…Dismiss"). Given the
// store's notifications it follows the sentence by itself; otherwise its holder refreshes it.
class StoreErrorNotice : public QWidget {
public:
    StoreErrorNotice(StoreLastError lastError, const QString& name, QWidget* parent = nullptr,
                     std::optional<WorkspaceStoreNotifications> notifications = std::nullopt);

    // Shows the sentence the store holds now, or hides when it holds none.
    void refresh();

    QLabel* text() const { return text_; }
    QPushButton* dismissButton() const { return dismiss_; }

private:
    StoreLastError lastError_;
    QLabel* text_ = nullptr;
    QPushButton* dismiss_ = nullptr;
    WorkspaceStoreSubscription subscription_;
};

}  // namespace dovede::app
