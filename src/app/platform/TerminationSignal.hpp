#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace dovede::app {

// A request to end, turned into a signal on the main thread, so that it takes the same road
// as quitting: what the person typed is written and the unsent edits are waited for before
// the process ends. The requests are the system's or the session's (SIGTERM), the closing
// of the terminal that started the application (SIGHUP) and Ctrl+C in it (SIGINT); a
// hang-up or an interrupt ignored when the watcher starts (nohup, a background job) stays
// ignored. The signal handler only writes a byte to a socket; everything else runs in the
// event loop.
//
// One watcher at a time: the handlers it installs are put back as they were when it goes.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // Whether the handlers are in place (false when the socket or a handler could not be
    // made: every request then ends the process as it always did).
    bool isWatching() const { return watching_; }

Q_SIGNALS:
    // The process was asked to end.
    void received();

private:
    void drain();

    struct Saved;
    std::unique_ptr<Saved> saved_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool watching_ = false;
};

}  // namespace dovede::app
