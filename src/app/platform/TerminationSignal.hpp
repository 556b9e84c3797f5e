#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace dovede::app {

// The request to end that the system or the session sends (SIGTERM), turned into a signal
// on the main thread, so that it takes the same road as quitting: what the person typed
// is written and the unsent edits are waited for before the process ends. The signal
// handler only writes a byte to a pipe; everything else runs in the event loop.
//
// One watcher at a time: the handler it installs is put back as it was when it goes.
class TerminationSignal : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // Whether the handler is in place (false when the pipe or the handler could not be
    // made: the request then ends the process as it always did).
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
