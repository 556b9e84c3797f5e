#include "app/platform/DesktopOpener.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "app/platform/QtScheduler.hpp"
#include "core/projections/text/OpenFailurePresentation.hpp"
#include "core/support/concurrency/Scheduler.hpp"

namespace dovede::app {

namespace {

// How long a group that was asked to end may take before it is made to.
constexpr int endGraceMilliseconds = 1000;

// The one argument the program is given: a file as its path, anything else as its address.
QString argumentOf(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : QString::fromUtf8(url.toEncoded());
}

// A full address with its scheme, or an absolute path: nothing the program would resolve
// against a folder of its own.
bool isWhole(const QUrl& url, const QString& argument) {
    if (url.isLocalFile()) return QDir::isAbsolutePath(argument);
    return url.isValid() && !url.isRelative();
}

void signalGroup(qint64 leader, int signal) {
    if (leader > 0) ::kill(-static_cast<pid_t>(leader), signal);
}

}  // namespace

struct DesktopOpener::Waiter {
    QPointer<QObject> receiver;
    Outcome outcome;

    void tell(const Answer& answer) {
        if (receiver && outcome) outcome(answer);
    }
};

struct DesktopOpener::Run {
    QProcess* process = nullptr;
    // Heard when the process answers or the wait ends, whichever comes first.
    std::vector<Waiter> waiting;
    TimerHandle limit;
    bool answered = false;
};

DesktopOpener::DesktopOpener(QString program)
    : ownScheduler_(std::make_unique<QtScheduler>()),
      scheduler_(*ownScheduler_),
      program_(std::move(program)),
      home_(std::make_unique<QObject>()) {
    if (auto* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, home_.get(), [this] { endAll(); });
    }
}

DesktopOpener::DesktopOpener(Scheduler& scheduler, QString program)
    : scheduler_(scheduler), program_(std::move(program)), home_(std::make_unique<QObject>()) {
    if (auto* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, home_.get(), [this] { endAll(); });
    }
}

DesktopOpener::~DesktopOpener() {
    endAll();
    laterAnswers_.clear();
}

void DesktopOpener::open(const QUrl& url, QObject* context, Outcome outcome) {
    Waiter waiter{QPointer<QObject>(context), std::move(outcome)};
    const QString argument = argumentOf(url);
    if (auto refusal = OpenFailurePresentation::refusal(argument.toStdString(), isWhole(url, argument))) {
        answerLater(std::move(waiter), Answer{false, std::move(refusal)});
        return;
    }
    if (const auto running = runs_.find(argument); running != runs_.end()) {
        // The earlier process still tries: its answer is this one's too. Once it has
        // outlived its wait there is no answer to share, and another process would only
        // pile up behind it.
        if (running->second->answered) {
            answerLater(std::move(waiter), Answer{false, std::nullopt});
        } else {
            running->second->waiting.push_back(std::move(waiter));
        }
        return;
    }
    const QString program = QStandardPaths::findExecutable(program_);
    if (program.isEmpty()) {
        answerLater(std::move(waiter), Answer{false, std::nullopt});
        return;
    }
    // Not a child of the caller: closing a sheet must not kill the browser being started.
    auto* process = new QProcess(home_.get());
    process->setProgram(program);
    // The address is one argument: no shell ever reads it.
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    // What the opener says on failure ("no method available") belongs in this program's log.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A group of its own, so that what it starts before answering can be ended with it.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    auto run = std::make_unique<Run>();
    run->process = process;
    run->waiting.push_back(std::move(waiter));
    run->limit = scheduler_.schedule(answerLimitSeconds, [this, argument] { giveUp(argument); });
    runs_.emplace(argument, std::move(run));
    QObject::connect(process, &QProcess::finished, process, [this, argument](int exitCode, QProcess::ExitStatus status) {
        finish(argument, status == QProcess::NormalExit && exitCode == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [this, argument](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish(argument, false);
    });
    process->start();
}

void DesktopOpener::answerLater(Waiter waiter, Answer answer) {
    const std::uint64_t key = nextLaterAnswer_++;
    laterAnswers_.emplace(key, scheduler_.schedule(0, [this, key, waiter = std::move(waiter),
                                                        answer = std::move(answer)]() mutable {
                              auto told = std::move(waiter);
                              laterAnswers_.erase(key);
                              told.tell(answer);
                          }));
}

void DesktopOpener::giveUp(const QString& target) {
    const auto found = runs_.find(target);
    if (found == runs_.end() || found->second->answered) return;
    found->second->answered = true;
    // The process runs on; nobody waits for it any more.
    auto waiting = std::exchange(found->second->waiting, {});
    for (auto& waiter : waiting) waiter.tell(Answer{false, std::nullopt});
}

void DesktopOpener::finish(const QString& target, bool opened) {
    const auto found = runs_.find(target);
    if (found == runs_.end()) return;
    std::unique_ptr<Run> run = std::move(found->second);
    runs_.erase(found);
    run->limit.cancel();
    run->process->deleteLater();
    if (run->answered) return;
    for (auto& waiter : run->waiting) waiter.tell(Answer{opened, std::nullopt});
}

void DesktopOpener::endAll() {
    auto runs = std::exchange(runs_, {});
    for (auto& [target, run] : runs) {
        QProcess* process = run->process;
        // Its end is this function's to see: nobody hears of it.
        QObject::disconnect(process, nullptr, nullptr, nullptr);
        run->limit.cancel();
        if (process->state() != QProcess::NotRunning) {
            const qint64 leader = process->processId();
            signalGroup(leader, SIGTERM);
            const bool ended = process->waitForFinished(endGraceMilliseconds);
            // What ignored the request goes too, with or without the process that led it.
            signalGroup(leader, SIGKILL);
            if (!ended) process->waitForFinished(-1);
        }
        delete process;
    }
}

}  // namespace dovede::app
