#pragma once

#include <string>
#include <vector>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/events/WorkspaceEventIDList.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// What a derived card was computed from, with one sentence explaining how.
struct Provenance {
    std::vector<WorkItemID> sourceItemIDs;
    std::vector<MeetingID> sourceMeetingIDs;
    WorkspaceEventIDList sourceEventIDs;
    // Most cards share one of a few sentences, or their blocker's reason.
    SharedText explanation;

    friend bool operator==(const Provenance&, const Provenance&) = default;
    std::size_t hashValue() const {
        return Hasher{}.combineAll(sourceItemIDs, sourceMeetingIDs, sourceEventIDs, explanation).finalize();
    }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::Provenance);
