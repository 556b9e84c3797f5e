#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "devserver/answers/LargeAnswerTurns.hpp"

namespace httplib {
struct Response;
}  // namespace httplib

namespace dovede::devserver {

class EventTables;

// A project's envelopes after a sequence, as one JSON list: "[" envelope ("," envelope)* "]",
// each envelope's text as stored. The log is read a page at a time, each page in a short
// read of its own, up to the latest sequence when the listing starts. A listing that fits in
// its first page is answered whole; a longer one is a large answer: it takes one of the
// account's turns (none free: 503 with Retry-After), its length is counted a range at a
// time, and its body is written after the route returns, a page at a time, off the
// workers (`LaterAnswerBody`). Either way the answer's bytes are the same.
namespace EventListingAnswer {

struct Settings {
    // The text of envelopes read at once and kept per answer being written.
    std::size_t pageBytes = 256 * 1024;
    // For tests only: runs on the worker before each later piece is made, with the reading
    // account's id.
    std::function<void(const std::string& accountID)> beforePiece;
};

// Sets the answer: the listing (now or later), or the 503 of an account without a turn.
void answer(httplib::Response& response, EventTables& events, LargeAnswerTurns& turns, const std::string& accountID,
            const std::string& projectID, std::int64_t afterSequence, const Settings& settings);

}  // namespace EventListingAnswer

}  // namespace dovede::devserver
