#include "devserver/front/EventLoop.hpp"

#include "devserver/front/RequestAdmission.hpp"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

namespace dovede::devserver {

namespace {

// The most the loop reads from one connection before it turns to the others.
constexpr std::size_t bytesPerTurn = 1024 * 1024;

}  // namespace

EventLoop::EventLoop(const ConnectionLimits& limits, const FrontEndHooks& hooks, const RequestReader& reader,
                     const EarlyAnswerText& answerText, HolderLoad& load, RequestAdmission& admission)
    : limits_(limits), hooks_(hooks), reader_(reader), answerText_(answerText), load_(load), admission_(admission) {}

bool EventLoop::start(int listening) {
    std::lock_guard lock(mutex_);
    if (running_) return false;
    running_ = true;
    stopping_ = false;
    // The library listens with a backlog of 5: a burst of connections would find the
    // queue full and wait for the client's retry, a second or more. Listening again
    // only raises the backlog.
    ::listen(listening, SOMAXCONN);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    thread_ = std::thread([this] { run(); });
    return true;
}

bool EventLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!running_ || stopping_) return false;
        stopping_ = true;
    }
    wake();
    if (thread_.joinable()) thread_.join();
    return true;
}

void EventLoop::closeDescriptors() {
    std::lock_guard lock(mutex_);
    arrivals_.clear();
    ::close(epoll_);
    ::close(wake_);
    running_ = false;
}

void EventLoop::adopt(int socket) {
    auto connection = std::make_unique<FrontConnection>(socket, load_);
    connection->counted = load_.open();
    connection->serial = ++accepted_;
    if (!connection->counted) {
        // Told so and closed; it lingers like any refusal, so the client reads the answer.
        const std::string text =
            answerText_({503, "The server has too many connections open. Try again shortly.", "too_many_connections", 1});
        sendAll(connection->fd, text.data(), text.size(), std::chrono::milliseconds(0));
        connection->phase = ConnectionPhase::draining;
    }
    connection->deadline = now() + limits_.idleTimeout;
    handBack(std::move(connection));
}

void EventLoop::handBack(std::unique_ptr<FrontConnection> connection) {
    std::lock_guard lock(mutex_);
    if (!running_ || stopping_) return;
    arrivals_.push_back(std::move(connection));
    wake();
}

void EventLoop::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
}

// A connection set aside unread (resting, or its request waiting for a turn) is watched
// only for its client hanging up.
void EventLoop::watchForHangUp(int fd) {
    epoll_event event{};
    event.events = EPOLLRDHUP;
    event.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
}

void EventLoop::unwatch(int fd) { ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr); }

void EventLoop::run() {
    std::vector<epoll_event> events(256);
    while (true) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        const int ready = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), waitMilliseconds());
        for (int i = 0; i < ready; ++i) {
            const int fd = events[static_cast<std::size_t>(i)].data.fd;
            if (fd == wake_) {
                std::uint64_t count = 0;
                [[maybe_unused]] auto read = ::read(wake_, &count, sizeof count);
                takeArrivals();
                continue;
            }
            if (auto found = connections_.find(fd); found != connections_.end()) {
                attend(*found->second);
            } else if (auto rested = resting_.find(fd); rested != resting_.end()) {
                // Its client hung up while it rested: it counts no more, at once.
                ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                resting_.erase(rested);
                left(fd);
            } else {
                admission_.hungUp(fd);
            }
        }
        wakeRested();
        admission_.handOn();
        expire();
    }
    connections_.clear();
    resting_.clear();
    admission_.clear();
}

int EventLoop::waitMilliseconds() const {
    // At most a second, so a clock that is not the steady one is looked at again soon.
    const auto current = now();
    auto nearest = current + std::chrono::seconds(1);
    for (const auto& [fd, connection] : connections_) nearest = std::min(nearest, connection->deadline);
    for (const auto& [fd, connection] : resting_) nearest = std::min(nearest, *connection->restUntil);
    nearest = admission_.nearestLook(nearest);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nearest - current).count();
    return static_cast<int>(std::max<std::int64_t>(0, wait));
}

