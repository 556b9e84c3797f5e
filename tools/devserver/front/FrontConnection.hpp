#pragma once

#include "devserver/ConnectionFrontEnd.hpp"
#include "devserver/front/LaterAnswer.hpp"
#include "devserver/front/SpoolFile.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace dovede::devserver {

class HolderLoad;

// Where a connection of the front end is with its requests.
enum class ConnectionPhase {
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

// One client connection of the front end and what it has received of its request; owned by
// the event loop, or by the worker it was handed to with a request.
struct FrontConnection {
    using Clock = std::chrono::steady_clock;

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
    ConnectionPhase phase = ConnectionPhase::waiting;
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

    // Takes the socket, reading both ends' addresses.
    FrontConnection(int socket, HolderLoad& holders);
    FrontConnection(const FrontConnection&) = delete;
    FrontConnection& operator=(const FrontConnection&) = delete;
    // Gives back what it counts and closes the socket.
    ~FrontConnection();

    void releaseReservation();
    // The body's bytes arrived so far.
    std::size_t bodyReceived() const;
    // Lets go of what the body holds: its reservation and its file.
    void dropBody();
    // Ready for the next request on the connection.
    void nextRequest();
};

// The time the connections' deadlines are kept in (`FrontEndHooks::now`).
inline std::chrono::steady_clock::time_point frontNow(const FrontEndHooks& hooks) {
    return hooks.now ? hooks.now() : std::chrono::steady_clock::now();
}

// Writes all of `data`, waiting at most `timeout` whenever the client takes nothing.
bool sendAll(int fd, const char* data, std::size_t size, std::chrono::milliseconds timeout);

}  // namespace dovede::devserver
