#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "devserver/answers/LargeAnswerTurns.hpp"

namespace httplib {
struct Response;
}  // namespace httplib

namespace dovede::devserver {

class EventTables;

// A project's envelopes after a sequence, as one JSON list: "[" envelope ("," envelope)* "]",
// each envelope's text as stored, up to the latest sequence when the listing starts. Its
// length comes from the log's stored running totals, without reading an envelope. A listing
// of at most a page is answered whole. A longer one is a large answer: it needs a turn
// (`LargeAnswerTurns`, asked for by the route before anything is read for the request; none:
// 503 with Retry-After, and the connection rests as long), and its body is written after the
// route returns, a page at a time, each page in a short read of its own, off the workers
// (`LaterAnswerBody`). Either way the answer's bytes are the same.
namespace EventListingAnswer {

struct Settings {
    // The text of envelopes read at once and kept per answer being written.
    std::size_t pageBytes = 256 * 1024;
    // For tests only: runs on the worker before each later piece is made, with the reading
    // account's id.
    std::function<void(const std::string& accountID)> beforePiece;
    // For tests only: runs before each page of envelopes is read, with the reading
    // account's id.
    std::function<void(const std::string& accountID)> beforePage;
};

// The turn the route asked for before anything was read: a turn, or why there was none.
struct Admission {
    std::optional<LargeAnswerTurns::Turn> turn;
    LargeAnswerTurns::Refusal refusal = LargeAnswerTurns::Refusal::account;
};

// Sets the answer: the listing (now or later), or the 503 of a long listing without a turn.
// A turn the listing does not need is given back when this returns.
void answer(httplib::Response& response, EventTables& events, Admission admission, const std::string& accountID,
            const std::string& projectID, std::int64_t afterSequence, const Settings& settings);

}  // namespace EventListingAnswer

}  // namespace dovede::devserver
