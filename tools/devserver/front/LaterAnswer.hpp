#pragma once

#include <memory>
#include <string>

namespace dovede::devserver {

// The body of an answer written after its route has returned, a piece at a time: the
// connection's front end writes each piece as the client takes it and asks for the next
// one on a worker only once the last is sent, so a large answer holds a worker only while
// a piece is made and memory for about a piece, however slowly the client reads.
class LaterAnswerBody {
public:
    enum class Piece {
        // A piece was added; more follow.
        more,
        // The last piece was added (or nothing more was to come).
        finished,
        // The body cannot go on: the connection closes with the answer cut short, which the
        // client reads as a failed transfer.
        failed,
    };
    virtual ~LaterAnswerBody() = default;
    // Appends the next piece to `into`.
    virtual Piece next(std::string& into) = 0;
};

// From a route running on one of the front end's workers: the answer's body is `body`,
// written once the route has returned. The route sets the status and the header fields,
// Content-Length included, and leaves the response's body empty. False, taking nothing,
// when the request is not answered by the front end's workers: the route then answers
// whole.
bool answerLater(std::unique_ptr<LaterAnswerBody>& body);

}  // namespace dovede::devserver
