#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace dovede::devserver {

// Whose turn it is to write a project, among the appends that stale refusals send back.
//
// One write of a project is stored at a time, and every other append based on the same
// sequence is refused as stale and sent again. Left to whichever arrives first, the same
// append can lose round after round while others are taken: its wait is a lottery with a
// long tail. So each append that waited in the server for a write and lost it keeps its
// place in a line (by its writer and command id, which a retry keeps), and the request
// holding the project's turn takes the appends in the server in the order of their places;
// it waits for one ahead of them that was refused with that very sequence no longer than
// `hold` ago (on its way back). An append that does not come back within `hold` is passed
// over for that round, and keeps its place for when it does. Appends with nobody ahead of
// them, such as a lone writer's, never wait. An append whose base cannot succeed (behind
// or past the stored log) is refused on arrival and takes no place, so a writer sending
// such appends holds nobody back.
//
// Only an append catching up renews its hold: one based on the sequence it was last told.
// A refusal of one based on an older sequence (a resend of what was refused already, or a
// writer ignoring what it was told) leaves its place as it was, so the hold it holds ends
// one round after it was told, whatever it sends meanwhile; otherwise a writer resending
// one stale append on a kept-alive connection would hold every other writer back for as
// long as it liked.
//
// A plain value: the caller serialises its use (under the project's lock) and passes the
// time.
class AppendTurns {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Places kept for appends not in the server: beyond this many, those no longer due are
    // forgotten (they lose their place, not their chance).
    static constexpr std::size_t keptPlaces = 256;

    explicit AppendTurns(std::chrono::microseconds hold) : hold_(hold) {}

    // The append named `key`, based on the latest sequence `latest`, is in the server and
    // waits (for its turn, or for a write in flight); it takes a place at the end of the line
    // unless it holds one. Called once per request, before its first wait.
    void waiting(const std::string& key, std::int64_t latest, TimePoint now);
    // Nothing: no append ahead of this one is on its way back, so it may write now (the
    // appends in the server are ordered by their places by the request holding the
    // project's turn). Otherwise the time to look again: when the first hold of one ahead
    // of it on its way back ends, unless one arrives sooner.
    std::optional<TimePoint> wait(const std::string& key, std::int64_t latest, TimePoint now) const;
    // The append's place in the line: a lower one goes first. Appends with no place yet
    // come after every place.
    std::uint64_t ticketOf(const std::string& key) const;
    // The append, based on `base`, is answered stale with `latest`; `counted` when its
    // request had called `waiting`. It keeps (or takes) its place; due back with that
    // sequence when it was catching up (new to the line, waiting in the server, or based on
    // the sequence it was last told), otherwise still due only as it was before.
    void refused(const std::string& key, std::int64_t base, std::int64_t latest, bool counted, TimePoint now);
    // The same for an append catching up.
    void refused(const std::string& key, std::int64_t latest, bool counted, TimePoint now);
    // The append is answered otherwise (taken, replayed, refused for another reason): it
    // leaves the line once no request of it is in the server. `counted` as above.
    void answered(const std::string& key, bool counted);
    // A write of the project was stored at `latest`: the appends in the server are all stale
    // by it and will be told so, due back with that sequence.
    void stored(std::int64_t latest, TimePoint now);

    std::size_t places() const { return places_.size(); }

private:
    struct Place {
        std::uint64_t ticket = 0;
        // Requests of this append in the server now.
        int present = 0;
        // The sequence it was last told, and when.
        std::int64_t told = 0;
        TimePoint toldAt{};
    };
    bool due(const Place& place, std::int64_t latest, TimePoint now) const {
        return place.present > 0 || (place.told == latest && now < place.toldAt + hold_);
    }
    Place& placeOf(const std::string& key, std::int64_t latest, TimePoint now);
    void forgetPlacesNotDue(std::int64_t latest, TimePoint now);

    std::chrono::microseconds hold_;
    std::uint64_t nextTicket_ = 0;
    std::unordered_map<std::string, Place> places_;
};

}  // namespace dovede::devserver
