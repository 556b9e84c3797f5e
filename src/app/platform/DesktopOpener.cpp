#include "app/platform/DesktopOpener.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <expected>
#include <functional>
#include <utility>
#include <vector>

#include "app/platform/QtScheduler.hpp"
#include "core/projections/text/OpenFailurePresentation.hpp"
#include "core/support/concurrency/Scheduler.hpp"

extern char** environ;

namespace dovede::app {

namespace {

// How often the exits are looked for where the system cannot say when a process ends.
constexpr int exitPollMilliseconds = 100;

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

// Every opener process this program started and has not yet seen end, whichever opener
// object started it: what caps them all, and what collects each one's exit, so none is
// left a zombie when its opener object is gone before it ends. One for the program, never
// destroyed: a process may end after every opener object has.
class OpenerProcesses {
public:
    using Ended = std::function<void(bool succeeded)>;

    static OpenerProcesses& shared() {
        static auto* processes = new OpenerProcesses;
        return *processes;
    }

    // The watched processes that still run. One that has ended is no longer counted,
    // though its end is collected only when this thread next hears of it: a burst of opens
    // on one turn of the event loop would otherwise count the openers it has just seen end.
    std::size_t running() const {
        std::size_t count = 0;
        for (const auto& [id, watched] : watched_) count += hasEnded(id) ? 0 : 1;
        return count;
    }

    // Starts `program` with `argument` as its one argument, in a session of its own, its
    // input and output the null device and no descriptor of this program's but its error
    // output, and watches for its end: `ended` runs on this thread once it has ended,
    // saying whether it exited 0. The process's id, or why it could not be started.
    std::expected<pid_t, int> start(const QString& program, const QString& argument, Ended ended) {
        QByteArray path = QFile::encodeName(program);
        QByteArray given = QFile::encodeName(argument);
        // The program would read the argument only up to its first NUL: another target.
        if (given.contains('\0')) return std::unexpected(EINVAL);
        char* arguments[] = {path.data(), given.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // What the opener says on failure ("no method available") belongs in this
        // program's log; nothing else of this program's goes with it (the data folder's
        // lock would otherwise outlive the program in an application left open).
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        // A signal this program ignores stays ignored through the program's start: the
        // ones a viewer relies on are handed back to their defaults.
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2}) {
            sigaddset(&defaults, signal);
        }
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // A session of its own: nothing said to this program's group or terminal reaches it.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        pid_t id = 0;
        const int failure = ::posix_spawn(&id, path.constData(), &actions, &attributes, arguments, environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) return std::unexpected(failure);
        watch(id, std::move(ended));
        return id;
    }

private:
    struct Watched {
        int descriptor = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        Ended ended;
    };

    void watch(pid_t id, Ended ended) {
        Watched watched{static_cast<int>(::syscall(SYS_pidfd_open, id, 0)), nullptr, std::move(ended)};
        if (watched.descriptor >= 0) {
            // The process's descriptor reads once it has ended.
            watched.notifier = std::make_unique<QSocketNotifier>(watched.descriptor, QSocketNotifier::Read);
            QObject::connect(watched.notifier.get(), &QSocketNotifier::activated, watched.notifier.get(),
                             [this, id] { collect(id); });
        } else {
            if (poller_ == nullptr) {
                poller_ = new QTimer;
                poller_->setInterval(exitPollMilliseconds);
                QObject::connect(poller_, &QTimer::timeout, poller_, [this] { poll(); });
            }
            poller_->start();
        }
        watched_.emplace(id, std::move(watched));
    }

    // Whether the process has ended, asked without collecting it (its watcher does).
    static bool hasEnded(pid_t id) {
        siginfo_t info{};
        int asked = 0;
        do {
            asked = ::waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOHANG | WNOWAIT);
        } while (asked < 0 && errno == EINTR);
        // No such child any more is an end too.
        if (asked < 0) return errno == ECHILD;
        return info.si_pid == id;
    }

    void poll() {
        std::vector<pid_t> ids;
        for (const auto& [id, watched] : watched_) {
            if (watched.descriptor < 0) ids.push_back(id);
        }
        for (const pid_t id : ids) collect(id);
        if (ids.empty()) poller_->stop();
    }

    void collect(pid_t id) {
        const auto found = watched_.find(id);
        if (found == watched_.end()) return;
        int status = 0;
        pid_t collected = 0;
        do {
            collected = ::waitpid(id, &status, WNOHANG);
        } while (collected < 0 && errno == EINTR);
        if (collected == 0) return;
        Watched watched = std::move(found->second);
        watched_.erase(found);
        if (watched.notifier) {
            watched.notifier->setEnabled(false);
            // It is the one calling: it goes once the call is over.
            watched.notifier.release()->deleteLater();
        }
        if (watched.descriptor >= 0) ::close(watched.descriptor);
        const bool succeeded = collected == id && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (watched.ended) watched.ended(succeeded);
    }

