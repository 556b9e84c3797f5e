#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "app/platform/ExternalOpener.hpp"
#include "core/support/concurrency/TimerHandle.hpp"

namespace dovede {
class Scheduler;
}

namespace dovede::app {

class QtScheduler;

// The desktop's own opener, `xdg-open` (the portal's inside a sandbox), run as a process of
// its own so that its exit tells what became of the file or link: 0 is opened, anything
// else (no application for it, no browser, the tool missing or killed) is not.
//
// Outside a full desktop the opener waits for the application it started and exits only
// when that closes: one that has not answered within `answerLimitSeconds` is therefore
// taken as started (neither opened nor failed) and left to run. Each opener runs in a
// session of its own, so what it starts is never in this program's process group or
// session, and nothing here ever ends it: an application it opened outlives the opener
// object and the application's quit. Each target (the one argument the program is given)
// has at most one process at a time: a second open of it while the first runs hears the
// first's answer (started, once it has outlived its wait) and starts nothing. Another
// target starts a process of its own at once, so a file whose opener hangs never holds up a
// link, unless `maximumRunning` openers (across every opener object) still run: the target
// is then not handed over, and the caller hears why. An address that is not whole, or
// whose argument would read as an option, is never handed over.
class DesktopOpener final : public ExternalOpener {
public:
    static constexpr double answerLimitSeconds = 10;
    // A handful of applications opened from here and left open is ordinary; hundreds of
    // openers at once are a pasted list or a runaway script, and each is a process.
    static constexpr std::size_t maximumRunning = 8;

    // `program` is looked up on `PATH` when each open starts. The wait runs on a scheduler
    // of the opener's own (the main thread's event loop).
    explicit DesktopOpener(QString program = QStringLiteral("xdg-open"));
    // The wait runs on `scheduler`, which outlives the opener.
    explicit DesktopOpener(Scheduler& scheduler, QString program = QStringLiteral("xdg-open"));
    // Its callers hear nothing more; the processes still running run on.
    ~DesktopOpener() override;
    DesktopOpener(const DesktopOpener&) = delete;
    DesktopOpener& operator=(const DesktopOpener&) = delete;

    void open(const QUrl& url, QObject* context, Outcome outcome) override;
    void openAddress(std::string_view address, QObject* context, Outcome outcome) override;

    // The processes this opener started that still run, answered or not.
    std::size_t runningCount() const { return runs_.size(); }
    // The openers still running that any opener object of this program started, those
    // whose opener object is gone included.
    static std::size_t runningInProgram();

private:
    struct Waiter;
    struct Run;

    void start(const QString& argument, const QString& shown, Waiter waiter);
    void answerLater(Waiter waiter, Answer answer);
    void giveUp(const QString& target);
    void finish(const QString& target, bool opened);

    std::unique_ptr<QtScheduler> ownScheduler_;
    Scheduler& scheduler_;
    QString program_;
    std::map<QString, std::unique_ptr<Run>> runs_;
    std::map<std::uint64_t, TimerHandle> laterAnswers_;
    std::uint64_t nextLaterAnswer_ = 0;
    // Shared with the processes' watchers, which outlive the opener: cleared when it ends.
    std::shared_ptr<DesktopOpener*> self_;
};

}  // namespace dovede::app
