#include "devserver/answers/EventListingAnswer.hpp"

#include <httplib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devserver/ApiReply.hpp"
#include "devserver/front/LaterAnswer.hpp"
#include "devserver/tables/EventTables.hpp"

namespace dovede::devserver::EventListingAnswer {

namespace {

// Sequences counted at once when a large answer's length is measured: a read about as short
// as a page's each (envelopes are some kilobyte), so other requests wait for the
// database's connection no longer than for a page.
constexpr std::int64_t sequencesPerCount = 256;

// The Retry-After of an account that has all its large answers under way.
constexpr int busyRetryAfterSeconds = 1;

void appendPage(std::string& into, const std::vector<std::string>& envelopes, bool first) {
    for (const auto& envelope : envelopes) {
        if (!first) into += ',';
        into += envelope;
        first = false;
    }
}

std::size_t pageBytes(const std::vector<std::string>& envelopes) {
    std::size_t bytes = 0;
    for (const auto& envelope : envelopes) bytes += envelope.size();
    return bytes;
}

// The listing's body after its first page, a page at a time. It writes exactly the bytes
// its Content-Length promised or fails: a log that changed under it (it never does: events
// are only ever added past the listing's end) cuts the answer short rather than mislead.
class ListingBody final : public LaterAnswerBody {
public:
    ListingBody(EventTables& events, std::string projectID, EventTables::EventsPage first, std::int64_t through,
                std::size_t promised, LargeAnswerTurns::Turn turn, std::string accountID, const Settings& settings)
        : events_(events),
          projectID_(std::move(projectID)),
          first_(std::move(first.envelopes)),
          after_(first.lastSequence),
          through_(through),
          promised_(promised),
          turn_(std::move(turn)),
          accountID_(std::move(accountID)),
          pageBytes_(settings.pageBytes),
          beforePiece_(settings.beforePiece) {}

    Piece next(std::string& into) override {
        if (beforePiece_) beforePiece_(accountID_);
        const std::size_t before = into.size();
        if (!started_) {
            started_ = true;
            into += '[';
            appendPage(into, first_, true);
            std::vector<std::string>().swap(first_);
        } else {
            const auto page = events_.eventsPage(projectID_, after_, through_, std::max<std::size_t>(1, pageBytes_));
            if (page.envelopes.empty()) return Piece::failed;
            appendPage(into, page.envelopes, false);
            after_ = page.lastSequence;
        }
        const bool last = after_ >= through_;
        if (last) into += ']';
        made_ += into.size() - before;
        if (made_ > promised_ || (last && made_ != promised_)) return Piece::failed;
        // The turn is given back before the last piece is on its way: a client that has read
        // the whole answer and asks again at once finds it free.
        if (last) turn_.reset();
        return last ? Piece::finished : Piece::more;
    }

private:
    EventTables& events_;
    std::string projectID_;
    std::vector<std::string> first_;
    std::int64_t after_;
    std::int64_t through_;
    std::size_t promised_;
    std::optional<LargeAnswerTurns::Turn> turn_;
    std::string accountID_;
    std::size_t pageBytes_;
    std::function<void(const std::string&)> beforePiece_;
    bool started_ = false;
    std::size_t made_ = 0;
};

}  // namespace

void answer(httplib::Response& response, EventTables& events, LargeAnswerTurns& turns, const std::string& accountID,
            const std::string& projectID, std::int64_t afterSequence, const Settings& settings) {
    // An answer marked before its route ran (a test's scripted fault, which changes the
    // answer once the route has made it) is made whole here, where the change sees it.
    const bool marked = !response.headers.empty();
    const std::size_t page = std::max<std::size_t>(1, settings.pageBytes);
    const std::int64_t through = events.latestSequence(projectID);
    EventTables::EventsPage first{{}, afterSequence};
    if (afterSequence < through) first = events.eventsPage(projectID, afterSequence, through, page);
    if (first.envelopes.empty() || first.lastSequence >= through) {
        std::string out;
        out.reserve(pageBytes(first.envelopes) + first.envelopes.size() + 2);
        out += '[';
        appendPage(out, first.envelopes, true);
        out += ']';
        ApiReply::answerText(response, std::move(out));
        return;
    }
    auto turn = turns.take(accountID);
    if (!turn) {
        ApiReply::fail(response, 503, "Too many large answers are being sent to this account at once. Try again shortly.",
                       "server_busy");
        response.set_header("Retry-After", std::to_string(busyRetryAfterSeconds));
        return;
    }
    // "[", the envelopes with a comma between each two, "]".
    std::size_t length = 2 + pageBytes(first.envelopes) + first.envelopes.size() - 1;
    for (std::int64_t from = first.lastSequence; from < through; from += sequencesPerCount) {
        const auto extent = events.eventsExtent(projectID, from, std::min(through, from + sequencesPerCount));
        length += static_cast<std::size_t>(extent.bytes + extent.count);
    }
    std::unique_ptr<LaterAnswerBody> body = std::make_unique<ListingBody>(
        events, projectID, std::move(first), through, length, std::move(*turn), accountID, settings);
    response.status = 200;
    response.headers.erase("Content-Type");
    response.set_header("Content-Type", "application/json");
    response.set_header("Content-Length", std::to_string(length));
    if (!marked && answerLater(body)) return;
    // Not under the front end's workers: the same bytes, made here.
    std::string whole;
    whole.reserve(length);
    while (true) {
        const auto made = body->next(whole);
        if (made == LaterAnswerBody::Piece::failed) {
            response.headers.erase("Content-Length");
            ApiReply::fail(response, 500, "The server could not read the project's events.", "internal_error");
            return;
        }
        if (made == LaterAnswerBody::Piece::finished) break;
    }
    response.headers.erase("Content-Length");
    ApiReply::answerText(response, std::move(whole));
}

}  // namespace dovede::devserver::EventListingAnswer
