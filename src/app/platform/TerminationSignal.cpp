#include "app/platform/TerminationSignal.hpp"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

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

}  // namespace

struct TerminationSignal::Saved {
    struct sigaction previous {};
    int descriptors[2] = {-1, -1};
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
    if (::sigaction(SIGTERM, &action, &saved_->previous) != 0) {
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
    ::sigaction(SIGTERM, &saved_->previous, nullptr);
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
