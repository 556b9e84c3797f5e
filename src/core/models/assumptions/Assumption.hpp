#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/models/agents/reports/AgentMention.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionState.hpp"
#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/text/SharedText.hpp"
#include "core/support/time/Instant.hpp"

namespace dovede {

// A belief the team keeps working on without having confirmed it. The tasks linked to
// it proceed as if it were true; its state's task effect applies to them.
struct Assumption {
    AssumptionID id;
    // Shared with every copy of the assumption and every row, route and tag that names it.
    SharedText title;
    std::string description;
    // Its author.
    std::optional<PersonID> createdBy;
    Instant createdAt;
    std::vector<WorkItemID> linkedWorkItemIDs;
    std::optional<MeetingID> linkedMeetingID;
    // The people it affects (tagged people).
    std::vector<PersonID> affectedPersonIDs;
    // When it is due to expire; the state changes only through events.
    std::optional<Instant> expiresAt;
    AssumptionState state;
    std::optional<std::vector<AgentMention>> mentions;
    static constexpr auto members = std::tuple{
        &Assumption::id, &Assumption::title, &Assumption::description, &Assumption::createdBy, &Assumption::createdAt,
        &Assumption::linkedWorkItemIDs, &Assumption::linkedMeetingID, &Assumption::affectedPersonIDs,
        &Assumption::expiresAt, &Assumption::state, &Assumption::mentions};

    friend bool operator==(const Assumption&, const Assumption&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::Assumption);
