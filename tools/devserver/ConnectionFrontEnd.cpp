#include "devserver/ConnectionFrontEnd.hpp"

#include "core/support/files/LargeBlocks.hpp"

#include "devserver/front/ConnectionRest.hpp"
#include "devserver/front/HolderLine.hpp"
#include "devserver/front/HolderLoad.hpp"
#include "devserver/front/HolderTurns.hpp"
#include "devserver/front/LargeBodyTurns.hpp"
#include "devserver/front/LaterAnswer.hpp"
#include "devserver/front/RequestTarget.hpp"
#include "devserver/front/SendAgainFirst.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace dovede::devserver {

namespace {

bool sameLetters(std::string_view one, std::string_view other) {
    return std::ranges::equal(one, other, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> RequestHead::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameLetters(key, name)) return value;
    }
    return std::nullopt;
}

namespace {

// Where a route running on a worker leaves the body it answers later (`answerLater`):
// set by the worker around each request it hands to the routes.
thread_local std::unique_ptr<LaterAnswerBody>* laterAnswerSlot = nullptr;

}  // namespace

bool answerLater(std::unique_ptr<LaterAnswerBody>& body) {
    if (laterAnswerSlot == nullptr || *laterAnswerSlot || !body) return false;
    *laterAnswerSlot = std::move(body);
    return true;
}

namespace {

// What a route running on a worker asks of its connection's next requests, set by the
// worker around each request as `laterAnswerSlot`.
struct NextRequestSlot {
    // Its rest (`restConnectionAfterAnswer`).
    std::optional<std::chrono::milliseconds> rest;
    // Holds the account's like requests to the rest at once: before the answer is written,
    // so a like request its client sends on another connection once it has read the answer
    // finds the rest already there.
    std::function<void(std::chrono::milliseconds)> holdAccount;
    // Its next request of the kind takes its account's next turn (`sendAgainFirst`).
    bool sendAgain = false;
};
thread_local NextRequestSlot* nextRequestSlot = nullptr;

}  // namespace

bool restConnectionAfterAnswer(std::chrono::milliseconds rest) {
    if (nextRequestSlot == nullptr) return false;
    nextRequestSlot->rest = rest;
    if (nextRequestSlot->holdAccount) nextRequestSlot->holdAccount(rest);
    return true;
}

