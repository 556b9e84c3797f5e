#include "app/platform/TerminationSignal.hpp"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>

namespace dovede::app {

namespace {

// The write end the handler reaches; -1 when nobody watches.
std::atomic<int> writeEnd{-1};

extern "C" void onTermination(int) {
    const int saved = errno;
    const int descriptor = writeEnd.load();
    if (descriptor >= 0) {
        const char byte = 1;
        // A full pipe already holds a request that has not been read: nothing is lost.
        (void)::write(descriptor, &byte, 1);
    }
    errno = saved;
}

// The requests to end: the system's or the session's (SIGTERM), the terminal that started
// the application closing (SIGHUP) and Ctrl+C in it (SIGINT).
constexpr std::array<int, 3> watchedSignals{SIGTERM, SIGHUP, SIGINT};

}  // namespace

struct TerminationSignal::Saved {
    std::array<struct sigaction, watchedSignals.size()> previous{};
    // Whether the signal's handler is ours, to be put back when the watcher goes.
    std::array<bool, watchedSignals.size()> installed{};
    int descriptors[2] = {-1, -1};

    void restoreHandlers() {
        for (std::size_t index = 0; index < watchedSignals.size(); ++index) {
            if (installed[index]) ::sigaction(watchedSignals[index], &previous[index], nullptr);
            installed[index] = false;
        }
    }
};

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent), saved_(std::make_unique<Saved>()) {
    if (writeEnd.load() >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, saved_->descriptors) != 0) return;
    writeEnd.store(saved_->descriptors[0]);
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    // A read or a wait the signal interrupts goes on.
    action.sa_flags = SA_RESTART;
    bool failed = false;
    for (std::size_t index = 0; index < watchedSignals.size() && !failed; ++index) {
        const int signal = watchedSignals[index];
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0) {
            failed = true;
            break;
        }
        // A hang-up or an interrupt the application was started to ignore (nohup, a
        // background job of a shell) stays ignored: whoever started it asked for that.
        if (signal != SIGTERM && current.sa_handler == SIG_IGN) continue;
        if (::sigaction(signal, &action, &saved_->previous[index]) != 0) {
            failed = true;
            break;
        }
        saved_->installed[index] = true;
    }
    if (failed) {
        saved_->restoreHandlers();
        writeEnd.store(-1);
        ::close(saved_->descriptors[0]);
        ::close(saved_->descriptors[1]);
        saved_->descriptors[0] = saved_->descriptors[1] = -1;
        return;
    }
    watching_ = true;
    notifier_ = std::make_unique<QSocketNotifier>(saved_->descriptors[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        drain();
        Q_EMIT received();
    });
}

TerminationSignal::~TerminationSignal() {
    if (!watching_) return;
    saved_->restoreHandlers();
    writeEnd.store(-1);
    notifier_.reset();
    ::close(saved_->descriptors[0]);
    ::close(saved_->descriptors[1]);
}

void TerminationSignal::drain() {
    // Several requests before the loop came round are one.
    char bytes[64];
    while (::read(saved_->descriptors[1], bytes, sizeof bytes) > 0) {
    }
}

}  // namespace dovede::app
