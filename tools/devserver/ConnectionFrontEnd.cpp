#include "devserver/ConnectionFrontEnd.hpp"

#include "core/support/files/LargeBlocks.hpp"

#include "devserver/front/ConnectionRest.hpp"
#include "devserver/front/EarlyAnswerText.hpp"
#include "devserver/front/EventLoop.hpp"
#include "devserver/front/FrontConnection.hpp"
#include "devserver/front/FrontJob.hpp"
#include "devserver/front/HolderLoad.hpp"
#include "devserver/front/LaterAnswer.hpp"
#include "devserver/front/RequestAdmission.hpp"
#include "devserver/front/RequestReader.hpp"
#include "devserver/front/SendAgainFirst.hpp"
#include "devserver/front/WorkerLine.hpp"

#include <fcntl.h>
#include <httplib.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace dovede::devserver {

std::optional<std::string> RequestHead::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (RequestReader::sameLetters(key, name)) return value;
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


// A request already in memory, answered straight onto its connection. Its bytes are let go
// once read whole, before the handler runs: the server holds the body it parsed, not a
// second copy of it.
class BufferedRequestStream final : public httplib::Stream {
public:
    BufferedRequestStream(FrontConnection& connection, std::string request, std::chrono::milliseconds writeTimeout,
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
    FrontConnection& connection_;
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

// The front end as cpp-httplib's server: the accepting thread hands each socket to the
// event loop (`EventLoop`), which reads its requests and passes each whole one through
// `RequestAdmission` (rests and turns) to the worker line (`WorkerLine`), whose threads
// answer it here, through the routes, and hand the connection back.
class FrontEndServer final : public httplib::Server {
public:
    FrontEndServer(ConnectionLimits limits, FrontEndHooks hooks)
        : limits_(limits),
          hooks_(std::move(hooks)),
          answerText_(hooks_.errorBody),
          reader_(limits_, hooks_, answerText_),
          holderLoad_(HolderLoad::Bounds{limits_.maximumConnections, limits_.maximumConnectionsPerAccount,
                                         limits_.maximumUnclaimedConnections, limits_.maximumBufferedBytes,
                                         limits_.maximumBufferedBytesPerHolder}),
          workers_(limits_.workersPerHolder > 0 ? limits_.workersPerHolder : std::max<std::size_t>(1, limits_.workers / 2),
                   limits_.workersPerTurnKey),
          loop_(limits_, hooks_, reader_, answerText_, holderLoad_, admission_),
          admission_(limits_, hooks_, loop_, workers_) {
        LargeBlocks::keepMapped();
        new_task_queue = [this] { return new AdoptingQueue(*this); };
        // Only what the answers' Keep-Alive field tells clients; the loop enforces both.
        set_keep_alive_max_count(limits_.maximumRequestsPerConnection);
        set_keep_alive_timeout(std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(limits_.idleTimeout).count()));
    }
    ~FrontEndServer() override { shutdownLoop(); }

private:
    using Job = FrontJob;
    using Connection = FrontConnection;
    using Phase = ConnectionPhase;

    Clock::time_point now() const { return frontNow(hooks_); }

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
        loop_.adopt(socket);
        return true;
    }

    void startLoop() {
        if (!loop_.start(svr_sock_)) return;
        workers_.start(limits_.workers, [this](Job job) { serve(std::move(job)); });
    }

    // The loop ends first (what the workers hand back is then closed), then the workers;
    // the loop's descriptors are let go last, once no turn given back can wake it.
    void shutdownLoop() {
        if (!loop_.stop()) return;
        workers_.stop();
        loop_.closeDescriptors();
    }

    // ---- The workers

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
        loop_.handBack(std::move(job.connection));
    }

    // The next pieces of the connection's answer, made on a worker. A client that takes a
    // whole piece at once gets the next one from the same worker, up to `piecesPerTurn`
    // and only while no other request waits for a worker (each hand-over to the loop and
    // back costs more than sending a piece); the loop sends the rest.
    void makePieces(Connection& connection) {
        constexpr int piecesPerTurn = 4;
        for (int made = 0; made < piecesPerTurn; ++made) {
            if (!makePiece(connection) || connection.laterFinished) return;
            if (workers_.waiting() > 0 || !sendWhatFits(connection)) return;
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
            const std::string text = answerText_(*refusal, connection.head);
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
                admission_.rest(connection.holder, connection.head, *refusalRest);
            }
        } else if (!early && job.largeTurn == Job::LargeTurn::refused) {
            early = EarlyAnswer{503, "The server is busy with other large requests. Try again shortly.", "server_busy", 1};
        } else if (!early && !job.headerOnly && !job.spool.isOpen() && hooks_.screen) {
            early = hooks_.screen(connection.head, std::string_view(job.bytes).substr(job.headerEnd));
        }
        if (early) {
            const bool last = connection.served >= limits_.maximumRequestsPerConnection;
            const bool goesOn = refusedWhole && !last;
            const std::string text = answerText_(*early, connection.head, !goesOn);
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
                admission_.rest(connection.holder, connection.head, rest);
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
            const bool last = server_.admission_.endLargeBodyTurn(holder_);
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
        if (limits_.keptAliveWait.count() <= 0 || workers_.waiting() > 0) return false;
        if (connection.buffer.empty()) {
            pollfd waiting{connection.fd, POLLIN, 0};
            const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(limits_.keptAliveWait);
            const timespec until{static_cast<time_t>(wait.count() / 1'000'000'000),
                                 static_cast<long>(wait.count() % 1'000'000'000)};
            if (::ppoll(&waiting, 1, &until, nullptr) <= 0) return false;
            if (workers_.waiting() > 0) return false;
        }
        char chunk[16 * 1024];
        while (true) {
            const std::size_t wanted = std::min(reader_.room(connection), sizeof chunk);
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
        const RequestReader::Examined found = reader_.examine(connection);
        if (found.kind != RequestReader::Examined::Kind::whole) return false;
        // A large body's turn is taken, or waited for, on the loop: it goes there, whole.
        if (!found.headerOnly && !connection.spool.isOpen() &&
            admission_.largeBodyTakesTurn(connection.head, found.length - connection.headerEnd)) {
            return false;
        }
        // So is one its account was told to come back later with; and one of a kind its
        // account takes turns of is taken here only when its turn is free now.
        if (admission_.restingUntil(connection.holder, connection.head)) return false;
        std::string key = admission_.holderTurnKey(connection, found.headerOnly);
        std::optional<HeldHolderTurn> turn;
        if (!key.empty() && !(turn = admission_.takeHolderTurnNow(key, connection.fd))) return false;
        auto held = std::move(job.connection);
        job = RequestReader::cut(*held, found.length, found.headerOnly);
        job.connection = std::move(held);
        job.holderTurnKey = std::move(key);
        job.holderTurn = job.holderTurnKey.empty() ? Job::HolderTurn::none : Job::HolderTurn::held;
        if (turn) job.heldTurn = std::move(*turn);
        return true;
    }


    const ConnectionLimits limits_;
    const FrontEndHooks hooks_;
    const EarlyAnswerText answerText_;
    const RequestReader reader_;
    HolderLoad holderLoad_;
    WorkerLine workers_;
    EventLoop loop_;
    RequestAdmission admission_;
};

}  // namespace

std::unique_ptr<httplib::Server> makeFrontEndServer(ConnectionLimits limits, FrontEndHooks hooks) {
    return std::make_unique<FrontEndServer>(limits, std::move(hooks));
}

}  // namespace dovede::devserver
