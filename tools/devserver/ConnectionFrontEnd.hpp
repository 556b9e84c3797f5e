#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace dovede::devserver {

// How long and how much the front end waits for and keeps of a client's request.
struct ConnectionLimits {
    // From the first byte of a request to the blank line that ends its header section.
    std::chrono::milliseconds headerDeadline{10'000};
    // How long a connection may wait, with nothing sent, for its (next) request.
    std::chrono::milliseconds idleTimeout{5'000};
    // How long a body may stop arriving before the connection is closed.
    std::chrono::milliseconds bodyStallTimeout{10'000};
    // A body must also keep arriving at a useful rate: in each window of `bodyRateWindow`
    // from its first byte read, at least `minimumBodyBytesPerSecond` a second on average (or
    // the rest of it), else it is answered 408 and the connection closed. A client sending a
    // byte every few seconds would otherwise keep a body, and what it holds, open for good.
    std::size_t minimumBodyBytesPerSecond = 1024;
    std::chrono::milliseconds bodyRateWindow{10'000};
    // How long an answer may wait for the client to take its bytes.
    std::chrono::milliseconds writeTimeout{5'000};
    // An answer written later (`answerLater`) must also be taken at a useful rate: in each
    // window of `answerRateWindow` the client has bytes waiting for it, at least
    // `minimumAnswerBytesPerSecond` a second on average (or, once its last piece is made, the
    // rest of it), else the connection is closed and what the answer holds given back. A
    // client taking a few bytes every few seconds would otherwise hold one of the few turns
    // for long answers, and so lock every other account's long answers out, for good.
    std::size_t minimumAnswerBytesPerSecond = 16 * 1024;
    std::chrono::milliseconds answerRateWindow{10'000};
    // The header section, request line included: its bytes and its lines.
    std::size_t maximumHeaderBytes = 32 * 1024;
    std::size_t maximumHeaderLines = 100;
    // How long the worker that answered a kept-alive connection waits for its next request
    // before leaving the connection to the event loop; only while no other request waits.
    std::chrono::microseconds keptAliveWait{1'000};
    // Threads that run handlers. Waiting for a request never holds one longer than
    // `keptAliveWait`. Requests waiting for one are served round robin by holder (see
    // `FrontEndHooks::holder`), and one holder's requests take at most `workersPerHolder` of
    // them at once (half of them when 0), so cheap requests of others always find one.
    std::size_t workers = 8;
    std::size_t workersPerHolder = 0;
    // Requests of no account take their pool's turns by whom they speak for (see
    // `FrontEndHooks::turnKey`), and one key's at most this many of its workers at once: a
    // client flooding sign-ins to one account keeps one turn of the pool busy, not all of
    // them, and everyone else's sign-ins and refreshes are let by in turn.
    std::size_t workersPerTurnKey = 1;
    std::size_t maximumRequestsPerConnection = 1000;
    // Requests with a body of at least `largeBodyBytes` are screened and answered by at most
    // `largeBodiesAtOnce` workers at a time: parsing one takes memory in proportion to its
    // size, so many at once could take more than the machine has. Of those, at most
    // `largeBodiesPerHolder` are one holder's, so one account cannot take them all: its next
    // is answered 503 with Retry-After at once. One kept out by other holders' turns waits
    // for a turn on the loop (holding no worker) for at most `largeBodyTurnKept`, then is
    // answered so; its holder is kept in mind that long after its last try, and a turn that
    // frees goes to such a waiting holder first, the longest waiting first, at once, so the
    // turns are handed across accounts within one body's time. The memory the last of them
    // used is handed back to the system once it is answered.
    std::size_t largeBodyBytes = 1024 * 1024;
    std::size_t largeBodiesAtOnce = 4;
    std::size_t largeBodiesPerHolder = 2;
    std::chrono::milliseconds largeBodyTurnKept{5'000};
    // Large bodies held in memory, from their first byte until their request is answered:
    // at most `maximumBufferedBytes` across all connections, counted as the bytes arrive (a
    // body whose next bytes would pass it is answered 503 with Retry-After and cut), and at
    // most `maximumBufferedBytesPerHolder` of one holder's declared lengths (its next is
    // answered 503 with Retry-After before its body is read). Bodies written to a file as
    // they arrive (see `FrontEndHooks::spoolsBody`) and bodies under `largeBodyBytes` (bounded
    // by their routes' limits and the connections) do not count, so a sign-up or a profile
    // change is never refused for room others' bodies take.
    std::size_t maximumBufferedBytes = 256 * 1024 * 1024;
    std::size_t maximumBufferedBytesPerHolder = 128 * 1024 * 1024;
    // Open connections, counted by holder and never by address (on loopback every client
    // shares one): in all (past it, a new one is answered 503 with Retry-After and closed);
    // one account's (past it, its request is answered so and the connection closed); and
    // those of no account (nothing read yet, or requests without a token): past that many,
    // the oldest of them that is idle, reading its header section or closing is closed to
    // make room, so a new client always gets in. A connection its client closed stops
    // counting at once, resting ones included.
    std::size_t maximumConnections = 4096;
    std::size_t maximumConnectionsPerAccount = 64;
    std::size_t maximumUnclaimedConnections = 512;
};

// A request's start, as the front end read it, before any handler runs.
struct RequestHead {
    std::string method;
    // The target's path, without its query, as sent (not percent-decoded) once put in
    // origin form (no scheme and authority, no fragment, no dot segments), as the router is
    // given it. The request line is split as the router splits it (`RequestTarget`).
    std::string path;
    // The path as the router matches it against the routes: percent-decoded.
    std::string routedPath;
    // The target's query, without its "?", as sent.
    std::string query;
    // The authority an absolute-form target names ("host[:port]", in place of the Host
    // field); empty for a target in origin form. The path and query above are then the
    // target's own, as the router routes them.
    std::string authority;
    std::vector<std::pair<std::string, std::string>> headers;

    // The first value of the named field (names compare without case), or nothing.
    std::optional<std::string> header(std::string_view name) const;
};

// An answer given before the request reaches the server's routes.
struct EarlyAnswer {
    int status = 400;
    std::string message;
    std::string code;
    // Sent as Retry-After when set.
    std::optional<int> retryAfterSeconds;
    // The message alone as plain text, for routes whose errors are read as text; else the
    // JSON error body.
    bool plainText = false;
    // Further header fields of the answer, as the route refusing the same request would
    // send them (a challenge naming where to authorize, say).
    std::vector<std::pair<std::string, std::string>> fields;
};

// An account's requests of a kind that take turns of their own (see `HolderTurns`): at most
// `atOnce` answered at a time, the others waiting off the workers at most `wait` (a
// connection told to send again at once first, waited for up to `hold`), and answered
// `refusal` past it; the connection and the account's requests of the same method and path
// then rest for the refusal's Retry-After, as after a route's (`restConnectionAfterAnswer`).
struct HolderTurnRule {
    std::size_t atOnce = 1;
    std::chrono::milliseconds wait{5'000};
    std::chrono::microseconds hold{20'000};
    EarlyAnswer refusal;
};

struct FrontEndHooks {
    // Runs on a worker with the header section of every request, before anything else
    // judges it (its admission, its framing and length, the screen, the routes): an answer
    // refuses the request. A request that arrived whole is answered and its connection read
    // on (a request sent behind it is answered too); else its body is left unread and the
    // connection closes. For the refusal that must win
    // over every other, whatever the method, framing or timing of the request.
    std::function<std::optional<EarlyAnswer>(const RequestHead&)> gate;
    // The largest body the route takes; a longer declared body is not read and is refused by
    // the routes' own length check.
    std::function<std::size_t(const RequestHead&)> bodyLimit;
    // Runs on a worker with the whole body, before routing; an answer refuses the request.
    std::function<std::optional<EarlyAnswer>(const RequestHead&, std::string_view body)> screen;
    // Whether a large body of this request waits for a turn (see `largeBodiesAtOnce`): those
    // the server parses; all when empty.
    std::function<bool(const RequestHead&)> largeBodyTakesTurn;
    // Whose request this is (its account, from its token), read from the header section on
    // the loop or a worker, so it must be cheap: its connection, its large body's bytes and
    // turn, and its place among the requests waiting for a worker count against that
    // holder. Requests of no known holder share one (""), as all do when empty.
    std::function<std::string(const RequestHead&)> holder;
    // Whom a whole request of no account speaks for (the account a sign-in names, the
    // session a refresh presents), read from its header section and body on the loop, so it
    // must be cheap; "" for none. The pool's requests wait for a worker in turn by it (see
    // `ConnectionLimits::workersPerTurnKey`).
    std::function<std::string(const RequestHead&, std::string_view body)> turnKey;
    // The kind of turn a request of an account takes (see `HolderTurnRule`), read from its
    // header section on the loop or a worker, so it must be cheap; "" for none, as for all
    // when empty.
    std::function<std::string(const RequestHead&)> holderTurnKind;
    HolderTurnRule holderTurnRule;
    // For tests: runs on the loop when a holder's request begins to wait for a turn of its
    // kind, with the holder.
    std::function<void(const std::string& holder)> awaitsHolderTurn;
    // For tests: runs on a worker once a request's answer is written (for an answer made
    // later, its head), before the worker lets the request go.
    std::function<void(const RequestHead&)> answerWritten;
    // For tests: runs on the loop when a holder's large body begins to wait for a turn.
    std::function<void(const std::string& holder)> awaitsLargeBodyTurn;
    // Header fields that a refusal of a header section past its limits (431) carries, as the
    // route's own refusal of the same request would (an endpoint's challenge, say); read
    // from as much of the section as arrived.
    std::function<std::vector<std::pair<std::string, std::string>>(const RequestHead&)> headerRefusalFields;
    // Runs on a worker once a request's header section has arrived, when its body has not
    // arrived whole with it (after `gate` let it by): an answer refuses the request and
    // closes the connection without reading the body. A body is read only once this let it
    // in; all are when empty.
    std::function<std::optional<EarlyAnswer>(const RequestHead&)> admit;
    // Whether the request's body is written, as it arrives, to a nameless file in
    // `spoolFolder` instead of being kept in memory; the route reads it from there as usual.
    std::function<bool(const RequestHead&)> spoolsBody;
    std::filesystem::path spoolFolder;
    // The JSON body of an answer given by the front end itself.
    std::function<std::string(const EarlyAnswer&)> errorBody;
    // The time the connections' deadlines (header section, idle, stalled body, the linger
    // after a refusal) are kept in; the steady clock when empty. Called from the event loop
    // and the workers.
    std::function<std::chrono::steady_clock::time_point()> now;
};

// An HTTP server whose connections are read by one event loop, off the worker pool: a
// worker is given a request only once its header section and its body have arrived whole
// (and, for a body that did not come with its header section, once `admit` let it in),
// so slow or idle clients, however many, never hold one (the worker that answered a
// kept-alive connection takes its next request itself only when it arrives whole within
// `keptAliveWait` and nobody else waits). Routes are registered on the
// returned server as usual; `stop` ends the loop and the workers.
std::unique_ptr<httplib::Server> makeFrontEndServer(ConnectionLimits limits, FrontEndHooks hooks);

}  // namespace dovede::devserver