bool sendAgainFirst() {
    if (nextRequestSlot == nullptr) return false;
    nextRequestSlot->sendAgain = true;
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// A connection refused or finished by the server keeps being read (and the bytes dropped)
// this long after its answer, so the client reads the answer instead of a reset.
constexpr std::chrono::milliseconds lingerTime{2'000};

// The most the loop reads from one connection before it turns to the others.
constexpr std::size_t bytesPerTurn = 1024 * 1024;

// Writes all of `data`, waiting at most `timeout` whenever the client takes nothing.
bool sendAll(int fd, const char* data, std::size_t size, std::chrono::milliseconds timeout) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd waiting{fd, POLLOUT, 0};
            if (::poll(&waiting, 1, static_cast<int>(timeout.count())) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

const char* reasonPhrase(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 415: return "Unsupported Media Type";
        case 422: return "Unprocessable Entity";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// A body being written to disk as it arrives: a file with no name, gone once closed.
class SpoolFile {
public:
    SpoolFile() = default;
    // A new file in the folder; `isOpen` is false when none could be made.
    explicit SpoolFile(const std::filesystem::path& folder) {
        std::string pattern = (folder / "body.XXXXXX").string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ >= 0) ::unlink(pattern.c_str());
    }
    SpoolFile(SpoolFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SpoolFile& operator=(SpoolFile&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~SpoolFile() { close(); }

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool append(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

enum class Phase {
    // Nothing of the next request has arrived.
    waiting,
    header,
    body,
    // Answered and closing: what still arrives is read and dropped.
    draining,
    // Its answer's body is being written, a piece at a time (`LaterAnswerBody`); nothing
    // more is read meanwhile.
    writing,
};

struct Connection {
    int fd = -1;
    // Bytes received and not yet handed to a worker.
    std::string buffer;
    // Where the header line being read starts, and how far it was searched for its end.
    std::size_t lineStart = 0;
    std::size_t searched = 0;
    std::size_t lines = 0;
    std::size_t headerEnd = 0;
    std::size_t bodyLength = 0;
    bool expectsContinue = false;
    // Whether the body may be read (see `FrontEndHooks::admit`), and whether reading it has
    // begun: its bytes reserved, or its file opened.
    bool admitted = false;
    bool bodyBegun = false;
    // Whether `FrontEndHooks::gate` already let the request by (at its admission).
    bool gated = false;
    // A large body's declared bytes reserved against its holder's share (`reservedBy`), and
    // its bytes counted against the server's whole as they arrived; or the file it is
    // written to and how much of it is.
    std::size_t reserved = 0;
    std::string reservedBy;
    std::size_t arrivedCounted = 0;
    bool largeInMemory = false;
    SpoolFile spool;
    std::size_t spooled = 0;
    Phase phase = Phase::waiting;
    Clock::time_point deadline;
    std::size_t served = 0;
    RequestHead head;
    // The request line the router is given in place of the one sent, whose target was not in
    // origin form: the router then routes the very path the front end judged.
    std::optional<std::string> routedLine;
    // Both ends' addresses, read once: the routes are told them with every request.
    std::string remoteIP;
    int remotePort = 0;
    std::string localIP;
    int localPort = 0;

    HolderLoad& load;
    // Whether the connection counts among the open ones, and whose it is (see
    // `FrontEndHooks::holder`; "" until a request names an account).
    bool counted = false;
    std::string holder;
    // The order connections arrived in, to let the oldest of no account go first.
    std::uint64_t serial = 0;
    // The body's rate window (see `ConnectionLimits::minimumBodyBytesPerSecond`): when it
    // ends, the bytes it needs by then, and those that arrived in it.
    Clock::time_point rateWindowEnd;
    std::size_t rateWindowNeeds = 0;
    std::size_t rateWindowBytes = 0;

    // An answer written later (phase `writing`): its body, the bytes made and not yet all
    // sent, whether the body has made its last piece, and whether the connection closes
    // once it is sent.
    std::unique_ptr<LaterAnswerBody> later;
    std::string outgoing;
    std::size_t outgoingSent = 0;
    bool laterFinished = false;
    bool closeAfterAnswer = false;
    // The answer's rate window (see `ConnectionLimits::minimumAnswerBytesPerSecond`): when it
    // ends (none before the answer reaches the loop), the bytes it needs by then and those
    // the client took in it, and whether it is the window of the answer's rest. The time a
    // worker has the connection, making a piece, is the server's: the window stops from
    // `leftLoop` until the connection is back. `answerStall` is when the answer is given up
    // for lack of any progress (`ConnectionLimits::writeTimeout`).
    std::optional<Clock::time_point> answerWindowEnd;
    std::size_t answerWindowNeeds = 0;
    std::size_t answerWindowBytes = 0;
    bool answerRestWindow = false;
    Clock::time_point leftLoop;
    Clock::time_point answerStall;
    // Its next request is read only from then on (`restConnectionAfterAnswer`).
    std::optional<Clock::time_point> restUntil;

    Connection(int socket, HolderLoad& holders) : fd(socket), load(holders) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, remoteIP, remotePort);
        address = {};
        length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, localIP, localPort);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        dropBody();
        if (counted) load.close(holder);
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    void releaseReservation() {
        load.release(reservedBy, std::exchange(reserved, 0));
        load.leave(std::exchange(arrivedCounted, 0));
        largeInMemory = false;
    }
    // The body's bytes arrived so far.
    std::size_t bodyReceived() const {
        return spool.isOpen() ? spooled : buffer.size() - std::min(buffer.size(), headerEnd);
    }
    // Lets go of what the body holds: its reservation and its file.
    void dropBody() {
        releaseReservation();
        spool.close();
        spooled = 0;
    }
    void nextRequest() {
        lineStart = searched = lines = headerEnd = bodyLength = 0;
        expectsContinue = admitted = bodyBegun = gated = false;
        dropBody();
        phase = Phase::waiting;
        head = {};
        routedLine.reset();
    }
};

// What a connection's received bytes amount to so far.
struct Examined {
    enum class Kind {
        // More is to come (or nothing has arrived).
        incomplete,
        // A whole request of `length` bytes is there; with `headerOnly` its body is refused unread.
        whole,
        // The request was refused and answered; the connection is draining.
        refused,
        // The header section is in and the body is not: the request waits for `admit`.
        admission,
    };
    Kind kind = Kind::incomplete;
    std::size_t length = 0;
    bool headerOnly = false;
};

// One whole request for a worker.
// One of an account's turns of a kind held by a request (`HolderTurns`), given back once
// the request is let go, whichever way it goes: answered, its client gone while it waited
// for a large body's turn, or the server stopping. A turn kept by a request no worker will
// answer would keep its account's next requests of the kind waiting until their wait is
// over, and refused, for as long as the server runs.
class HeldHolderTurn {
public:
    // Gives the key's turn taken for the connection back; `dueBack` when the request's
    // answer told its client to send it again at once (`sendAgainFirst`).
    using GiveBack = std::function<void(const std::string& key, int fd, bool dueBack)>;

    HeldHolderTurn() = default;
    HeldHolderTurn(const GiveBack& giveBack, std::string key, int fd)
        : giveBack_(&giveBack), key_(std::move(key)), fd_(fd) {}
    HeldHolderTurn(HeldHolderTurn&& other) noexcept
        : giveBack_(std::exchange(other.giveBack_, nullptr)), key_(std::move(other.key_)), fd_(other.fd_) {}
    HeldHolderTurn& operator=(HeldHolderTurn&& other) noexcept {
        if (this != &other) {
            release(false);
            giveBack_ = std::exchange(other.giveBack_, nullptr);
            key_ = std::move(other.key_);
            fd_ = other.fd_;
        }
        return *this;
    }
    HeldHolderTurn(const HeldHolderTurn&) = delete;
    HeldHolderTurn& operator=(const HeldHolderTurn&) = delete;
    ~HeldHolderTurn() { release(false); }

    void release(bool dueBack) {
        if (const GiveBack* giveBack = std::exchange(giveBack_, nullptr)) (*giveBack)(key_, fd_, dueBack);
    }

private:
    const GiveBack* giveBack_ = nullptr;
    std::string key_;
    int fd_ = -1;
};

struct Job {
    std::unique_ptr<Connection> connection;
    std::string bytes;
    std::size_t headerEnd = 0;
    // The body was refused unread: the answer is the routes' length check, then the close.
    bool headerOnly = false;
    // The body, written to a file as it arrived; `bytes` is then the header section alone.
    SpoolFile spool;
    std::size_t spooled = 0;
    // Only the request's admission is asked for, before its body is read.
    bool admission = false;
    // Only the next piece of the connection's answer is asked for (`LaterAnswerBody`).
    bool piece = false;
    // Its large body's turn (`LargeBodyTurns`), decided on the loop before a worker sees it:
    // not asked for (not large, or not decided yet), held, or refused.
    enum class LargeTurn { none, held, refused };
    LargeTurn largeTurn = LargeTurn::none;
    // Its account's turn of its kind (`HolderTurns`), decided on the loop, or by the worker
    // that takes a connection's next request itself: the turn's key, and whether it is held
    // (`heldTurn` holds it) or refused (its wait over).
    std::string holderTurnKey;
    enum class HolderTurn { none, held, refused };
    HolderTurn holderTurn = HolderTurn::none;
    HeldHolderTurn heldTurn;
};

// A request already in memory, answered straight onto its connection. Its bytes are let go
// once read whole, before the handler runs: the server holds the body it parsed, not a
// second copy of it.
class BufferedRequestStream final : public httplib::Stream {
public:
    BufferedRequestStream(Connection& connection, std::string request, std::chrono::milliseconds writeTimeout,
                          int spool = -1, std::size_t spooled = 0)
        : fd_(connection.fd),
          connection_(connection),
          request_(std::move(request)),
          size_(request_.size()),
          writeTimeout_(writeTimeout),
          spool_(spool),
          spoolLeft_(spooled) {
        if (spool_ >= 0) ::lseek(spool_, 0, SEEK_SET);
    }

    bool is_readable() const override { return offset_ < size_ || spoolLeft_ > 0; }
    bool is_writable() const override { return true; }
    ssize_t read(char* into, std::size_t size) override {
        // A body written to a file follows the header section kept in memory.
        if (offset_ == size_ && spoolLeft_ > 0) {
            ssize_t count = -1;
            do {
                count = ::read(spool_, into, std::min(size, spoolLeft_));
            } while (count < 0 && errno == EINTR);
            if (count <= 0) return -1;
            spoolLeft_ -= static_cast<std::size_t>(count);
            return count;
        }
        const std::size_t count = std::min(size, size_ - offset_);
        std::memcpy(into, request_.data() + offset_, count);
        offset_ += count;
        if (offset_ == size_) std::string().swap(request_);
        return static_cast<ssize_t>(count);
    }
    ssize_t write(const char* data, std::size_t size) override {
        // The front end already asked for the body (it is here); a second interim answer
        // would only confuse the client.
        if (answerHead_.empty() && std::string_view(data, size).starts_with("HTTP/1.1 100 ")) {
            return static_cast<ssize_t>(size);
        }
        // The route is done with the body once it answers: its room is free again before
        // the client reads the answer, so a client that waits for it finds the room there.
        if (answerHead_.empty()) connection_.releaseReservation();
        if (!headComplete_) {
            answerHead_.append(data, std::min<std::size_t>(size, 16 * 1024));
            headComplete_ = answerHead_.find("\r\n\r\n") != std::string::npos || answerHead_.size() >= 16 * 1024;
            // The answer's head is written on its own, then its body: held back, it goes out
            // with the body's first bytes in one segment, one system call fewer per answer.
            if (headComplete_ && std::string_view(data, size).ends_with("\r\n\r\n")) {
                heldHead_.assign(data, size);
                return static_cast<ssize_t>(size);
            }
        }
        if (!heldHead_.empty() && size <= 64 * 1024) {
            heldHead_.append(data, size);
            const bool sent = flush();
            return sent ? static_cast<ssize_t>(size) : -1;
        }
        if (!flush()) return -1;
        return sendAll(fd_, data, size, writeTimeout_) ? static_cast<ssize_t>(size) : -1;
    }
    // The head still held back, for the caller to send with what follows; the stream no
    // longer holds it.
    std::string takeHeldHead() { return std::exchange(heldHead_, {}); }
    // Sends a head still held back (an answer without a body); false when the client does
    // not take it.
    bool flush() {
        if (heldHead_.empty()) return true;
        const bool sent = sendAll(fd_, heldHead_.data(), heldHead_.size(), writeTimeout_);
        heldHead_.clear();
        return sent;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = connection_.remoteIP;
        port = connection_.remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = connection_.localIP;
        port = connection_.localPort;
    }
    socket_t socket() const override { return fd_; }

    // Whether the answer told the client that the connection closes.
    bool answeredClose() const {
        std::string lower = answerHead_;
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lower.find("\r\nconnection: close\r\n") != std::string::npos;
    }

private:
    int fd_;
    Connection& connection_;
    std::string request_;
    std::size_t size_;
    std::size_t offset_ = 0;
    std::chrono::milliseconds writeTimeout_;
    std::string answerHead_;
    bool headComplete_ = false;
    std::string heldHead_;
    int spool_;
    std::size_t spoolLeft_;
};

class FrontEndServer final : public httplib::Server {
public:
    FrontEndServer(ConnectionLimits limits, FrontEndHooks hooks)
        : limits_(limits),
          hooks_(std::move(hooks)),
          holderLoad_(HolderLoad::Bounds{limits_.maximumConnections, limits_.maximumConnectionsPerAccount,
                                         limits_.maximumUnclaimedConnections, limits_.maximumBufferedBytes,
                                         limits_.maximumBufferedBytesPerHolder}),
          largeBodyTurns_(LargeBodyTurns::Bounds{limits_.largeBodiesAtOnce, limits_.largeBodiesPerHolder,
                                                 limits_.largeBodyTurnKept}),
          holderTurns_(HolderTurns::Bounds{hooks_.holderTurnRule.atOnce, hooks_.holderTurnRule.wait,
                                           hooks_.holderTurnRule.hold}),
          line_(limits_.workersPerHolder > 0 ? limits_.workersPerHolder : std::max<std::size_t>(1, limits_.workers / 2),
                limits_.workersPerTurnKey) {
        LargeBlocks::keepMapped();
        new_task_queue = [this] { return new AdoptingQueue(*this); };
        // Only what the answers' Keep-Alive field tells clients; the loop enforces both.
        set_keep_alive_max_count(limits_.maximumRequestsPerConnection);
        set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count()));
    }
    ~FrontEndServer() override { shutdownLoop(); }

private:
    Clock::time_point now() const { return hooks_.now ? hooks_.now() : Clock::now(); }

    // The accepting thread hands each new socket here; it goes straight to the event loop.
    class AdoptingQueue final : public httplib::TaskQueue {
    public:
        explicit AdoptingQueue(FrontEndServer& owner) : owner_(owner) { owner_.startLoop(); }
        void enqueue(std::function<void()> work) override { work(); }
        void shutdown() override { owner_.shutdownLoop(); }

    private:
        FrontEndServer& owner_;
    };

    bool process_and_close_socket(socket_t socket) override {
        ::fcntl(socket, F_SETFL, ::fcntl(socket, F_GETFL) | O_NONBLOCK);
        const int on = 1;
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>(socket, holderLoad_);
        connection->counted = holderLoad_.open();
        connection->serial = ++accepted_;
        if (!connection->counted) {
            // Told so and closed; it lingers like any refusal, so the client reads the answer.
            const std::string text = answerText(
                {503, "The server has too many connections open. Try again shortly.", "too_many_connections", 1});
            sendAll(connection->fd, text.data(), text.size(), std::chrono::milliseconds(0));
            connection->phase = Phase::draining;
        }
        connection->deadline = now() + limits_.idleTimeout;
        handBack(std::move(connection));
        return true;
    }

    // ---- The event loop

    void startLoop() {
        std::lock_guard lock(mutex_);
        if (running_) return;
        running_ = true;
        stopping_ = false;
        // The library listens with a backlog of 5: a burst of connections would find the
        // queue full and wait for the client's retry, a second or more. Listening again
        // only raises the backlog.
        ::listen(svr_sock_, SOMAXCONN);
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wake_;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
        loop_ = std::thread([this] { loop(); });
        for (std::size_t i = 0; i < std::max<std::size_t>(1, limits_.workers); ++i) {
            workers_.emplace_back([this] { work(); });
        }
    }

    void shutdownLoop() {
        {
            std::lock_guard lock(mutex_);
            if (!running_ || stopping_) return;
            stopping_ = true;
        }
        wake();
        jobsReady_.notify_all();
        if (loop_.joinable()) loop_.join();
        for (auto& worker : workers_) worker.join();
        workers_.clear();
        std::lock_guard lock(mutex_);
        line_.clear();
        arrivals_.clear();
        ::close(epoll_);
        ::close(wake_);
        running_ = false;
    }

    void wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(wake_, &one, sizeof one);
    }

    // Gives a connection to the event loop, from the accepting thread or a worker, in the
    // phase it is in.
    void handBack(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        if (!running_ || stopping_) return;
        arrivals_.push_back(std::move(connection));
        wake();
    }

    void loop() {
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
                } else if (auto held = heldBack_.find(fd); held != heldBack_.end()) {
                    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                    heldBack_.erase(held);
                    left(fd);
                } else if (auto holding = awaitingHolderTurn_.find(fd); holding != awaitingHolderTurn_.end()) {
                    // Its client hung up while it waited for its account's turn.
                    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                    holderTurns_.forget(holding->second.holderTurnKey, fd);
                    awaitingHolderTurn_.erase(holding);
                    left(fd);
                } else if (auto awaiting = awaitingTurn_.find(fd); awaiting != awaitingTurn_.end()) {
                    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                    const std::string holder = awaiting->second.job.connection->holder;
                    awaitingTurn_.erase(awaiting);
                    if (std::ranges::none_of(awaitingTurn_, [&](const auto& entry) {
                            return entry.second.job.connection->holder == holder;
                        })) {
                        largeBodyTurns_.forget(holder);
                    }
                }
            }
            wakeRested();
            handHolderTurns();
            handLargeTurns();
            expire();
        }
        connections_.clear();
        resting_.clear();
        heldBack_.clear();
        awaitingHolderTurn_.clear();
        awaitingTurn_.clear();
    }

    int waitMilliseconds() const {
        // At most a second, so a clock that is not the steady one is looked at again soon.
        const auto current = now();
        auto nearest = current + std::chrono::seconds(1);
        for (const auto& [fd, connection] : connections_) nearest = std::min(nearest, connection->deadline);
        for (const auto& [fd, connection] : resting_) nearest = std::min(nearest, *connection->restUntil);
        for (const auto& [fd, held] : heldBack_) nearest = std::min(nearest, held.until);
        for (const auto& [fd, waiting] : awaitingTurn_) nearest = std::min(nearest, waiting.until);
        if (const auto look = holderTurns_.nextLook()) nearest = std::min(nearest, *look);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nearest - current).count();
        return static_cast<int>(std::max<std::int64_t>(0, wait));
    }

    void takeArrivals() {
        std::vector<std::unique_ptr<Connection>> arrived;
        {
            std::lock_guard lock(mutex_);
            arrived.swap(arrivals_);
        }
        for (auto& connection : arrived) {
            if (connection->phase == Phase::waiting && connection->restUntil) {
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

    // Past the pool of connections of no account, the oldest of them that is idle, reading
    // its header section or closing is let go: a newcomer always gets in, and one that
    // sends its request at once is never the oldest.
    void makeRoomForNewcomers() {
        while (holderLoad_.unclaimedOverfull() && !unclaimedOrder_.empty()) {
            const auto [serial, fd] = unclaimedOrder_.front();
            unclaimedOrder_.pop_front();
            const auto found = connections_.find(fd);
            if (found == connections_.end()) continue;
            const Connection& connection = *found->second;
            if (connection.serial != serial || !connection.holder.empty() ||
                (connection.phase != Phase::waiting && connection.phase != Phase::header &&
                 connection.phase != Phase::draining)) {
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

    // Connections whose rest is over are watched again, their next request read.
    void wakeRested() {
        const auto reached = now();
        std::vector<std::unique_ptr<Connection>> rested;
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
        std::vector<Job> due;
        for (auto entry = heldBack_.begin(); entry != heldBack_.end();) {
            if (entry->second.until > reached) {
                ++entry;
                continue;
            }
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, entry->first, nullptr);
            due.push_back(std::move(entry->second.job));
            entry = heldBack_.erase(entry);
        }
        for (auto& job : due) push(std::move(job));
    }

    // A connection set aside unread (resting, or its request waiting for a turn) is watched
    // only for its client hanging up.
    void watchForHangUp(int fd) {
        epoll_event event{};
        event.events = EPOLLRDHUP;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
    }

    // The loop watches the connection from now on, in the phase it is in.
    void watch(std::unique_ptr<Connection> connection) {
        Connection& kept = *connection;
        const int fd = kept.fd;
        if (kept.phase == Phase::draining) {
            ::shutdown(fd, SHUT_WR);
            kept.buffer.clear();
            kept.deadline = now() + lingerTime;
        } else if (kept.phase == Phase::waiting) {
            // The wait starts once the loop watches the connection, not when it was
            // accepted or answered: the loop may have been busy in between.
            kept.deadline = now() + limits_.idleTimeout;
            if (kept.holder.empty()) unclaimedOrder_.emplace_back(kept.serial, fd);
        } else if (kept.phase == Phase::body) {
            // Back from its admission: the body's wait starts now.
            kept.deadline = now() + limits_.bodyStallTimeout;
        } else if (kept.phase == Phase::writing) {
            // A piece of its answer to send: the client has the write wait to take some, and
            // what is left of its rate window.
            kept.answerStall = now() + limits_.writeTimeout;
            resumeAnswerWindow(kept);
        }
        epoll_event event{};
        // A connection being written is watched for room to write only: what the client
        // sends meanwhile waits in the socket until the answer is out.
        event.events = kept.phase == Phase::writing ? EPOLLOUT : EPOLLIN | EPOLLRDHUP;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        connections_[fd] = std::move(connection);
        // A kept-alive connection may already hold its next request; an answer being
        // written goes on at once.
        if (kept.phase == Phase::writing) {
            pump(kept);
        } else {
            advance(kept);
        }
    }

    // Acts on what the connection is ready for: reading a request, or writing an answer.
    void attend(Connection& connection) {
        if (connection.phase == Phase::writing) {
            pump(connection);
        } else {
            receive(connection);
        }
    }

    // Sends what the answer being written has made, as much as the client takes now; once
    // it is all sent, asks a worker for the next piece, or ends the answer.
    void pump(Connection& connection) {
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
            Job job;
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
            connection.phase = Phase::draining;
            ::shutdown(connection.fd, SHUT_WR);
            connection.buffer.clear();
            connection.deadline = now() + lingerTime;
            return;
        }
        connection.phase = Phase::waiting;
        connection.deadline = now() + limits_.idleTimeout;
        // The client may have sent its next request while the answer was written.
        receive(connection);
    }

    void close(Connection& connection) {
        const int fd = connection.fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        connections_.erase(fd);
        left(fd);
    }

    // A connection closed: a turn waiting for it to come back waits no more.
    void left(int fd) {
        if (holderTurns_.left(fd)) holderTurnFreed_.store(true);
    }

    void expire() {
        const auto reached = now();
        // The loop itself may have been away past a deadline (reading another large body,
        // waiting for a core on a busy machine): what a client sent meanwhile is read
        // before it is judged, so only one that really sent nothing in time is cut off.
        // The header section's deadline runs from its first byte whatever arrives, so this
        // reads each late connection once and then judges them all.
        for (const int fd : lateConnections(reached)) {
            const auto found = connections_.find(fd);
            if (found != connections_.end() && found->second->phase != Phase::draining) attend(*found->second);
        }
        for (const int fd : lateConnections(reached)) {
            const auto found = connections_.find(fd);
            if (found == connections_.end()) continue;
            Connection& connection = *found->second;
            // A request that started but did not arrive in time is told so (and the
            // connection lingers, so the answer is read rather than reset); an idle or
            // closing connection just closes, and so does one whose client took nothing of
            // its answer for the write wait, or too little of it in a rate window (closing it
            // gives back what the answer holds, its turn included).
            if (connection.phase == Phase::body && connection.bodyBegun && connection.rateWindowEnd <= reached) {
                // A window of its body ended: enough arrived in it, and the next begins, or
                // the body is too slow to keep.
                if (connection.rateWindowBytes >= connection.rateWindowNeeds) {
                    startRateWindow(connection);
                    continue;
                }
                refuse(connection, {408, "The request's body arrived too slowly.", "request_timeout"});
            } else if (connection.phase == Phase::writing && connection.answerWindowEnd &&
                       *connection.answerWindowEnd <= reached &&
                       connection.answerWindowBytes >= connection.answerWindowNeeds) {
                // A window of its answer ended with enough taken in it: the next begins. One
                // that took too little is closed below, and its answer's turn given back.
                startAnswerWindow(connection);
            } else if (connection.phase == Phase::header || connection.phase == Phase::body) {
                refuse(connection, {408, "The request did not arrive in time.", "request_timeout"});
            } else {
                close(connection);
            }
        }
    }

    std::vector<int> lateConnections(Clock::time_point reached) const {
        std::vector<int> late;
        for (const auto& [fd, connection] : connections_) {
            if (connection->deadline <= reached) late.push_back(fd);
        }
        return late;
    }

    // How many more bytes the connection may take now: a header section one byte over its
    // limit (to see it is over), a body exactly, anything while draining.
    std::size_t room(const Connection& connection) const {
        switch (connection.phase) {
            case Phase::waiting:
            case Phase::header:
                return connection.buffer.size() > limits_.maximumHeaderBytes
                           ? 0
                           : limits_.maximumHeaderBytes + 1 - connection.buffer.size();
            case Phase::body:
                // Nothing of a body before its admission; then exactly the rest of it.
                if (!connection.admitted) return 0;
                if (connection.spool.isOpen()) return connection.bodyLength - connection.spooled;
                return connection.headerEnd + connection.bodyLength - connection.buffer.size();
            case Phase::draining: return std::numeric_limits<std::size_t>::max();
            case Phase::writing: return 0;
        }
        return 0;
    }

    void receive(Connection& connection) {
        char chunk[64 * 1024];
        bool progressed = false;
        bool ended = false;
        // A client sending a large body as fast as it is read would otherwise keep the loop
        // on its connection until the whole body is in, seconds on a busy machine, while every
        // other connection waits; what is left is read on the loop's next turn.
        std::size_t taken = 0;
        while (!ended && taken < bytesPerTurn) {
            const std::size_t wanted = std::min(room(connection), sizeof chunk);
            if (wanted == 0) break;
            const ssize_t count = ::recv(connection.fd, chunk, wanted, 0);
            if (count > 0) {
                if (connection.phase == Phase::body) connection.rateWindowBytes += static_cast<std::size_t>(count);
                if (connection.phase != Phase::draining && !keep(connection, chunk, static_cast<std::size_t>(count))) {
                    refuse(connection, connection.spool.isOpen() ? spoolFailure() : tooManyBodies());
                }
                taken += static_cast<std::size_t>(count);
                progressed = true;
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (count < 0 || connection.phase == Phase::draining || connection.buffer.empty()) {
                close(connection);
                return;
            }
            // The client finished sending: a whole request it sent is still answered.
            ended = true;
        }
        if (progressed && connection.phase == Phase::body) setBodyDeadline(connection);
        const int fd = connection.fd;
        advance(connection);
        if (ended) {
            if (auto found = connections_.find(fd); found != connections_.end()) close(*found->second);
        }
    }

    void refuse(Connection& connection, const EarlyAnswer& answer) const {
        const std::string text = answerText(answer);
        sendAll(connection.fd, text.data(), text.size(), std::chrono::milliseconds(0));
        ::shutdown(connection.fd, SHUT_WR);
        connection.phase = Phase::draining;
        connection.buffer.clear();
        connection.dropBody();
        connection.deadline = now() + lingerTime;
    }

    // Received bytes into the request: its file for a body written to one, else memory
    // (a large body's bytes counted against the whole as they arrive). False when there is
    // no room for them.
    static bool keep(Connection& connection, const char* data, std::size_t size) {
        if (connection.phase == Phase::body && connection.spool.isOpen()) {
            connection.spooled += size;
            return connection.spool.append(data, size);
        }
        if (connection.phase == Phase::body && connection.largeInMemory) {
            if (!connection.load.arrive(size)) return false;
            connection.arrivedCounted += size;
        }
        connection.buffer.append(data, size);
        return true;
    }

    static EarlyAnswer spoolFailure() {
        return {503, "The server could not keep the request's body. Try again shortly.", "server_busy", 1};
    }

    static EarlyAnswer tooManyBodies() {
        return {503, "The server is holding too many request bodies. Try again shortly.", "server_busy", 1};
    }

    // A body being read must arrive by the sooner of its stall wait and its rate window's end.
    void setBodyDeadline(Connection& connection) const {
        connection.deadline = now() + limits_.bodyStallTimeout;
        if (connection.bodyBegun) connection.deadline = std::min(connection.deadline, connection.rateWindowEnd);
    }

    // The next window of the body's rate: by its end, at least the least rate's bytes, or
    // the rest of the body when less is left.
    void startRateWindow(Connection& connection) const {
        const auto seconds = std::chrono::duration<double>(limits_.bodyRateWindow).count();
        const auto needed = static_cast<std::size_t>(seconds * static_cast<double>(limits_.minimumBodyBytesPerSecond));
        const std::size_t left = connection.bodyLength - std::min(connection.bodyLength, connection.bodyReceived());
        connection.rateWindowEnd = now() + limits_.bodyRateWindow;
        connection.rateWindowNeeds = std::min(needed, left);
        connection.rateWindowBytes = 0;
        setBodyDeadline(connection);
    }

    // An answer being written must be taken by the sooner of its stall wait and its rate
    // window's end.
    static void setAnswerDeadline(Connection& connection) {
        connection.deadline = connection.answerStall;
        if (connection.answerWindowEnd) connection.deadline = std::min(connection.deadline, *connection.answerWindowEnd);
    }

    // The next window of the answer's rate: by its end, at least the least rate's bytes; once
    // the answer's last piece is made, at least the rest of it when less is left.
    void startAnswerWindow(Connection& connection) const {
        const auto seconds = std::chrono::duration<double>(limits_.answerRateWindow).count();
        const auto needed = static_cast<std::size_t>(seconds * static_cast<double>(limits_.minimumAnswerBytesPerSecond));
        const std::size_t unsent = connection.outgoing.size() - std::min(connection.outgoing.size(), connection.outgoingSent);
        connection.answerRestWindow = connection.laterFinished;
        connection.answerWindowNeeds = connection.laterFinished ? std::min(needed, unsent) : needed;
        connection.answerWindowBytes = 0;
        connection.answerWindowEnd = now() + limits_.answerRateWindow;
        setAnswerDeadline(connection);
    }

    // The answer's connection is back on the loop: its first window begins, or the one under
    // way goes on for as long as a worker had it; once the last piece is made, the client has
    // a window of its own for the rest.
    void resumeAnswerWindow(Connection& connection) const {
        if (connection.answerWindowEnd && !(connection.laterFinished && !connection.answerRestWindow)) {
            *connection.answerWindowEnd += now() - connection.leftLoop;
            setAnswerDeadline(connection);
            return;
        }
        startAnswerWindow(connection);
    }

    // Moves the connection on with what it has received and hands a whole request to the
    // workers, or its header section for its admission.
    void advance(Connection& connection) {
        const Examined found = examine(connection);
        if (found.kind == Examined::Kind::whole) dispatch(connection, found.length, found.headerOnly);
        if (found.kind == Examined::Kind::admission) dispatchAdmission(connection);
    }

    // Finds the end of the header section and decides on the body with what the connection
    // has received; refuses what breaks a limit. Touches nothing but the connection, so a
    // worker holding it runs it as well as the loop.
    Examined examine(Connection& connection) const {
        using Kind = Examined::Kind;
        if (connection.phase == Phase::draining) return {Kind::refused};
        if (connection.phase == Phase::waiting || connection.phase == Phase::header) {
            // Blank lines before a request are allowed and ignored.
            if (connection.lineStart == 0) {
                const auto first = connection.buffer.find_first_not_of("\r\n");
                connection.buffer.erase(0, first == std::string::npos ? connection.buffer.size() : first);
                connection.searched = 0;
            }
            if (connection.buffer.empty()) return {Kind::incomplete};
            if (connection.phase == Phase::waiting) {
                connection.phase = Phase::header;
                connection.deadline = now() + limits_.headerDeadline;
            }
            if (!findHeaderEnd(connection)) {
                if (connection.lines > limits_.maximumHeaderLines ||
                    connection.buffer.size() > limits_.maximumHeaderBytes) {
                    refuse(connection, tooLargeHeader(connection));
                    return {Kind::refused};
                }
                return {Kind::incomplete};
            }
            if (connection.lines > limits_.maximumHeaderLines || connection.headerEnd > limits_.maximumHeaderBytes) {
                refuse(connection, tooLargeHeader(connection));
                return {Kind::refused};
            }
            readHead(connection, connection.headerEnd);
            // The connection is its holder's from this request on.
            const std::string holder = hooks_.holder ? hooks_.holder(connection.head) : std::string();
            if (connection.counted && holder != connection.holder) {
                if (!connection.load.claim(connection.holder, holder)) {
                    refuse(connection, {503, "This account has too many connections open. Try again shortly.",
                                        "too_many_connections", 1});
                    return {Kind::refused};
                }
                connection.holder = holder;
            }
            const auto length = connection.head.header("Content-Length");
            const bool chunked = connection.head.header("Transfer-Encoding").has_value();
            std::optional<std::size_t> declared;
            if (length && !length->empty() && length->size() <= 19 &&
                length->find_first_not_of("0123456789") == std::string::npos) {
                declared = static_cast<std::size_t>(std::stoull(*length));
            }
            // A body of no declared or a refused length is never read: the routes' own
            // check answers from the header, and the connection closes.
            if (chunked || (length && (!declared || *declared > hooks_.bodyLimit(connection.head)))) {
                return {Kind::whole, connection.headerEnd, true};
            }
            connection.bodyLength = declared.value_or(0);
            const auto expect = connection.head.header("Expect");
            connection.expectsContinue = expect && sameLetters(*expect, "100-continue");
            connection.phase = Phase::body;
            connection.deadline = now() + limits_.bodyStallTimeout;
            // A body that came whole with its header section is no larger than the header
            // limit; any other waits for the request's admission before a byte more is read,
            // so a caller the routes would refuse never has one held.
            connection.admitted = !hooks_.admit || receivedWhole(connection);
        }
        if (!connection.admitted) return {Kind::admission};
        if (!connection.bodyBegun && !beginBody(connection)) return {Kind::refused};
        if (connection.spool.isOpen() ? connection.spooled >= connection.bodyLength : receivedWhole(connection)) {
            return {Kind::whole, connection.headerEnd + (connection.spool.isOpen() ? 0 : connection.bodyLength), false};
        }
        if (connection.expectsContinue) {
            constexpr std::string_view proceed = "HTTP/1.1 100 Continue\r\n\r\n";
            sendAll(connection.fd, proceed.data(), proceed.size(), std::chrono::milliseconds(0));
            connection.expectsContinue = false;
        }
        return {Kind::incomplete};
    }

    static bool receivedWhole(const Connection& connection) {
        return connection.buffer.size() >= connection.headerEnd + connection.bodyLength;
    }

    // Makes room for an admitted body: a file for one its route keeps on disk, else its
    // bytes reserved in memory. False, with the request refused, when there is no room.
    bool beginBody(Connection& connection) const {
        connection.bodyBegun = true;
        if (connection.bodyLength == 0) return true;
        startRateWindow(connection);
        if (!receivedWhole(connection) && hooks_.spoolsBody && hooks_.spoolsBody(connection.head)) {
            connection.spool = SpoolFile(hooks_.spoolFolder);
            const std::size_t arrived = connection.buffer.size() - connection.headerEnd;
            if (connection.spool.isOpen() &&
                keep(connection, connection.buffer.data() + connection.headerEnd, arrived)) {
                connection.buffer.resize(connection.headerEnd);
                return true;
            }
            refuse(connection, spoolFailure());
            return false;
        }
        // A small body is bounded by its route's limit and the connections; a large one takes
        // room of its holder's share up front and of the whole as it arrives.
        if (connection.bodyLength >= limits_.largeBodyBytes) {
            const std::size_t arrived = connection.buffer.size() - connection.headerEnd;
            // One that could never fit in the whole is refused unread.
            if (connection.bodyLength > limits_.maximumBufferedBytes ||
                !connection.load.reserve(connection.holder, connection.bodyLength)) {
                refuse(connection, tooManyBodies());
                return false;
            }
            connection.reserved = connection.bodyLength;
            connection.reservedBy = connection.holder;
            connection.largeInMemory = true;
            if (!connection.load.arrive(arrived)) {
                refuse(connection, tooManyBodies());
                return false;
            }
            connection.arrivedCounted = arrived;
        }
        // Its room is taken at once: growing by doubling would copy what had arrived, tens of
        // MiB for a long body, on the loop that every other connection waits for.
        connection.buffer.reserve(connection.headerEnd + connection.bodyLength);
        return true;
    }

    // The refusal of a header section past its limits, with the fields the route would
    // send, read from as much of the section as arrived (the request line, and each whole
    // field line within the limits).
    EarlyAnswer tooLargeHeader(Connection& connection) const {
        EarlyAnswer refusal{431, "The request's header fields are too large.", "request_header_too_large", std::nullopt};
        if (!hooks_.headerRefusalFields) return refusal;
        std::size_t read = std::min(connection.buffer.size(), limits_.maximumHeaderBytes);
        // Up to the end of the last whole line, or all of a request line not yet ended.
        if (const auto end = connection.buffer.rfind('\n', read == 0 ? 0 : read - 1); end != std::string::npos) {
            read = end + 1;
        }
        connection.head = {};
        readHead(connection, read);
        refusal.fields = hooks_.headerRefusalFields(connection.head);
        return refusal;
    }

    // Whether the blank line ending the header section has arrived; counts lines on the way.
    static bool findHeaderEnd(Connection& connection) {
        while (true) {
            const auto end = connection.buffer.find('\n', connection.searched);
            if (end == std::string::npos) {
                connection.searched = connection.buffer.size();
                return false;
            }
            std::string_view line(connection.buffer.data() + connection.lineStart, end - connection.lineStart);
            if (line.ends_with('\r')) line.remove_suffix(1);
            ++connection.lines;
            connection.lineStart = connection.searched = end + 1;
            if (line.empty()) {
                connection.headerEnd = end + 1;
                return true;
            }
        }
    }

    static void readHead(Connection& connection, std::size_t length) {
        std::string_view section(connection.buffer.data(), length);
        bool first = true;
        while (!section.empty()) {
            const auto end = section.find('\n');
            std::string_view line = section.substr(0, end);
            section.remove_prefix(end == std::string_view::npos ? section.size() : end + 1);
            if (line.ends_with('\r')) line.remove_suffix(1);
            if (first) {
                first = false;
                auto parts = RequestTarget::read(line);
                connection.head.method = std::move(parts.method);
                connection.head.path = std::move(parts.path);
                connection.head.query = std::move(parts.query);
                connection.head.authority = std::move(parts.authority);
                connection.routedLine = RequestTarget::routedLine(line);
                connection.head.routedPath = RequestTarget::routedPath(connection.head.path);
                continue;
            }
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            connection.head.headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                                                 std::string(trimmed(line.substr(colon + 1))));
        }
    }

    // The connection's first `length` received bytes as a request, the rest kept for the next.
    static Job cut(Connection& connection, std::size_t length, bool headerOnly) {
        Job job;
        job.headerEnd = connection.headerEnd;
        job.headerOnly = headerOnly;
        if (connection.spool.isOpen()) {
            job.spool = std::move(connection.spool);
            job.spooled = std::exchange(connection.spooled, 0);
        }
        if (length == connection.buffer.size()) {
            job.bytes = std::move(connection.buffer);
            connection.buffer.clear();
        } else {
            job.bytes = connection.buffer.substr(0, length);
            connection.buffer.erase(0, length);
        }
        return job;
    }

    void dispatch(Connection& connection, std::size_t length, bool headerOnly) {
        holdOrEnqueue(connection, cut(connection, length, headerOnly));
    }

    // Hands the connection to a worker that asks for its request's admission; the loop
    // reads none of the body meanwhile.
    void dispatchAdmission(Connection& connection) {
        Job job;
        job.admission = true;
        holdOrEnqueue(connection, std::move(job));
    }

    // A request like one its account was told to come back later with (the same method and
    // path) waits, before any worker sees it, until that rest is over, whatever connection
    // it came by: a client that opens a new connection for each request is held to the rest
    // as one that keeps its connection is (`restConnectionAfterAnswer`). It holds no worker
    // meanwhile, and its client hanging up ends it at once.
    void holdOrEnqueue(Connection& connection, Job job) {
        const auto until = restingUntil(connection.holder, connection.head);
        if (!until) {
            enqueue(connection, std::move(job));
            return;
        }
        const int fd = connection.fd;
        auto found = connections_.find(fd);
        job.connection = std::move(found->second);
        connections_.erase(found);
        epoll_event event{};
        event.events = EPOLLRDHUP;
        event.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
        heldBack_.emplace(fd, HeldJob{std::move(job), *until});
    }

    // The end of the rest its account's requests like this one are under, if any.
    std::optional<Clock::time_point> restingUntil(const std::string& holder, const RequestHead& head) {
        if (holder.empty()) return std::nullopt;
        std::lock_guard lock(restsMutex_);
        const auto found = rests_.find(restKey(holder, head));
        if (found == rests_.end() || found->second <= now()) return std::nullopt;
        return found->second;
    }

    // A request of the holder was told to come back after `rest`: its likes wait until then.
    void rest(const std::string& holder, const RequestHead& head, std::chrono::milliseconds rest) {
        if (holder.empty()) return;
        const auto reached = now();
        const auto until = reached + rest;
        std::lock_guard lock(restsMutex_);
        if (rests_.size() >= 4096) std::erase_if(rests_, [&](const auto& entry) { return entry.second <= reached; });
        auto& kept = rests_[restKey(holder, head)];
        kept = std::max(kept, until);
    }

    static std::string restKey(const std::string& holder, const RequestHead& head) {
        return holder + ' ' + head.method + ' ' + head.routedPath;
    }

    // Takes the connection off the loop and gives it to the workers with the job.
    void enqueue(Connection& connection, Job job) {
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, connection.fd, nullptr);
        auto found = connections_.find(connection.fd);
        job.connection = std::move(found->second);
        connections_.erase(found);
        push(std::move(job));
    }

    // Puts the job, holding its connection, in the line for a worker; a large body first
    // takes its turn, or waits off the line for one.
    void push(Job job) {
        if (job.holderTurn == Job::HolderTurn::none) {
            job.holderTurnKey = holderTurnKey(*job.connection, job.admission || job.piece || job.headerOnly);
            if (!job.holderTurnKey.empty()) {
                if (!holderTurns_.take(job.holderTurnKey, job.connection->fd, now(), true)) {
                    awaitHolderTurn(std::move(job));
                    return;
                }
                job.holderTurn = Job::HolderTurn::held;
                job.heldTurn = HeldHolderTurn(giveBackHolderTurn_, job.holderTurnKey, job.connection->fd);
            }
        }
        if (job.largeTurn == Job::LargeTurn::none && takesLargeTurn(job)) {
            switch (largeBodyTurns_.take(job.connection->holder, now())) {
                case LargeBodyTurns::Taking::taken: job.largeTurn = Job::LargeTurn::held; break;
                case LargeBodyTurns::Taking::pastOwnShare: job.largeTurn = Job::LargeTurn::refused; break;
                case LargeBodyTurns::Taking::othersFirst:
                    // With no turn at all none will free: told at once, as past its share.
                    if (limits_.largeBodiesAtOnce == 0) {
                        job.largeTurn = Job::LargeTurn::refused;
                        break;
                    }
                    awaitTurn(std::move(job));
                    return;
            }
        }
        const std::string key = turnKey(job);
        {
            std::lock_guard lock(mutex_);
            const std::string holder = job.connection->holder;
            line_.push(holder, key, std::move(job));
            queued_.store(line_.size(), std::memory_order_relaxed);
        }
        jobsReady_.notify_one();
    }

    // The key of the turn of its kind its account's request takes (`HolderTurns`): "" for a
    // request of no account or kind, and for a step that is not its answer (its admission, a
    // piece of its answer, or an answer that reads no body).
    std::string holderTurnKey(const Connection& connection, bool notItsAnswer) const {
        if (notItsAnswer || connection.holder.empty() || !hooks_.holderTurnKind) return {};
        const std::string kind = hooks_.holderTurnKind(connection.head);
        return kind.empty() ? std::string() : connection.holder + ' ' + kind;
    }

    // A request kept out by its account's own turns of its kind waits for one on the loop,
    // holding no worker, until `handHolderTurns` hands it one or its wait is over; its client
    // hanging up ends the wait.
    void awaitHolderTurn(Job job) {
        const int fd = job.connection->fd;
        watchForHangUp(fd);
        const std::string holder = job.connection->holder;
        awaitingHolderTurn_.emplace(fd, std::move(job));
        if (hooks_.awaitsHolderTurn) hooks_.awaitsHolderTurn(holder);
        // With no wait at all it is refused at once.
        holderTurnFreed_.store(true);
    }

    // Hands the account turns that freed to the requests waiting for them, and refuses those
    // whose wait is over. Looks when a turn ended, or a wait or a hold may be over.
    void handHolderTurns() {
        if (awaitingHolderTurn_.empty()) return;
        const auto reached = now();
        const auto look = holderTurns_.nextLook();
        if (!holderTurnFreed_.exchange(false) && (!look || *look > reached)) return;
        for (const auto& handed : holderTurns_.hand(reached)) {
            const auto found = awaitingHolderTurn_.find(handed.fd);
            if (found == awaitingHolderTurn_.end()) continue;
            Job job = std::move(found->second);
            awaitingHolderTurn_.erase(found);
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, handed.fd, nullptr);
            job.holderTurn = handed.taken ? Job::HolderTurn::held : Job::HolderTurn::refused;
            if (handed.taken) job.heldTurn = HeldHolderTurn(giveBackHolderTurn_, job.holderTurnKey, handed.fd);
            push(std::move(job));
        }
    }

    // Whether the job's request is screened and answered in one of the few turns for large
    // bodies: a whole one of at least `largeBodyBytes` in memory, that its route parses.
    bool takesLargeTurn(const Job& job) const {
        if (job.admission || job.piece || job.headerOnly || job.bytes.size() < job.headerEnd) return false;
        return largeBodyTakesTurn(job.connection->head, job.bytes.size() - job.headerEnd);
    }
    bool largeBodyTakesTurn(const RequestHead& head, std::size_t bodyBytes) const {
        return bodyBytes >= limits_.largeBodyBytes && (!hooks_.largeBodyTakesTurn || hooks_.largeBodyTakesTurn(head));
    }

    // A large body kept out by other accounts' turns waits for one on the loop, holding no
    // worker (its memory stays counted against its account and the whole), at most
    // `largeBodyTurnKept`: a turn that frees goes to it at once, in the order the accounts
    // began to wait, instead of a second later when it would come back. Its client hanging
    // up ends the wait, and its account's place.
    void awaitTurn(Job job) {
        const int fd = job.connection->fd;
        watchForHangUp(fd);
        const std::string holder = job.connection->holder;
        awaitingTurn_.emplace(fd, AwaitingTurn{std::move(job), now() + limits_.largeBodyTurnKept, ++awaited_});
        if (hooks_.awaitsLargeBodyTurn) hooks_.awaitsLargeBodyTurn(holder);
    }

    // Hands freed turns to the requests waiting for one, those that waited longest first (the
    // turns' own order decides between accounts); one whose wait is over is refused by a
    // worker, after anything that must win over that refusal. Looks when a turn ended, a wait
    // is over, or a second has passed (a waiting account that never came back is let go by
    // then).
    void handLargeTurns() {
        if (awaitingTurn_.empty()) return;
        const auto reached = now();
        const bool freed = largeTurnFreed_.exchange(false);
        if (!freed && reached < nextTurnLook_ &&
            std::ranges::none_of(awaitingTurn_, [&](const auto& entry) { return entry.second.until <= reached; })) {
            return;
        }
        nextTurnLook_ = reached + std::chrono::seconds(1);
        std::vector<std::pair<std::uint64_t, int>> order;
        for (const auto& [fd, waiting] : awaitingTurn_) order.emplace_back(waiting.order, fd);
        std::ranges::sort(order);
        for (const auto& [serial, fd] : order) {
            auto found = awaitingTurn_.find(fd);
            const auto taking = largeBodyTurns_.take(found->second.job.connection->holder, reached);
            if (taking != LargeBodyTurns::Taking::taken && found->second.until > reached) continue;
            Job job = std::move(found->second.job);
            awaitingTurn_.erase(found);
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
            job.largeTurn = taking == LargeBodyTurns::Taking::taken ? Job::LargeTurn::held : Job::LargeTurn::refused;
            push(std::move(job));
        }
    }

    // Whom a whole request of no account speaks for (`FrontEndHooks::turnKey`), for its turn
    // in the pool; "" for any other.
    std::string turnKey(const Job& job) const {
        const Connection& connection = *job.connection;
        if (!hooks_.turnKey || !connection.holder.empty() || job.admission || job.piece || job.headerOnly ||
            job.spool.isOpen() || job.bytes.size() < job.headerEnd) {
            return {};
        }
        return hooks_.turnKey(connection.head, std::string_view(job.bytes).substr(job.headerEnd));
    }

    // ---- The workers

    void work() {
        while (true) {
            std::optional<HolderLine<Job>::Turn> next;
            {
                std::unique_lock lock(mutex_);
                // An idle worker looks again every second even unwoken, so a notice lost
                // between a holder's share freeing and a request waiting costs a second at
                // most, never a request held for good.
                while (!stopping_ && !line_.ready()) jobsReady_.wait_for(lock, std::chrono::seconds(1));
                if (stopping_) return;
                next = line_.pop();
                queued_.store(line_.size(), std::memory_order_relaxed);
            }
            serve(std::move(next->item));
            {
                std::lock_guard lock(mutex_);
                line_.done(next->holder, next->key);
            }
            // A request its holder's share held back may go now.
            jobsReady_.notify_one();
        }
    }

    // Answers the job's request, and the connection's next ones while they come at once;
    // then the connection goes back to the loop.
    void serve(Job job) {
        if (job.piece) {
            makePieces(*job.connection);
        } else if (job.admission) {
            admit(*job.connection);
        } else {
            while (answer(job) && nextRequestHere(job)) {
            }
        }
        handBack(std::move(job.connection));
    }

    // The next pieces of the connection's answer, made on a worker. A client that takes a
    // whole piece at once gets the next one from the same worker, up to `piecesPerTurn`
    // and only while no other request waits for a worker (each hand-over to the loop and
    // back costs more than sending a piece); the loop sends the rest.
    void makePieces(Connection& connection) {
        constexpr int piecesPerTurn = 4;
        for (int made = 0; made < piecesPerTurn; ++made) {
            if (!makePiece(connection) || connection.laterFinished) return;
            if (queued_.load(std::memory_order_relaxed) > 0 || !sendWhatFits(connection)) return;
        }
    }

    // One piece; false, with the connection closing, when the body cannot go on.
    static bool makePiece(Connection& connection) {
        LaterAnswerBody::Piece made = LaterAnswerBody::Piece::failed;
        try {
            made = connection.later->next(connection.outgoing);
        } catch (const std::exception&) {
            made = LaterAnswerBody::Piece::failed;
        }
        if (made == LaterAnswerBody::Piece::failed) {
            connection.later.reset();
            std::string().swap(connection.outgoing);
            connection.phase = Phase::draining;
            return false;
        }
        connection.laterFinished = made == LaterAnswerBody::Piece::finished;
        return true;
    }

    // Sends what the client takes now, never waiting; true when all that was made is sent.
    static bool sendWhatFits(Connection& connection) {
        while (connection.outgoingSent < connection.outgoing.size()) {
            const ssize_t sent = ::send(connection.fd, connection.outgoing.data() + connection.outgoingSent,
                                        connection.outgoing.size() - connection.outgoingSent, MSG_NOSIGNAL);
            if (sent > 0) {
                connection.outgoingSent += static_cast<std::size_t>(sent);
                connection.answerWindowBytes += static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            // No room now, or the client is gone: the loop finds out and acts.
            return false;
        }
        connection.outgoing.clear();
        connection.outgoingSent = 0;
        return true;
    }

    // Lets the request's body in, or answers its refusal; the connection then closes.
    void admit(Connection& connection) const {
        auto refusal = gate(connection.head);
        connection.gated = !refusal;
        if (!refusal) refusal = hooks_.admit(connection.head);
        if (refusal) {
            const std::string text = answerText(*refusal, connection.head);
            sendAll(connection.fd, text.data(), text.size(), limits_.writeTimeout);
            connection.phase = Phase::draining;
            return;
        }
        connection.admitted = true;
    }

    std::optional<EarlyAnswer> gate(const RequestHead& head) const {
        return hooks_.gate ? hooks_.gate(head) : std::nullopt;
    }

    // Answers one request; whether the connection stays open for another.
    bool answer(Job& job) {
        Connection& connection = *job.connection;
        ++connection.served;
        bool keep = false;
        std::optional<EarlyAnswer> early = connection.gated ? std::nullopt : gate(connection.head);
        // A request that arrived whole and is refused by the gate leaves nothing unread: the
        // connection goes on with the next one. So does one refused its account's turn.
        bool refusedWhole = early && !job.headerOnly;
        // A turn held ends with the answer, whatever it is.
        LargeBodyTurn turn(*this, job.largeTurn == Job::LargeTurn::held, connection.holder);
        NextRequestSlot slot;
        const HolderTurnEnd holderTurnEnd(job.heldTurn, slot);
        std::optional<std::chrono::milliseconds> refusalRest;
        if (!early && job.holderTurn == Job::HolderTurn::refused) {
            early = hooks_.holderTurnRule.refusal;
            refusedWhole = !job.headerOnly;
            if (early->retryAfterSeconds) {
                refusalRest = std::chrono::seconds(*early->retryAfterSeconds);
                // Before the refusal is written, as a route's rest is.
                rest(connection.holder, connection.head, *refusalRest);
            }
        } else if (!early && job.largeTurn == Job::LargeTurn::refused) {
            early = EarlyAnswer{503, "The server is busy with other large requests. Try again shortly.", "server_busy", 1};
        } else if (!early && !job.headerOnly && !job.spool.isOpen() && hooks_.screen) {
            early = hooks_.screen(connection.head, std::string_view(job.bytes).substr(job.headerEnd));
        }
        if (early) {
            const bool last = connection.served >= limits_.maximumRequestsPerConnection;
            const bool goesOn = refusedWhole && !last;
            const std::string text = answerText(*early, connection.head, !goesOn);
            keep = sendAll(connection.fd, text.data(), text.size(), limits_.writeTimeout) && goesOn;
            if (hooks_.answerWritten) hooks_.answerWritten(connection.head);
            if (keep && refusalRest) connection.restUntil = now() + *refusalRest;
        } else {
            if (connection.routedLine) routeAs(job, *connection.routedLine);
            BufferedRequestStream stream(connection, std::move(job.bytes), limits_.writeTimeout,
                                         job.spool.isOpen() ? job.spool.fd() : -1, job.spooled);
            const bool last = connection.served >= limits_.maximumRequestsPerConnection;
            bool closed = false;
            std::unique_ptr<LaterAnswerBody> later;
            slot.holdAccount = [this, &connection](std::chrono::milliseconds rest) {
                this->rest(connection.holder, connection.head, rest);
            };
            laterAnswerSlot = &later;
            nextRequestSlot = &slot;
            bool answered = false;
            try {
                answered = process_request(stream, last, closed, nullptr);
            } catch (...) {
                laterAnswerSlot = nullptr;
                nextRequestSlot = nullptr;
                throw;
            }
            laterAnswerSlot = nullptr;
            nextRequestSlot = nullptr;
            const std::optional<std::chrono::milliseconds> rest = slot.rest;
            // An answer to HEAD has no body.
            if (later && connection.head.method == "HEAD") later.reset();
            if (later && answered) {
                // The head goes out with the body's first piece, from the loop: the worker is
                // free once the route has returned.
                const bool closes = closed || last || job.headerOnly || stream.answeredClose();
                connection.nextRequest();
                job.spool.close();
                connection.outgoing = stream.takeHeldHead();
                connection.outgoingSent = 0;
                connection.later = std::move(later);
                connection.laterFinished = false;
                connection.closeAfterAnswer = closes;
                connection.answerWindowEnd.reset();
                connection.answerRestWindow = false;
                connection.phase = Phase::writing;
                return false;
            }
            later.reset();
            const bool flushed = stream.flush();
            if (hooks_.answerWritten) hooks_.answerWritten(connection.head);
            keep = answered && flushed && !closed && !last && !job.headerOnly && !stream.answeredClose();
            if (keep && rest) connection.restUntil = now() + *rest;
        }
        connection.nextRequest();
        job.spool.close();
        if (!keep) connection.phase = Phase::draining;
        return keep;
    }

    // Puts the request line the router is to route in place of the one sent.
    static void routeAs(Job& job, const std::string& line) {
        std::size_t end = job.bytes.find('\n');
        if (end == std::string::npos) return;
        if (end > 0 && job.bytes[end - 1] == '\r') --end;
        job.bytes.replace(0, end, line);
        job.headerEnd = job.headerEnd - end + line.size();
    }

    // A large body's hold on one of the few turns for them (`LargeBodyTurns`), taken on the
    // loop, for as long as its request is answered. Its end tells the loop, which hands the
    // turn to a request waiting for one. The last one to end hands the memory the allocator
    // keeps back to the system: glibc keeps what the parses of several large bodies freed,
    // in each worker's arena, for good otherwise.
    class LargeBodyTurn {
    public:
        LargeBodyTurn(FrontEndServer& server, bool held, std::string holder)
            : server_(server), held_(held), holder_(std::move(holder)) {}
        LargeBodyTurn(const LargeBodyTurn&) = delete;
        LargeBodyTurn& operator=(const LargeBodyTurn&) = delete;
        ~LargeBodyTurn() {
            if (!held_) return;
            const bool last = server_.largeBodyTurns_.end(holder_);
            server_.largeTurnFreed_.store(true);
            server_.wake();
            if (last) ::malloc_trim(0);
        }

    private:
        FrontEndServer& server_;
        bool held_;
        std::string holder_;
    };

    // Ends the account's turn of a kind its request held (`HeldHolderTurn`, if any) once its
    // answer is made, whatever it is. Its connection is due back when the route said so
    // (`sendAgainFirst`).
    class HolderTurnEnd {
    public:
        HolderTurnEnd(HeldHolderTurn& turn, const NextRequestSlot& slot) : turn_(turn), slot_(slot) {}
        HolderTurnEnd(const HolderTurnEnd&) = delete;
        HolderTurnEnd& operator=(const HolderTurnEnd&) = delete;
        ~HolderTurnEnd() { turn_.release(slot_.sendAgain); }

    private:
        HeldHolderTurn& turn_;
        const NextRequestSlot& slot_;
    };

    // A kept-alive client usually sends its next request as soon as it has read the
    // answer. The worker that answered waits a moment for it and takes it itself, which
    // spares the request two hand-overs between threads (to the loop and back). It waits
    // only while no other request waits for a worker, and never longer than
    // `keptAliveWait`, so an idle connection cannot hold it; whatever does not arrive whole
    // in that time is left to the loop, with its own deadlines.
    bool nextRequestHere(Job& job) {
        Connection& connection = *job.connection;
        if (connection.restUntil) return false;
        if (limits_.keptAliveWait.count() <= 0 || queued_.load(std::memory_order_relaxed) > 0) return false;
        if (connection.buffer.empty()) {
            pollfd waiting{connection.fd, POLLIN, 0};
            const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(limits_.keptAliveWait);
            const timespec until{static_cast<time_t>(wait.count() / 1'000'000'000),
                                 static_cast<long>(wait.count() % 1'000'000'000)};
            if (::ppoll(&waiting, 1, &until, nullptr) <= 0) return false;
            if (queued_.load(std::memory_order_relaxed) > 0) return false;
        }
        char chunk[16 * 1024];
        while (true) {
            const std::size_t wanted = std::min(room(connection), sizeof chunk);
            if (wanted == 0) break;
            const ssize_t count = ::recv(connection.fd, chunk, wanted, 0);
            if (count > 0) {
                connection.buffer.append(chunk, static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            // Nothing more now, the end, or an error: the loop sees the same and acts on it.
            break;
        }
        const Examined found = examine(connection);
        if (found.kind != Examined::Kind::whole) return false;
        // A large body's turn is taken, or waited for, on the loop: it goes there, whole.
        if (!found.headerOnly && !connection.spool.isOpen() &&
            largeBodyTakesTurn(connection.head, found.length - connection.headerEnd)) {
            return false;
        }
        // So is one its account was told to come back later with; and one of a kind its
        // account takes turns of is taken here only when its turn is free now.
        if (restingUntil(connection.holder, connection.head)) return false;
        std::string key = holderTurnKey(connection, found.headerOnly);
        if (!key.empty() && !holderTurns_.take(key, connection.fd, now(), false)) return false;
        auto held = std::move(job.connection);
        job = cut(*held, found.length, found.headerOnly);
        job.connection = std::move(held);
        job.holderTurnKey = std::move(key);
        job.holderTurn = job.holderTurnKey.empty() ? Job::HolderTurn::none : Job::HolderTurn::held;
        if (!job.holderTurnKey.empty()) job.heldTurn = HeldHolderTurn(giveBackHolderTurn_, job.holderTurnKey, job.connection->fd);
        return true;
    }

    // The answer to a request whose head is `head`: an answer to HEAD has no body.
    std::string answerText(const EarlyAnswer& answer, const RequestHead& head, bool closes = true) const {
        std::string text = answerText(answer, closes);
        if (head.method == "HEAD") text.resize(text.find("\r\n\r\n") + 4);
        return text;
    }

    std::string answerText(const EarlyAnswer& answer, bool closes = true) const {
        const std::string body = answer.plainText ? answer.message : hooks_.errorBody(answer);
        std::string retry =
            answer.retryAfterSeconds ? "\r\nRetry-After: " + std::to_string(*answer.retryAfterSeconds) : "";
        for (const auto& [name, value] : answer.fields) retry += "\r\n" + name + ": " + value;
        const char* const type = answer.plainText ? "text/plain; charset=utf-8" : "application/json";
        return "HTTP/1.1 " + std::to_string(answer.status) + " " + reasonPhrase(answer.status) +
               "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) + retry +
               (closes ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n") + body;
    }

    const ConnectionLimits limits_;
    const FrontEndHooks hooks_;
    HolderLoad holderLoad_;
    // Large bodies being answered (see `LargeBodyTurn`).
    LargeBodyTurns largeBodyTurns_;
    // An account's requests of a kind being answered and waiting (see `HeldHolderTurn`).
    HolderTurns holderTurns_;
    // Where a request's turn of its kind goes back: the loop is told when others wait for one.
    const HeldHolderTurn::GiveBack giveBackHolderTurn_ = [this](const std::string& key, int fd, bool dueBack) {
        if (holderTurns_.end(key, fd, dueBack, now())) {
            holderTurnFreed_.store(true);
            wake();
        }
    };

    // Guards the hand-over lists and the running flags.
    std::mutex mutex_;
    std::condition_variable jobsReady_;
    HolderLine<Job> line_;
    // How many requests wait for a worker; read without the lock by workers deciding
    // whether to wait for their connection's next request.
    std::atomic<std::size_t> queued_{0};
    std::vector<std::unique_ptr<Connection>> arrivals_;
    bool running_ = false;
    bool stopping_ = false;

    // The event loop's own.
    int epoll_ = -1;
    int wake_ = -1;
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
    // Connections resting after their answer (`restConnectionAfterAnswer`), by socket:
    // watched only for their client hanging up.
    std::unordered_map<int, std::unique_ptr<Connection>> resting_;
    // Requests held back until their account's rest is over (see `holdOrEnqueue`), by
    // socket: watched only for their client hanging up.
    struct HeldJob {
        Job job;
        Clock::time_point until;
    };
    std::unordered_map<int, HeldJob> heldBack_;
    // Large bodies waiting for a turn (see `awaitTurn`), by socket, numbered as they began to
    // wait; watched only for their client hanging up.
    struct AwaitingTurn {
        Job job;
        Clock::time_point until;
        std::uint64_t order = 0;
    };
    std::unordered_map<int, AwaitingTurn> awaitingTurn_;
    std::uint64_t awaited_ = 0;
    Clock::time_point nextTurnLook_;
    // Requests waiting for their account's turn of their kind (see `awaitHolderTurn`), by
    // socket; watched only for their client hanging up.
    std::unordered_map<int, Job> awaitingHolderTurn_;
    // Set when a turn of that kind ended with requests waiting, for the loop to hand it on.
    std::atomic<bool> holderTurnFreed_{false};
    // Set by a worker whose large body's turn ended, for the loop to hand it on.
    std::atomic<bool> largeTurnFreed_{false};
    // When each account's requests of a kind may be read again (see `rest`), by account,
    // method and path; written by the workers, read by the loop.
    std::mutex restsMutex_;
    std::unordered_map<std::string, Clock::time_point> rests_;
    // Connections of no account, oldest first (see `makeRoomForNewcomers`), by arrival and
    // socket; entries of those gone or claimed since stay until they come to the front.
    std::deque<std::pair<std::uint64_t, int>> unclaimedOrder_;
    // Connections accepted so far, numbering them (the accepting thread's own).
    std::uint64_t accepted_ = 0;
    std::thread loop_;
    std::vector<std::thread> workers_;
};

}  // namespace

std::unique_ptr<httplib::Server> makeFrontEndServer(ConnectionLimits limits, FrontEndHooks hooks) {
    return std::make_unique<FrontEndServer>(limits, std::move(hooks));
}

}  // namespace dovede::devserver
