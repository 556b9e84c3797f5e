#pragma once

#include "devserver/ConnectionFrontEnd.hpp"
#include "devserver/front/EarlyAnswerText.hpp"
#include "devserver/front/FrontConnection.hpp"
#include "devserver/front/FrontJob.hpp"

#include <chrono>
#include <cstddef>
#include <string_view>

namespace dovede::devserver {

// Reads a connection's request out of the bytes it received: finds the end of its header
// section and decides on its body, within the connections' limits, refusing what breaks
// one. Touches nothing but the connection, so a worker holding one runs it as well as the
// event loop.
class RequestReader {
public:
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

    // A connection refused or finished by the server keeps being read (and the bytes
    // dropped) this long after its answer, so the client reads the answer instead of a reset.
    static constexpr std::chrono::milliseconds lingerTime{2'000};

    RequestReader(const ConnectionLimits& limits, const FrontEndHooks& hooks, const EarlyAnswerText& answerText)
        : limits_(limits), hooks_(hooks), answerText_(answerText) {}

    // How many more bytes the connection may take now: a header section one byte over its
    // limit (to see it is over), a body exactly, anything while draining.
    std::size_t room(const FrontConnection& connection) const;
    Examined examine(FrontConnection& connection) const;
    // Received bytes into the request: its file for a body written to one, else memory
    // (a large body's bytes counted against the whole as they arrive). False when there is
    // no room for them.
    static bool keep(FrontConnection& connection, const char* data, std::size_t size);
    // Answers the request with the refusal; the connection then lingers, draining.
    void refuse(FrontConnection& connection, const EarlyAnswer& answer) const;
    // A body being read must arrive by the sooner of its stall wait and its rate window's end.
    void setBodyDeadline(FrontConnection& connection) const;
    // The next window of the body's rate: by its end, at least the least rate's bytes, or
    // the rest of the body when less is left.
    void startRateWindow(FrontConnection& connection) const;
    // The connection's first `length` received bytes as a request, the rest kept for the next.
    static FrontJob cut(FrontConnection& connection, std::size_t length, bool headerOnly);

    static EarlyAnswer spoolFailure();
    static EarlyAnswer tooManyBodies();
    // Whether two field names or values are the same but for case.
    static bool sameLetters(std::string_view one, std::string_view other);

private:
    static bool receivedWhole(const FrontConnection& connection);
    bool beginBody(FrontConnection& connection) const;
    EarlyAnswer tooLargeHeader(FrontConnection& connection) const;
    static bool findHeaderEnd(FrontConnection& connection);
    static void readHead(FrontConnection& connection, std::size_t length);

    const ConnectionLimits& limits_;
    const FrontEndHooks& hooks_;
    const EarlyAnswerText& answerText_;
};

}  // namespace dovede::devserver
