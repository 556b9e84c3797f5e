#pragma once

#include <QWidget>

class QLabel;

namespace dovede::app {

class NetworkReachability;

// The line under a person field while a notification to that person is held back: a
// small progress mark and "Notifying…", or "Waiting for connection…" while offline. The
// text follows every report of the reachability it observes.
class NotifyingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit NotifyingIndicator(NetworkReachability& reachability, QWidget* parent = nullptr);
    QString text() const;

private:
    void render();

    NetworkReachability& reachability_;
    QLabel* label_;
};

}  // namespace dovede::app
