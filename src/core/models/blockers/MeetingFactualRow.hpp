#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/blockers/MeetingLinkedWork.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// One meeting as the Meetings view lists it: the facts, and the tasks it concerns that the
// snapshot holds.
struct MeetingFactualRow {
    MeetingID id;
    SharedText title;
    Instant startsAt;
    std::int64_t durationMinutes = 0;
    // In the meeting's order, each task once.
    std::vector<MeetingLinkedWork> visibleLinkedWork;
    // The meeting names a task the snapshot does not hold.
    bool hasPrivateLinkedWork = false;

    // "No linked tasks", "1 visible linked task", "3 visible linked tasks", "Private linked
    // work" or "Visible and private linked work".
    std::string linkedWorkLabel() const {
        const auto count = visibleLinkedWork.size();
        if (hasPrivateLinkedWork) return count == 0 ? "Private linked work" : "Visible and private linked work";
        if (count == 0) return "No linked tasks";
        if (count == 1) return "1 visible linked task";
        return std::to_string(count) + " visible linked tasks";
    }

    friend bool operator==(const MeetingFactualRow&, const MeetingFactualRow&) = default;
    std::size_t hashValue() const {
        return Hasher{}
            .combineAll(id, title, startsAt, durationMinutes, visibleLinkedWork, hasPrivateLinkedWork)
            .finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::MeetingFactualRow);