void EventLoop::takeArrivals() {
    std::vector<std::unique_ptr<FrontConnection>> arrived;
    {
        std::lock_guard lock(mutex_);
        arrived.swap(arrivals_);
    }
    for (auto& connection : arrived) {
        if (connection->phase == ConnectionPhase::waiting && connection->restUntil) {
            // Not read while it rests: what its client sends waits in its socket. Only
            // its client hanging up is watched for, so it stops counting at once.
            const int fd = connection->fd;
            watchForHangUp(fd);
            resting_[fd] = std::move(connection);
            continue;
        }
        watch(std::move(connection));
    }
    makeRoomForNewcomers();
}

void EventLoop::makeRoomForNewcomers() {
    while (load_.unclaimedOverfull() && !unclaimedOrder_.empty()) {
        const auto [serial, fd] = unclaimedOrder_.front();
        unclaimedOrder_.pop_front();
        const auto found = connections_.find(fd);
        if (found == connections_.end()) continue;
        const FrontConnection& connection = *found->second;
        if (connection.serial != serial || !connection.holder.empty() ||
            (connection.phase != ConnectionPhase::waiting && connection.phase != ConnectionPhase::header &&
             connection.phase != ConnectionPhase::draining)) {
            continue;
        }
        close(*found->second);
    }
    // Entries of connections gone or claimed are dropped as they come to the front; the
    // list is rebuilt when they would outnumber the living.
    if (unclaimedOrder_.size() > 4 * std::max<std::size_t>(limits_.maximumUnclaimedConnections, connections_.size())) {
        unclaimedOrder_.clear();
        std::vector<std::pair<std::uint64_t, int>> living;
        for (const auto& [fd, connection] : connections_) {
            if (connection->holder.empty()) living.emplace_back(connection->serial, fd);
        }
        std::ranges::sort(living);
        unclaimedOrder_.assign(living.begin(), living.end());
    }
}

void EventLoop::wakeRested() {
    const auto reached = now();
    std::vector<std::unique_ptr<FrontConnection>> rested;
    for (auto entry = resting_.begin(); entry != resting_.end();) {
        if (*entry->second->restUntil > reached) {
            ++entry;
            continue;
        }
        entry->second->restUntil.reset();
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, entry->first, nullptr);
        rested.push_back(std::move(entry->second));
        entry = resting_.erase(entry);
    }
    for (auto& connection : rested) watch(std::move(connection));
}

void EventLoop::watch(std::unique_ptr<FrontConnection> connection) {
    FrontConnection& kept = *connection;
    const int fd = kept.fd;
    if (kept.phase == ConnectionPhase::draining) {
        ::shutdown(fd, SHUT_WR);
        kept.buffer.clear();
        kept.deadline = now() + RequestReader::lingerTime;
    } else if (kept.phase == ConnectionPhase::waiting) {
        // The wait starts once the loop watches the connection, not when it was
        // accepted or answered: the loop may have been busy in between.
        kept.deadline = now() + limits_.idleTimeout;
        if (kept.holder.empty()) unclaimedOrder_.emplace_back(kept.serial, fd);
    } else if (kept.phase == ConnectionPhase::body) {
        // Back from its admission: the body's wait starts now.
        kept.deadline = now() + limits_.bodyStallTimeout;
    } else if (kept.phase == ConnectionPhase::writing) {
        // A piece of its answer to send: the client has the write wait to take some, and
        // what is left of its rate window.
        kept.answerStall = now() + limits_.writeTimeout;
        resumeAnswerWindow(kept);
    }
    epoll_event event{};
    // A connection being written is watched for room to write only: what the client
    // sends meanwhile waits in the socket until the answer is out.
    event.events = kept.phase == ConnectionPhase::writing ? EPOLLOUT : EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
    connections_[fd] = std::move(connection);
    // A kept-alive connection may already hold its next request; an answer being
    // written goes on at once.
    if (kept.phase == ConnectionPhase::writing) {
        pump(kept);
    } else {
        advance(kept);
    }
}

void EventLoop::attend(FrontConnection& connection) {
    if (connection.phase == ConnectionPhase::writing) {
        pump(connection);
    } else {
        receive(connection);
    }
}

