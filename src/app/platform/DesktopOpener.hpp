#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "app/platform/ExternalOpener.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

class QObject;

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class QtScheduler;

// The desktop's own opener, `xdg-open` (the portal's inside a sandbox), run as a process of
// its own so that its exit tells what became of the file or link: 0 is opened, anything
// else (no application for it, no browser, the tool missing or killed) is not.
//
// An opener that has not answered within `answerLimitSeconds` is taken as not opened and
// left to finish on its own. Each target (the one argument the program is given) has at
// most one process at a time: a second open of it while the first waits hears the first's
// answer; one while a process that outlived its wait still runs is not opened at once and
// starts nothing. Another target starts a process of its own at once, so a file whose
// opener hangs never holds up a link. An address that is not whole, or whose argument would
// read as an option, is never handed over. Each process leads a process group of its own;
// the groups still running when the opener ends or the application quits are ended with
// everything they started. A process that answered in time runs on after its caller is
// gone, so a browser it starts is never cut off.
class DesktopOpener final : public ExternalOpener {
public:
    static constexpr double answerLimitSeconds = 10;

    // `program` is looked up on `PATH` when each open starts. The wait runs on a scheduler
    // of the opener's own (the main thread's event loop).
    explicit DesktopOpener(QString program = QStringLiteral("xdg-open"));
    // The wait runs on `scheduler`, which outlives the opener.
    explicit DesktopOpener(Scheduler& scheduler, QString program = QStringLiteral("xdg-open"));
    ~DesktopOpener() override;
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    void open(const QUrl& url, QObject* context, Outcome outcome) override;

    // Ends every process still running, each with its whole group; their callers hear
    // nothing more. The application's quit does this.
    void endAll();
    // The processes still running, answered or not.
    std::size_t runningCount() const { return runs_.size(); }

private:
    struct Waiter;
    struct Run;

    void answerLater(Waiter waiter, Answer answer);
    void giveUp(const QString& target);
    void finish(const QString& target, bool opened);

    std::unique_ptr<QtScheduler> ownScheduler_;
    Scheduler& scheduler_;
    QString program_;
    // Owns the processes and receives the quit.
    std::unique_ptr<QObject> home_;
    std::map<QString, std::unique_ptr<Run>> runs_;
    std::map<std::uint64_t, TimerHandle> laterAnswers_;
    std::uint64_t nextLaterAnswer_ = 0;
};

}  // namespace dovede::app
