#include "devserver/answers/EventListingAnswer.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devserver/ApiReply.hpp"
#include "devserver/front/ConnectionRest.hpp"
#include "devserver/front/LaterAnswer.hpp"
#include "devserver/tables/EventTables.hpp"

namespace dovede::devserver::EventListingAnswer {

namespace {

// The Retry-After of a long listing refused a turn, and so its connection's rest.
constexpr int busyRetryAfterSeconds = 1;

void appendPage(std::string& into, const std::vector<std::string>& envelopes, bool first) {
    for (const auto& envelope : envelopes) {
        if (!first) into += ',';
        into += envelope;
        first = false;
    }
}

// The listing's body, a page at a time, the first one included: the route reads nothing of
// a long listing. It writes exactly the bytes its Content-Length promised or fails: a log
// that changed under it (it never does: events are only ever added past the listing's end)
// cuts the answer short rather than mislead.
class ListingBody final : public LaterAnswerBody {
public:
    ListingBody(EventTables& events, std::string projectID, std::int64_t after, std::int64_t through,
                std::size_t promised, LargeAnswerTurns::Turn turn, std::string accountID, const Settings& settings)
        : events_(events),
          projectID_(std::move(projectID)),
          after_(after),
          through_(through),
          promised_(promised),
          turn_(std::move(turn)),
          accountID_(std::move(accountID)),
          settings_(settings) {}

    Piece next(std::string& into) override {
        if (settings_.beforePiece) settings_.beforePiece(accountID_);
        const std::size_t before = into.size();
        const bool first = made_ == 0;
        if (first) into += '[';
        if (settings_.beforePage) settings_.beforePage(accountID_);
        const auto page =
            events_.eventsPage(projectID_, after_, through_, std::max<std::size_t>(1, settings_.pageBytes));
        if (page.envelopes.empty()) return Piece::failed;
        appendPage(into, page.envelopes, first);
        after_ = page.lastSequence;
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
    std::int64_t after_;
    std::int64_t through_;
    std::size_t promised_;
    std::optional<LargeAnswerTurns::Turn> turn_;
    std::string accountID_;
    Settings settings_;
    std::size_t made_ = 0;
};

void refuse(httplib::Response& response, LargeAnswerTurns::Refusal refusal) {
    // Told to come back later, the connection is read again only then: a client that asks
    // again at once from it waits as it was told instead of costing a refusal a turn.
    restConnectionAfterAnswer(std::chrono::seconds(busyRetryAfterSeconds));
    ApiReply::fail(response, 503,
                   refusal == LargeAnswerTurns::Refusal::account
                       ? "Too many large answers are being sent to this account at once. Try again shortly."
                       : "The server is sending too many large answers at once. Try again shortly.",
                   "server_busy");
    response.set_header("Retry-After", std::to_string(busyRetryAfterSeconds));
}

}  // namespace

void answer(httplib::Response& response, EventTables& events, Admission admission, const std::string& accountID,
            const std::string& projectID, std::int64_t afterSequence, const Settings& settings) {
    // An answer marked before its route ran (a test's scripted fault, which changes the
    // answer once the route has made it) is made whole here, where the change sees it.
    const bool marked = !response.headers.empty();
    const auto extent = events.listingExtent(projectID, afterSequence);
    // "[", the envelopes with a comma between each two, "]".
    const std::size_t length = 1 + static_cast<std::size_t>(std::max<std::int64_t>(1, extent.bytes));
    if (length <= std::max<std::size_t>(1, settings.pageBytes) || afterSequence >= extent.latestSequence) {
        std::string out;
        out.reserve(length);
        out += '[';
        if (afterSequence < extent.latestSequence) {
            if (settings.beforePage) settings.beforePage(accountID);
            appendPage(out,
                       events.eventsPage(projectID, afterSequence, extent.latestSequence,
                                         std::numeric_limits<std::size_t>::max())
                           .envelopes,
                       true);
        }
        out += ']';
        ApiReply::answerText(response, std::move(out));
        return;
    }
    if (!admission.turn) {
        refuse(response, admission.refusal);
        return;
    }
    std::unique_ptr<LaterAnswerBody> body =
        std::make_unique<ListingBody>(events, projectID, afterSequence, extent.latestSequence, length,
                                      std::move(*admission.turn), accountID, settings);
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