void EventLoop::pump(FrontConnection& connection) {
    while (connection.outgoingSent < connection.outgoing.size()) {
        const ssize_t sent = ::send(connection.fd, connection.outgoing.data() + connection.outgoingSent,
                                    connection.outgoing.size() - connection.outgoingSent, MSG_NOSIGNAL);
        if (sent > 0) {
            connection.outgoingSent += static_cast<std::size_t>(sent);
            connection.answerWindowBytes += static_cast<std::size_t>(sent);
            connection.answerStall = now() + limits_.writeTimeout;
            setAnswerDeadline(connection);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        close(connection);
        return;
    }
    // The sent piece's memory goes back at once: a slow client holds at most one piece.
    std::string().swap(connection.outgoing);
    connection.outgoingSent = 0;
    if (!connection.laterFinished) {
        FrontJob job;
        job.piece = true;
        connection.leftLoop = now();
        enqueue(connection, std::move(job));
        return;
    }
    connection.later.reset();
    connection.laterFinished = false;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection.fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &event);
    if (connection.closeAfterAnswer) {
        connection.closeAfterAnswer = false;
        connection.phase = ConnectionPhase::draining;
        ::shutdown(connection.fd, SHUT_WR);
        connection.buffer.clear();
        connection.deadline = now() + RequestReader::lingerTime;
        return;
    }
    connection.phase = ConnectionPhase::waiting;
    connection.deadline = now() + limits_.idleTimeout;
    // The client may have sent its next request while the answer was written.
    receive(connection);
}

void EventLoop::close(FrontConnection& connection) {
    const int fd = connection.fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    connections_.erase(fd);
    left(fd);
}

void EventLoop::left(int fd) {
    admission_.left(fd);
}

void EventLoop::expire() {
    const auto reached = now();
    // The loop itself may have been away past a deadline (reading another large body,
    // waiting for a core on a busy machine): what a client sent meanwhile is read
    // before it is judged, so only one that really sent nothing in time is cut off.
    // The header section's deadline runs from its first byte whatever arrives, so this
    // reads each late connection once and then judges them all.
    for (const int fd : lateConnections(reached)) {
        const auto found = connections_.find(fd);
        if (found != connections_.end() && found->second->phase != ConnectionPhase::draining) attend(*found->second);
    }
    for (const int fd : lateConnections(reached)) {
        const auto found = connections_.find(fd);
        if (found == connections_.end()) continue;
        FrontConnection& connection = *found->second;
        // A request that started but did not arrive in time is told so (and the
        // connection lingers, so the answer is read rather than reset); an idle or
        // closing connection just closes, and so does one whose client took nothing of
        // its answer for the write wait, or too little of it in a rate window (closing it
        // gives back what the answer holds, its turn included).
        if (connection.phase == ConnectionPhase::body && connection.bodyBegun && connection.rateWindowEnd <= reached) {
            // A window of its body ended: enough arrived in it, and the next begins, or
            // the body is too slow to keep.
            if (connection.rateWindowBytes >= connection.rateWindowNeeds) {
                reader_.startRateWindow(connection);
                continue;
            }
            reader_.refuse(connection, {408, "The request's body arrived too slowly.", "request_timeout"});
        } else if (connection.phase == ConnectionPhase::writing && connection.answerWindowEnd &&
                   *connection.answerWindowEnd <= reached &&
                   connection.answerWindowBytes >= connection.answerWindowNeeds) {
            // A window of its answer ended with enough taken in it: the next begins. One
            // that took too little is closed below, and its answer's turn given back.
            startAnswerWindow(connection);
        } else if (connection.phase == ConnectionPhase::header || connection.phase == ConnectionPhase::body) {
            reader_.refuse(connection, {408, "The request did not arrive in time.", "request_timeout"});
        } else {
            close(connection);
        }
    }
}

std::vector<int> EventLoop::lateConnections(Clock::time_point reached) const {
    std::vector<int> late;
    for (const auto& [fd, connection] : connections_) {
        if (connection->deadline <= reached) late.push_back(fd);
    }
    return late;
}

