#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/blockers/MeetingMomentumEffect.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// A meeting with the tasks it concerns.
struct Meeting {
    MeetingID id;
    // Shared with every copy of the meeting and every row, route and tag that names it.
    SharedText title;
    MeetingMomentumEffect effect = MeetingMomentumEffect::neutral;
    std::vector<WorkItemID> relatedItemIDs;
    Instant startsAt;
    std::int64_t durationMinutes = 0;
    // Notes; may be empty.
    std::string summary;
    static constexpr auto members = std::tuple{
        &Meeting::id, &Meeting::title, &Meeting::effect, &Meeting::relatedItemIDs, &Meeting::startsAt,
        &Meeting::durationMinutes, &Meeting::summary};

    friend bool operator==(const Meeting&, const Meeting&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::Meeting);
