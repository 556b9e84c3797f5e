#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// Whose turn it is to write a project, among the members whose appends stale refusals send
// back.
//
// One write of a project is stored at a time, and every other append based on the same
// sequence is refused as stale and sent again. Left to whichever arrives first, the same
// writer can lose round after round while others are taken: its wait is a lottery with a
// long tail. So each member whose append waited in the server for a write and lost it
// keeps its place in a line, and the request holding the project's turn takes the appends
// in the server in the order of their members' places; it waits for a member ahead of them
// that was refused with that very sequence no longer than `hold` ago (on its way back). A
// member that does not come back within `hold` is passed over for that round, and keeps its
// place for when it does. Appends with nobody ahead of them, such as a lone writer's, never
// wait. An append whose base cannot succeed (behind or past the stored log) is refused on
// arrival and takes no place.
//
// A place is a member's, not an append's: however many appends and command ids a member
// sends at once, it has one place, and once one of them is decided (taken, replayed, or
// refused for another reason than staleness) that place goes to the end of the line. So
// members take their turns round robin, and a member flooding the project with appends
// takes no more turns than each of the others who wait, nor holds them back by more than
// one hold for appends it never sends again.
//
// A member that was due back and did not come back within its hold (a loser gone silent)
// is not waited for again for `passedOverFor` holds, whatever it sends meanwhile: a member
// that loses and goes silent, round after round, holds the others back once in that time,
// not once a round. Coming back later, it still takes its turn when it is in the server.
//
// Only a member catching up keeps its hold: one whose append is based on the sequence it
// was last told. A refusal of one based on an older sequence leaves its place as it was,
// so the hold it holds ends one round after it was told, whatever it sends meanwhile; and
// a member whose append is refused on arrival while it is due has not come back to catch
// up: its place holds nobody for the rest of that round. Otherwise a member resending stale
// appends, or sending appends that cannot succeed, would hold every other writer back for
// as long as it liked.
//
// A plain value: the caller serialises its use (under the project's lock) and passes the
// time.
class AppendTurns {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Places kept for members with no append in the server: beyond this many, those no
    // longer due are forgotten (they lose their place, not their chance).
    static constexpr std::size_t keptPlaces = 256;
    // How many holds a member that did not come back within its hold goes without one.
    static constexpr int passedOverFor = 50;

    explicit AppendTurns(std::chrono::microseconds hold) : hold_(hold) {}

    // An append of `member`, based on the latest sequence `latest`, is in the server and
    // waits (for its turn, or for a write in flight); the member takes a place at the end
    // of the line unless it holds one. Called once per request, before its first wait.
    void waiting(const std::string& member, std::int64_t latest, TimePoint now);
    // Nothing: no member ahead of this one is on its way back, so its append may write now
    // (the appends in the server are ordered by their members' places by the request
    // holding the project's turn). Otherwise the time to look again: when the first hold
    // of one ahead of it on its way back ends, unless one arrives sooner.
    std::optional<TimePoint> wait(const std::string& member, std::int64_t latest, TimePoint now) const;
    // The member's place in the line: a lower one goes first. Members with no place yet
    // come after every place.
    std::uint64_t ticketOf(const std::string& member) const;
    // An append of the member, based on `base`, is answered stale with `latest`; `counted`
    // when its request had called `waiting`. The member keeps (or takes) its place; due back
    // with that sequence when it was catching up (new to the line, waiting in the server,
    // or based on the sequence it was last told), otherwise still due only as it was before.
    void refused(const std::string& member, std::int64_t base, std::int64_t latest, bool counted, TimePoint now);
    // The same for an append catching up.
    void refused(const std::string& member, std::int64_t latest, bool counted, TimePoint now);
    // An append of the member was refused on arrival (its base cannot succeed): a member
    // with no append in the server gives up its hold until it is next told a sequence.
    // Whether it gave it up just now (the holder of the turn may be waiting for it).
    bool refusedOnArrival(const std::string& member);
    // An append of the member is answered otherwise (taken, replayed, refused for another
    // reason): that was the member's turn, and its place goes to the end of the line (it
    // leaves the line once no append of it is in the server, unless it is passed over: then
    // it stays, holding nobody). `counted` as above.
    void answered(const std::string& member, bool counted);
    // A write of the project was stored at `latest`: the appends in the server are all stale
    // by it and will be told so, due back with that sequence. A member that was due back
    // before it and is not in the server, its hold over, did not come back in time.
    void stored(std::int64_t latest, TimePoint now);

    std::size_t places() const { return places_.size(); }

private:
    struct Place {
        std::uint64_t ticket = 0;
        // Appends of this member in the server now.
        int present = 0;
        // The sequence it was last told, and when.
        std::int64_t told = 0;
        TimePoint toldAt{};
        // Refused on arrival since it was last told: it holds nobody.
        bool gaveUpHold = false;
        // Whether it came back within its hold was judged since it was last told.
        bool judged = false;
        // It did not come back within a hold: until then it holds nobody.
        TimePoint passedOverUntil{};
    };
    bool due(const Place& place, std::int64_t latest, TimePoint now) const {
        return place.present > 0 || (!place.gaveUpHold && place.told == latest && now < place.toldAt + hold_ &&
                                     now >= place.passedOverUntil);
    }
    // Told `latest` at `now`: due back with it (unless passed over).
    static void tell(Place& place, std::int64_t latest, TimePoint now);
    Place& placeOf(const std::string& member, std::int64_t latest, TimePoint now);
    void forgetPlacesNotDue(std::int64_t latest, TimePoint now);

    std::chrono::microseconds hold_;
    std::uint64_t nextTicket_ = 0;
    std::unordered_map<std::string, Place> places_;
};

}  // namespace dovede::devserver
