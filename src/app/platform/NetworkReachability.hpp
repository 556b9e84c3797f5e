#pragma once

#include <QObject>

#include "core/models/shell/NetworkPathStatus.hpp"

namespace dovede::app {

// Whether the machine's network path is usable, for the wording of the notifying line.
// Nothing else reads it, and it neither delays nor cancels a notification. Online until
// the first report; every report is passed on, also one that changes nothing.
class NetworkReachability : public QObject {
    Q_OBJECT
public:
    // The process-wide instance, created and started on first use: it follows the
    // platform's network information; without a backend it stays online.
    static NetworkReachability& shared();

    // An instance that hears only the reports it is given (tests, galleries).
    explicit NetworkReachability(QObject* parent = nullptr);

    bool isOnline() const { return isOnline_; }
    // One report of the current path, on the main thread.
    void receive(NetworkPathStatus status);

Q_SIGNALS:
    void reported(bool isOnline);

private:
    void followPlatform();

    bool isOnline_ = true;
};

}  // namespace dovede::app
