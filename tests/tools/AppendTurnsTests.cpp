// The line of a project's appends: the appends in the server are taken in the order of
// their places, and one based on the latest sequence waits only for an append ahead of it
// refused with that sequence within the hold; one that does not come back in time is
// passed over and keeps its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/AppendTurns.hpp"

namespace dovede::devserver {
namespace {

using namespace std::chrono_literals;
using TimePoint = AppendTurns::TimePoint;

const TimePoint start = TimePoint{} + 1h;
constexpr auto hold = 5ms;

TEST(AppendTurns, AnAppendWritesOnlyWhenNoAppendAheadOfItIsDue) {
    // The line before the asking append "me": who was refused (with which sequence, when)
    // or waits in the server, in the order they took their places.
    struct Before {
        std::string key;
        enum { refused, waiting } how;
        std::int64_t told;
        std::chrono::milliseconds at;
    };
    struct Case {
        std::string name;
        std::vector<Before> line;
        std::chrono::milliseconds asksAt;
        // Nothing: it writes; otherwise how long from `start` it waits at most.
        std::optional<TimePoint> waitsUntil;
    };
    const std::int64_t latest = 7;
    const std::vector<Case> cases = {
        {"nobody in line", {}, 0ms, std::nullopt},
        {"one refused with the latest sequence, on its way back", {{"a", Before::refused, latest, 1ms}}, 2ms,
         start + 1ms + hold},
        {"one refused with the latest sequence longer ago than the hold",
         {{"a", Before::refused, latest, 1ms}},
         7ms,
         std::nullopt},
        {"one refused with an older sequence (it will be refused again)",
         {{"a", Before::refused, latest - 1, 1ms}},
         2ms,
         std::nullopt},
        // The holder of the turn takes those in the server by their places: none is waited for.
        {"one waiting in the server", {{"a", Before::waiting, latest, 0ms}}, 60'000ms, std::nullopt},
        {"two on their way back: until the first of them is no longer due",
         {{"a", Before::refused, latest, 3ms}, {"b", Before::refused, latest, 1ms}},
         4ms,
         start + 1ms + hold},
        {"its own place is ahead of those due",
         {{"me", Before::refused, latest, 0ms}, {"a", Before::refused, latest, 1ms}, {"b", Before::waiting, latest, 1ms}},
         2ms,
         std::nullopt},
        {"ahead of it only one passed over, then one waiting",
         {{"a", Before::refused, latest, 0ms}, {"b", Before::waiting, latest, 0ms}, {"me", Before::refused, latest, 0ms}},
         6ms,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppendTurns turns(hold);
        for (const auto& before : c.line) {
            if (before.how == Before::refused) {
                turns.refused(before.key, before.told, false, start + before.at);
            } else {
                turns.waiting(before.key, before.told, start + before.at);
            }
        }
        EXPECT_EQ(turns.wait("me", latest, start + c.asksAt), c.waitsUntil);
    }
}

TEST(AppendTurns, AnAppendKeepsItsPlaceAcrossRoundsUntilAnsweredOtherwise) {
    AppendTurns turns(hold);
    // "a" waited for a write in flight and was refused by it; "b" was refused once it had
    // taken its place.
    turns.waiting("a", 1, start);
    turns.waiting("b", 1, start);
    turns.stored(2, start + 1ms);
    // The writer's next append arrives before either refusal is recorded: both are in the
    // server, ahead of it by their places.
    EXPECT_EQ(turns.wait("next", 2, start + 1ms), std::nullopt);
    EXPECT_LT(turns.ticketOf("a"), turns.ticketOf("b"));
    EXPECT_LT(turns.ticketOf("b"), turns.ticketOf("next"));
    turns.refused("a", 2, true, start + 2ms);
    turns.refused("b", 2, true, start + 2ms);
    EXPECT_EQ(turns.wait("next", 2, start + 2ms), start + 2ms + hold);
    EXPECT_EQ(turns.wait("b", 2, start + 2ms), start + 2ms + hold);
    EXPECT_EQ(turns.wait("a", 2, start + 2ms), std::nullopt);

    // Another write came first ("a" came back too late): "a" is refused with the newer
    // sequence and is still ahead of "b" and of a newcomer.
    turns.waiting("a", 2, start + 9ms);
    turns.refused("a", 3, true, start + 10ms);
    turns.refused("b", 3, false, start + 10ms);
    EXPECT_EQ(turns.wait("b", 3, start + 11ms), start + 10ms + hold);
    EXPECT_EQ(turns.wait("a", 3, start + 11ms), std::nullopt);

    // Taken, "a" leaves the line: "b" is first.
    turns.waiting("a", 3, start + 11ms);
    turns.answered("a", true);
    EXPECT_EQ(turns.wait("b", 3, start + 11ms), std::nullopt);
    EXPECT_EQ(turns.wait("newcomer", 3, start + 11ms), start + 10ms + hold);
    EXPECT_EQ(turns.places(), 1u);
}

TEST(AppendTurns, AnAppendSentTwiceLeavesTheLineWhenBothAreAnswered) {
    AppendTurns turns(hold);
    turns.waiting("a", 1, start);
    turns.waiting("a", 1, start);
    turns.answered("a", true);
    EXPECT_EQ(turns.places(), 1u);
    turns.answered("a", true);
    EXPECT_EQ(turns.places(), 0u);
    // An append answered without having waited holds no place to leave.
    turns.answered("c", false);
    EXPECT_EQ(turns.places(), 0u);
}

TEST(AppendTurns, PlacesNoLongerDueAreForgottenBeyondTheBound) {
    AppendTurns turns(hold);
    turns.waiting("in the server", 1, start);
    for (std::size_t index = 0; index < AppendTurns::keptPlaces; ++index) {
        turns.refused("gone." + std::to_string(index), 1, false, start);
    }
    EXPECT_EQ(turns.places(), AppendTurns::keptPlaces + 1);
    // Past the bound, those no longer due go; the one in the server and the one just
    // refused stay.
    turns.refused("due", 2, false, start + 10ms);
    EXPECT_EQ(turns.places(), 2u);
    EXPECT_EQ(turns.wait("newcomer", 2, start + 11ms), start + 10ms + hold);
    EXPECT_EQ(turns.wait("newcomer", 2, start + 16ms), std::nullopt);
}

TEST(AppendTurns, OnlyAnAppendCatchingUpRenewsItsHold) {
    // "x" is refused first at t = 0 based on 3, told 7: due back until `hold`. Then it is
    // refused again as listed, and "h", based on the latest sequence, asks at `asksAt`.
    struct Resend {
        std::int64_t base;
        std::int64_t latest;
        std::chrono::milliseconds at;
    };
    struct Case {
        std::string name;
        std::vector<Resend> resends;
        std::int64_t latest;
        std::chrono::milliseconds asksAt;
        std::optional<TimePoint> waitsUntil;
    };
    const std::vector<Case> cases = {
        {"no resend: passed over once its hold ends", {}, 7, 6ms, std::nullopt},
        {"resent at the same stale base every millisecond",
         {{3, 7, 1ms}, {3, 7, 2ms}, {3, 7, 3ms}, {3, 7, 4ms}, {3, 7, 5ms}},
         7,
         6ms,
         std::nullopt},
        {"resent at an older base still", {{0, 7, 4ms}}, 7, 6ms, std::nullopt},
        {"resent while its hold runs: the hold still ends when it would have", {{3, 7, 1ms}}, 7, 3ms, start + hold},
        {"catching up: based on what it was told, after a newer write came first", {{7, 8, 4ms}}, 8, 6ms,
         start + 4ms + hold},
        {"caught up once, then resent at that same base", {{7, 8, 1ms}, {7, 8, 4ms}}, 8, 6ms, std::nullopt},
        {"based on a newer sequence than it was told (read elsewhere)", {{8, 9, 4ms}}, 9, 6ms, start + 4ms + hold},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppendTurns turns(hold);
        turns.refused("x", 3, 7, false, start);
        for (const auto& resend : c.resends) turns.refused("x", resend.base, resend.latest, false, start + resend.at);
        EXPECT_EQ(turns.wait("h", c.latest, start + c.asksAt), c.waitsUntil);
    }
}

TEST(AppendTurns, AnHonestWriterIsServedWithinOneRoundWhileAnotherResendsAStaleAppend) {
    // Every 100 µs "x" resends one append based on 0 and "h" asks to write; whenever "h"
    // may, its write is stored and it asks again with its next append, based on the new
    // sequence. Each of its appends is served within one hold of its first ask.
    AppendTurns turns(hold);
    std::int64_t latest = 1;
    int written = 0;
    int honestAppend = 0;
    bool honestWaits = false;
    std::optional<TimePoint> firstAsk;
    for (auto now = start; now < start + 100ms; now += 100us) {
        turns.refused("x", 0, latest, false, now);
        const std::string key = "h." + std::to_string(honestAppend);
        if (!firstAsk) firstAsk = now;
        if (turns.wait(key, latest, now)) {
            if (!honestWaits) turns.waiting(key, latest, now);
            honestWaits = true;
            continue;
        }
        EXPECT_LE(now - *firstAsk, hold) << "append " << honestAppend;
        turns.answered(key, honestWaits);
        turns.stored(++latest, now);
        ++written;
        ++honestAppend;
        honestWaits = false;
        firstAsk.reset();
    }
    // Only the first append waited (for the hold "x" earned with its first refusal); every
    // later one writes at once.
    EXPECT_GE(written, 900);
}

// A project's appends as the holder of its turn takes them, a step at a time with time
// passed in: the appends in the server are decided in the order of their members' places,
// once no member ahead of them is on its way back; the first that lands is written, taking
// `commit` to store, and once it is stored the others in the server are told the new
// sequence.
class SimulatedLine {
public:
    struct Answers {
        std::optional<std::string> written;
        std::vector<std::string> told;
    };

    explicit SimulatedLine(std::chrono::microseconds commit) : commit_(commit) {}
    std::int64_t latest() const { return latest_; }
    std::size_t inServer(const std::string& member) const {
        return static_cast<std::size_t>(
            std::count_if(inServer_.begin(), inServer_.end(), [&](const auto& append) { return append.member == member; }));
    }
    // An append of `member` arrives based on `base`: refused on arrival (false), or in the
    // server until decided; `lands` when its command is taken once decided.
    bool arrive(const std::string& member, std::int64_t base, bool lands, TimePoint now) {
        if (base != latest_) {
            turns_.refusedOnArrival(member);
            return false;
        }
        turns_.waiting(member, latest_, now);
        inServer_.push_back({member, lands});
        return true;
    }
    Answers decide(TimePoint now) {
        Answers answers;
        if (writing_) {
            if (now < stores_) return answers;
            turns_.answered(*writing_, true);
            turns_.stored(++latest_, now);
            answers.written = std::exchange(writing_, std::nullopt);
            for (const auto& append : inServer_) {
                turns_.refused(append.member, latest_, true, now);
                answers.told.push_back(append.member);
            }
            inServer_.clear();
            return answers;
        }
        std::stable_sort(inServer_.begin(), inServer_.end(), [&](const auto& lhs, const auto& rhs) {
            return turns_.ticketOf(lhs.member) < turns_.ticketOf(rhs.member);
        });
        if (inServer_.empty() || turns_.wait(inServer_.front().member, latest_, now)) return answers;
        while (!inServer_.empty() && !writing_) {
            const Append append = inServer_.front();
            inServer_.erase(inServer_.begin());
            if (append.lands) {
                writing_ = append.member;
                stores_ = now + commit_;
            } else {
                turns_.answered(append.member, true);
            }
        }
        return answers;
    }

private:
    struct Append {
        std::string member;
        bool lands;
    };
    std::chrono::microseconds commit_;
    AppendTurns turns_{hold};
    std::int64_t latest_ = 1;
    std::vector<Append> inServer_;
    std::optional<std::string> writing_;
    TimePoint stores_;
};

// How a flooding member sends its appends, a new command each, up to four at a time in the
// server: every step, as each kind says.
enum class Flood { none, atZero, farAhead, aroundLatest, refusedWhenDecided, landing };

struct FloodOutcome {
    int honestWrites = 0;
    std::chrono::microseconds longestHonestWait{0};
};

// Two honest writers, each sending its next append (or the same one again, told the latest
// sequence) a round trip after its answer, for 200 ms of steps of 50 µs with writes taking
// 1 ms to store, while "flood" sends as `kind` says.
FloodOutcome runFlood(Flood kind) {
    constexpr auto step = 50us;
    constexpr auto roundTrip = 300us;
    struct Writer {
        std::string member;
        bool inServer = false;
        TimePoint nextAt;
        std::optional<TimePoint> firstAsk;
    };
    SimulatedLine line(1ms);
    std::vector<Writer> honest = {{"honest.0", false, start, {}}, {"honest.1", false, start + step, {}}};
    FloodOutcome outcome;
    int round = 0;
    for (auto now = start; now < start + 200ms; now += step, ++round) {
        for (auto& writer : honest) {
            if (writer.inServer || now < writer.nextAt) continue;
            if (!writer.firstAsk) writer.firstAsk = now;
            writer.inServer = line.arrive(writer.member, line.latest(), true, now);
            if (!writer.inServer) writer.nextAt = now + roundTrip;
        }
        const bool room = line.inServer("flood") < 4;
        switch (kind) {
        case Flood::none:
            break;
        case Flood::atZero:
            line.arrive("flood", 0, true, now);
            break;
        case Flood::farAhead:
            line.arrive("flood", line.latest() + 1'000'000, true, now);
            break;
        case Flood::aroundLatest:
            // Mostly one behind or one past; now and then the latest after all.
            line.arrive("flood", round % 5 == 0 && room ? line.latest() : line.latest() + (round % 2 == 0 ? 1 : -1),
                        true, now);
            break;
        case Flood::refusedWhenDecided:
            if (room) line.arrive("flood", line.latest(), false, now);
            break;
        case Flood::landing:
            if (room) line.arrive("flood", line.latest(), true, now);
            break;
        }
        const auto answers = line.decide(now);
        for (auto& writer : honest) {
            const bool wrote = answers.written == writer.member;
            const bool told = std::ranges::find(answers.told, writer.member) != answers.told.end();
            if (!wrote && !told) continue;
            writer.inServer = false;
            writer.nextAt = now + roundTrip;
            if (!wrote) continue;
            ++outcome.honestWrites;
            outcome.longestHonestWait = std::max(
                outcome.longestHonestWait, std::chrono::duration_cast<std::chrono::microseconds>(now - *writer.firstAsk));
            writer.firstAsk.reset();
        }
    }
    return outcome;
}

TEST(AppendTurns, AMemberFloodingTheProjectLeavesTwoHonestWritersAtLeastHalfTheirWrites) {
    const FloodOutcome alone = runFlood(Flood::none);
    ASSERT_GT(alone.honestWrites, 100);
    struct Case {
        std::string name;
        Flood kind;
    };
    const std::vector<Case> cases = {
        {"based at 0, refused on arrival", Flood::atZero},
        {"based far past the log, refused on arrival", Flood::farAhead},
        {"one behind or one past, now and then the latest", Flood::aroundLatest},
        {"at the latest base, each refused once decided", Flood::refusedWhenDecided},
        {"at the latest base, each landing", Flood::landing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FloodOutcome flooded = runFlood(c.kind);
        EXPECT_GE(flooded.honestWrites * 2, alone.honestWrites) << flooded.honestWrites << " of " << alone.honestWrites;
        // No honest append waits for a hold a flooding append left behind.
        EXPECT_LT(flooded.longestHonestWait, hold) << flooded.longestHonestWait.count() << " µs";
    }
}

TEST(AppendTurns, AMembersPlaceGoesToTheEndOfTheLineOnceItsAppendIsDecided) {
    AppendTurns turns(hold);
    // "flood" has four appends in the server, with new command ids each; "honest" lost the
    // last write and is on its way back.
    for (int index = 0; index < 4; ++index) turns.waiting("flood", 3, start);
    turns.refused("honest", 3, false, start);
    EXPECT_LT(turns.ticketOf("flood"), turns.ticketOf("honest"));
    // The first of them is decided: the flood's other appends now wait behind "honest".
    turns.answered("flood", true);
    EXPECT_LT(turns.ticketOf("honest"), turns.ticketOf("flood"));
    EXPECT_EQ(turns.wait("flood", 3, start + 1ms), start + hold);
    // "honest" comes back and is taken: the flood's appends are next, with nobody due.
    turns.waiting("honest", 3, start + 1ms);
    turns.answered("honest", true);
    EXPECT_EQ(turns.wait("flood", 3, start + 1ms), std::nullopt);
    EXPECT_EQ(turns.places(), 1u);
}

TEST(AppendTurns, AMemberRefusedOnArrivalWhileDueHoldsNobodyUntilItIsToldAgain) {
    AppendTurns turns(hold);
    // "flood" lost the write at 3 with an append of a new command, then sends one based past
    // the log instead of catching up.
    turns.waiting("flood", 3, start);
    turns.refused("flood", 4, true, start + 1ms);
    EXPECT_EQ(turns.wait("honest", 4, start + 1ms), start + 1ms + hold);
    turns.refusedOnArrival("flood");
    EXPECT_EQ(turns.wait("honest", 4, start + 1ms), std::nullopt);
    // It enters the line again, based on the latest, and loses again: it is due again.
    turns.waiting("flood", 4, start + 2ms);
    turns.stored(5, start + 3ms);
    turns.refused("flood", 5, true, start + 3ms);
    EXPECT_EQ(turns.wait("honest", 5, start + 3ms), start + 3ms + hold);
    // An append of it refused on arrival while another of it is in the server leaves the
    // place as it is: that one comes back to it.
    turns.waiting("flood", 5, start + 4ms);
    turns.refusedOnArrival("flood");
    turns.stored(6, start + 5ms);
    turns.refused("flood", 6, true, start + 5ms);
    EXPECT_EQ(turns.wait("honest", 6, start + 5ms), start + 5ms + hold);
}

TEST(AppendTurns, AMemberThatLosesAndGoesSilentHoldsNobodyAgainForAWhile) {
    // "s" loses the write of 4 and never comes back: "h" waits for it once, until its hold
    // ends, and writes 5.
    AppendTurns turns(hold);
    turns.waiting("s", 3, start);
    turns.stored(4, start);
    turns.refused("s", 4, true, start);
    EXPECT_EQ(turns.wait("h", 4, start + 1ms), start + hold);
    turns.stored(5, start + hold);

    // Round after round it sends one append at the latest base, loses it to a write in
    // flight and goes silent again: nobody waits for it any more.
    TimePoint now = start + hold;
    std::int64_t latest = 5;
    for (int round = 0; round < 20; ++round, latest += 2, now += 3ms) {
        SCOPED_TRACE(round);
        turns.waiting("s", latest, now + 1ms);
        turns.stored(latest + 1, now + 2ms);
        turns.refused("s", latest + 1, true, now + 2ms);
        EXPECT_EQ(turns.wait("h", latest + 1, now + 2ms), std::nullopt);
        turns.stored(latest + 2, now + 3ms);
    }
    // Nor after it lands a write in between.
    turns.waiting("s", latest, now);
    turns.answered("s", true);
    turns.stored(latest + 1, now);
    turns.waiting("s", latest + 1, now + 1ms);
    turns.stored(latest + 2, now + 2ms);
    turns.refused("s", latest + 2, true, now + 2ms);
    EXPECT_EQ(turns.wait("h", latest + 2, now + 2ms), std::nullopt);
    // Still, when it is in the server it takes its turn ahead of a newcomer.
    turns.waiting("s", latest + 2, now + 3ms);
    turns.waiting("newcomer", latest + 2, now + 3ms);
    EXPECT_LT(turns.ticketOf("s"), turns.ticketOf("newcomer"));
    turns.answered("s", true);
    turns.answered("newcomer", true);

    // Once that time is over, a loss holds the others again, for one hold.
    const TimePoint later = start + hold + hold * AppendTurns::passedOverFor;
    latest += 2;
    turns.waiting("s", latest, later);
    turns.stored(latest + 1, later + 1ms);
    turns.refused("s", latest + 1, true, later + 1ms);
    EXPECT_EQ(turns.wait("h", latest + 1, later + 2ms), later + 1ms + hold);
}

TEST(AppendTurns, OnlyAMemberThatWasNotBackWhenItsHoldEndedIsPassedOver) {
    // "a" loses the write of 4 at `start`; then as the case says, until it loses another
    // write: is "b" to wait for it then?
    struct Case {
        std::string name;
        // When "a" is back in the server (none: not back before the next write).
        std::optional<std::chrono::microseconds> backAt;
        // When the next write is stored.
        std::chrono::microseconds storedAt;
        bool waitedFor;
    };
    const std::vector<Case> cases = {
        {"back at once", 100us, 1ms, true},
        {"back just before its hold ends", hold - 1us, hold, true},
        {"back after its hold ended, before the next write", hold + 1ms, hold + 2ms, true},
        {"the next write stored while its hold ran, then back", 3ms, 2ms, true},
        {"not back when the next write is stored after its hold", std::nullopt, hold, false},
        {"not back, the next write long after its hold", std::nullopt, 10 * hold, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppendTurns turns(hold);
        turns.waiting("a", 3, start);
        turns.stored(4, start);
        turns.refused("a", 4, true, start);
        std::int64_t latest = 4;
        const auto next = [&] { turns.stored(++latest, start + c.storedAt); };
        if (c.backAt && *c.backAt < c.storedAt) {
            turns.waiting("a", latest, start + *c.backAt);
            next();
        } else {
            next();
            // Back, it is told the newer sequence and catches up.
            if (c.backAt) turns.refused("a", latest, false, start + *c.backAt);
            turns.waiting("a", latest, start + c.storedAt + 1ms);
            turns.stored(++latest, start + c.storedAt + 1ms);
        }
        // It loses again; "b" asks at once.
        const TimePoint lost = start + c.storedAt + 2ms;
        turns.stored(++latest, lost);
        turns.refused("a", latest, true, lost);
        const auto waits = turns.wait("b", latest, lost);
        EXPECT_EQ(waits, c.waitedFor ? std::optional(lost + hold) : std::nullopt);
    }
}

}  // namespace
}  // namespace dovede::devserver
