#include "devserver/AppendTurns.hpp"

#include <algorithm>
#include <limits>

namespace dovede::devserver {

AppendTurns::Place& AppendTurns::placeOf(const std::string& key, std::int64_t latest, TimePoint now) {
    auto [found, made] = places_.try_emplace(key);
    if (made) {
        found->second.ticket = nextTicket_++;
        found->second.told = latest;
        found->second.toldAt = now;
    }
    return found->second;
}

void AppendTurns::waiting(const std::string& key, std::int64_t latest, TimePoint now) {
    ++placeOf(key, latest, now).present;
}

std::optional<AppendTurns::TimePoint> AppendTurns::wait(const std::string& key, std::int64_t latest,
                                                        TimePoint now) const {
    const std::uint64_t ticket = ticketOf(key);
    std::optional<TimePoint> until;
    for (const auto& [otherKey, place] : places_) {
        // Those in the server are ordered by the holder of the turn, not waited for.
        if (place.ticket >= ticket || place.present > 0 || !due(place, latest, now)) continue;
        const TimePoint ends = place.toldAt + hold_;
        until = until ? std::min(*until, ends) : ends;
    }
    return until;
}

std::uint64_t AppendTurns::ticketOf(const std::string& key) const {
    const auto own = places_.find(key);
    return own == places_.end() ? std::numeric_limits<std::uint64_t>::max() : own->second.ticket;
}

void AppendTurns::refused(const std::string& key, std::int64_t base, std::int64_t latest, bool counted,
                          TimePoint now) {
    const bool known = places_.contains(key);
    Place& place = placeOf(key, latest, now);
    if (counted) --place.present;
    // A resend behind what it was told renews nothing: its hold runs out as it would have.
    if (counted || !known || base >= place.told) {
        place.told = latest;
        place.toldAt = now;
    }
    if (places_.size() > keptPlaces) forgetPlacesNotDue(latest, now);
}

void AppendTurns::refused(const std::string& key, std::int64_t latest, bool counted, TimePoint now) {
    const auto found = places_.find(key);
    refused(key, found == places_.end() ? latest : found->second.told, latest, counted, now);
}

void AppendTurns::answered(const std::string& key, bool counted) {
    const auto found = places_.find(key);
    if (found == places_.end()) return;
    if (counted) --found->second.present;
    if (found->second.present <= 0) places_.erase(found);
}

void AppendTurns::stored(std::int64_t latest, TimePoint now) {
    for (auto& [key, place] : places_) {
        if (place.present == 0) continue;
        place.told = latest;
        place.toldAt = now;
    }
}

void AppendTurns::forgetPlacesNotDue(std::int64_t latest, TimePoint now) {
    std::erase_if(places_, [&](const auto& entry) { return !due(entry.second, latest, now); });
}

}  // namespace dovede::devserver