void EventLoop::receive(FrontConnection& connection) {
    char chunk[64 * 1024];
    bool progressed = false;
    bool ended = false;
    // A client sending a large body as fast as it is read would otherwise keep the loop
    // on its connection until the whole body is in, seconds on a busy machine, while every
    // other connection waits; what is left is read on the loop's next turn.
    std::size_t taken = 0;
    while (!ended && taken < bytesPerTurn) {
        const std::size_t wanted = std::min(reader_.room(connection), sizeof chunk);
        if (wanted == 0) break;
        const ssize_t count = ::recv(connection.fd, chunk, wanted, 0);
        if (count > 0) {
            if (connection.phase == ConnectionPhase::body) connection.rateWindowBytes += static_cast<std::size_t>(count);
            if (connection.phase != ConnectionPhase::draining && !RequestReader::keep(connection, chunk, static_cast<std::size_t>(count))) {
                reader_.refuse(connection, connection.spool.isOpen() ? RequestReader::spoolFailure() : RequestReader::tooManyBodies());
            }
            taken += static_cast<std::size_t>(count);
            progressed = true;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (count < 0 || connection.phase == ConnectionPhase::draining || connection.buffer.empty()) {
            close(connection);
            return;
        }
        // The client finished sending: a whole request it sent is still answered.
        ended = true;
    }
    if (progressed && connection.phase == ConnectionPhase::body) reader_.setBodyDeadline(connection);
    const int fd = connection.fd;
    advance(connection);
    if (ended) {
        if (auto found = connections_.find(fd); found != connections_.end()) close(*found->second);
    }
}

void EventLoop::setAnswerDeadline(FrontConnection& connection) {
    connection.deadline = connection.answerStall;
    if (connection.answerWindowEnd) connection.deadline = std::min(connection.deadline, *connection.answerWindowEnd);
}

void EventLoop::startAnswerWindow(FrontConnection& connection) const {
    const auto seconds = std::chrono::duration<double>(limits_.answerRateWindow).count();
    const auto needed = static_cast<std::size_t>(seconds * static_cast<double>(limits_.minimumAnswerBytesPerSecond));
    const std::size_t unsent = connection.outgoing.size() - std::min(connection.outgoing.size(), connection.outgoingSent);
    connection.answerRestWindow = connection.laterFinished;
    connection.answerWindowNeeds = connection.laterFinished ? std::min(needed, unsent) : needed;
    connection.answerWindowBytes = 0;
    connection.answerWindowEnd = now() + limits_.answerRateWindow;
    setAnswerDeadline(connection);
}

void EventLoop::resumeAnswerWindow(FrontConnection& connection) const {
    if (connection.answerWindowEnd && !(connection.laterFinished && !connection.answerRestWindow)) {
        *connection.answerWindowEnd += now() - connection.leftLoop;
        setAnswerDeadline(connection);
        return;
    }
    startAnswerWindow(connection);
}

void EventLoop::advance(FrontConnection& connection) {
    const RequestReader::Examined found = reader_.examine(connection);
    if (found.kind == RequestReader::Examined::Kind::whole) holdOrEnqueue(connection, RequestReader::cut(connection, found.length, found.headerOnly));
    if (found.kind == RequestReader::Examined::Kind::admission) dispatchAdmission(connection);
}

void EventLoop::dispatchAdmission(FrontConnection& connection) {
    FrontJob job;
    job.admission = true;
    holdOrEnqueue(connection, std::move(job));
}

// A request its account was told to come back later with waits before any worker sees
// it (`RequestAdmission::holdBack`); any other goes on to its turns.
void EventLoop::holdOrEnqueue(FrontConnection& connection, FrontJob job) {
    const auto until = admission_.restingUntil(connection.holder, connection.head);
    if (!until) {
        enqueue(connection, std::move(job));
        return;
    }
    job.connection = takeOff(connection);
    admission_.holdBack(std::move(job), *until);
}

// Takes the connection off the loop.
std::unique_ptr<FrontConnection> EventLoop::takeOff(FrontConnection& connection) {
    unwatch(connection.fd);
    auto found = connections_.find(connection.fd);
    auto taken = std::move(found->second);
    connections_.erase(found);
    return taken;
}

void EventLoop::enqueue(FrontConnection& connection, FrontJob job) {
    job.connection = takeOff(connection);
    admission_.admit(std::move(job));
}

}  // namespace dovede::devserver