    std::map<pid_t, Watched> watched_;
    QTimer* poller_ = nullptr;
};

}  // namespace

struct DesktopOpener::Waiter {
    QPointer<QObject> receiver;
    Outcome outcome;

    void tell(const Answer& answer) {
        if (receiver && outcome) outcome(answer);
    }
};

struct DesktopOpener::Run {
    pid_t process = 0;
    // Heard when the process answers or the wait ends, whichever comes first.
    std::vector<Waiter> waiting;
    TimerHandle limit;
    bool answered = false;
};

DesktopOpener::DesktopOpener(QString program)
    : ownScheduler_(std::make_unique<QtScheduler>()),
      scheduler_(*ownScheduler_),
      program_(std::move(program)),
      self_(std::make_shared<DesktopOpener*>(this)) {}

DesktopOpener::DesktopOpener(Scheduler& scheduler, QString program)
    : scheduler_(scheduler), program_(std::move(program)), self_(std::make_shared<DesktopOpener*>(this)) {}

DesktopOpener::~DesktopOpener() {
    // The processes run on, collected by the program's watcher; nobody here hears of them.
    *self_ = nullptr;
    for (auto& [target, run] : runs_) run->limit.cancel();
    runs_.clear();
    laterAnswers_.clear();
}

std::size_t DesktopOpener::runningInProgram() { return OpenerProcesses::shared().running(); }

void DesktopOpener::open(const QUrl& url, QObject* context, Outcome outcome) {
    Waiter waiter{QPointer<QObject>(context), std::move(outcome)};
    const QString argument = argumentOf(url);
    if (auto refusal = OpenFailurePresentation::refusal(argument.toStdString(), isWhole(url, argument))) {
        answerLater(std::move(waiter), Answer{Answer::Result::notOpened, std::move(refusal)});
        return;
    }
    // A file is named as the person knows it, not by the folders it is kept in.
    start(argument, url.isLocalFile() ? QFileInfo(argument).fileName() : argument, std::move(waiter));
}

void DesktopOpener::openAddress(std::string_view address, QObject* context, Outcome outcome) {
    const QUrl url =
        QUrl::fromEncoded(QByteArray(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
    // An address that does not read has no text of its own left: it is named as given.
    if (!url.isValid() || url.isRelative()) {
        answerLater(Waiter{QPointer<QObject>(context), std::move(outcome)},
                    Answer{Answer::Result::notOpened, OpenFailurePresentation::refusal(address, false)});
        return;
    }
    open(url, context, std::move(outcome));
}

void DesktopOpener::start(const QString& argument, const QString& shown, Waiter waiter) {
    if (const auto running = runs_.find(argument); running != runs_.end()) {
        // The earlier process still runs: its answer is this one's too, and once it has
        // outlived its wait, another process would only pile up behind it.
        if (running->second->answered) {
            answerLater(std::move(waiter), Answer{Answer::Result::started, std::nullopt});
        } else {
            running->second->waiting.push_back(std::move(waiter));
        }
        return;
    }
    OpenerProcesses& processes = OpenerProcesses::shared();
    if (const std::size_t running = processes.running(); running >= maximumRunning) {
        answerLater(std::move(waiter), Answer{Answer::Result::notOpened,
                                              OpenFailurePresentation::tooManyRunning(shown.toStdString(), running)});
        return;
    }
    const QString program = QStandardPaths::findExecutable(program_);
    if (program.isEmpty()) {
        answerLater(std::move(waiter), Answer{Answer::Result::notOpened, std::nullopt});
        return;
    }
    // The address is one argument: no shell ever reads it.
    const auto started = processes.start(program, argument, [self = self_, argument](bool succeeded) {
        if (*self != nullptr) (*self)->finish(argument, succeeded);
    });
    if (!started) {
        answerLater(std::move(waiter), Answer{Answer::Result::notOpened, std::nullopt});
        return;
    }
    auto run = std::make_unique<Run>();
    run->process = *started;
    run->waiting.push_back(std::move(waiter));
    run->limit = scheduler_.schedule(answerLimitSeconds, [this, argument] { giveUp(argument); });
    runs_.emplace(argument, std::move(run));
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
    // Still running: it waits for what it started, or for nothing it will ever finish.
    // Either way no failure is known, and none is said.
    auto waiting = std::exchange(found->second->waiting, {});
    for (auto& waiter : waiting) waiter.tell(Answer{Answer::Result::started, std::nullopt});
}

void DesktopOpener::finish(const QString& target, bool opened) {
    const auto found = runs_.find(target);
    if (found == runs_.end()) return;
    std::unique_ptr<Run> run = std::move(found->second);
    runs_.erase(found);
    run->limit.cancel();
    if (run->answered) return;
    const Answer answer{opened ? Answer::Result::opened : Answer::Result::notOpened, std::nullopt};
    for (auto& waiter : run->waiting) waiter.tell(answer);
}

}  // namespace dovede::app
