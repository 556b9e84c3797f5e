#include "devserver/AppendTurns.hpp"

#include <algorithm>
#include <limits>

namespace dovede::devserver {

AppendTurns::Place& AppendTurns::placeOf(const std::string& member, std::int64_t latest, TimePoint now) {
    auto [found, made] = places_.try_emplace(member);
    if (made) {
        found->second.ticket = nextTicket_++;
        found->second.told = latest;
        found->second.toldAt = now;
    }
    return found->second;
}

void AppendTurns::tell(Place& place, std::int64_t latest, TimePoint now) {
    place.told = latest;
    place.toldAt = now;
    place.gaveUpHold = false;
    place.judged = false;
}

void AppendTurns::waiting(const std::string& member, std::int64_t latest, TimePoint now) {
    ++placeOf(member, latest, now).present;
}

std::optional<AppendTurns::TimePoint> AppendTurns::wait(const std::string& member, std::int64_t latest,
                                                        TimePoint now) const {
    const std::uint64_t ticket = ticketOf(member);
    std::optional<TimePoint> until;
    for (const auto& [otherMember, place] : places_) {
        // Those in the server are ordered by the holder of the turn, not waited for.
        if (place.ticket >= ticket || place.present > 0 || !due(place, latest, now)) continue;
        const TimePoint ends = place.toldAt + hold_;
        until = until ? std::min(*until, ends) : ends;
    }
    return until;
}

std::uint64_t AppendTurns::ticketOf(const std::string& member) const {
    const auto own = places_.find(member);
    return own == places_.end() ? std::numeric_limits<std::uint64_t>::max() : own->second.ticket;
}

void AppendTurns::refused(const std::string& member, std::int64_t base, std::int64_t latest, bool counted,
                          TimePoint now) {
    const bool known = places_.contains(member);
    Place& place = placeOf(member, latest, now);
    if (counted) --place.present;
    // A resend behind what it was told renews nothing: its hold runs out as it would have.
    if (counted || !known || base >= place.told) tell(place, latest, now);
    if (places_.size() > keptPlaces) forgetPlacesNotDue(latest, now);
}

void AppendTurns::refused(const std::string& member, std::int64_t latest, bool counted, TimePoint now) {
    const auto found = places_.find(member);
    refused(member, found == places_.end() ? latest : found->second.told, latest, counted, now);
}

bool AppendTurns::refusedOnArrival(const std::string& member) {
    const auto found = places_.find(member);
    // One of its appends in the server still comes back to its place when it loses.
    if (found == places_.end() || found->second.present > 0 || found->second.gaveUpHold) return false;
    found->second.gaveUpHold = true;
    return true;
}

void AppendTurns::answered(const std::string& member, bool counted) {
    const auto found = places_.find(member);
    if (found == places_.end()) return;
    Place& place = found->second;
    if (counted) --place.present;
    // Its other appends in the server wait behind every member now in the line (and so
    // does its next one, while it is remembered as passed over).
    if (counted) place.ticket = nextTicket_++;
    if (place.present > 0) return;
    if (place.passedOverUntil > place.toldAt) {
        // Kept while it is passed over, holding nobody: its next loss holds nobody either.
        place.told = std::numeric_limits<std::int64_t>::min();
        place.judged = true;
        return;
    }
    places_.erase(found);
}

void AppendTurns::stored(std::int64_t latest, TimePoint now) {
    for (auto& [member, place] : places_) {
        if (place.present > 0) {
            tell(place, latest, now);
            continue;
        }
        if (place.judged || place.told >= latest) continue;
        // Told before this write and not back since: had its hold ended before it, the
        // member did not come back in time (whether or not anyone waited for it).
        place.judged = true;
        if (!place.gaveUpHold && now >= place.toldAt + hold_) place.passedOverUntil = now + hold_ * passedOverFor;
    }
}

void AppendTurns::forgetPlacesNotDue(std::int64_t latest, TimePoint now) {
    std::erase_if(places_, [&](const auto& entry) { return !due(entry.second, latest, now); });
}

}  // namespace dovede::devserver
