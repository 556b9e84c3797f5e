#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/models/blockers/MeetingID.hpp"
#include "core/models/people/PersonID.hpp"
#include "core/models/blockers/RelianceEpisodeID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/models/workspace/WorkStatus.hpp"
#include "core/support/identity/Hashing.hpp"
#include "core/support/time/Instant.hpp"
#include "core/support/text/SharedText.hpp"

namespace dovede {

// A task of a project.
struct WorkItem {
    WorkItemID id;
    // Shared with every copy of the task and every card made from it.
    SharedText title;
    SharedText summary;
    WorkStatus status = WorkStatus::backlog;
    // Upstream: the tasks this task depends on.
    std::vector<WorkItemID> dependencyIDs;
    // Downstream: the tasks that depend on this one.
    std::vector<WorkItemID> downstreamIDs;
    std::vector<PersonID> affectedPersonIDs;
    std::optional<MeetingID> meetingID;
    // Empty when there is no suggestion.
    SharedText suggestedRecovery;
    Instant updatedAt;
    // For a dependency (keyed by the task depended on), the reliance episode under which
    // it was recorded. Empty for tasks written before episodes were tracked.
    std::unordered_map<WorkItemID, RelianceEpisodeID> dependencyEpisodeIDsV2;
    static constexpr auto members = std::tuple{
        &WorkItem::id, &WorkItem::title, &WorkItem::summary, &WorkItem::status, &WorkItem::dependencyIDs,
        &WorkItem::downstreamIDs, &WorkItem::affectedPersonIDs, &WorkItem::meetingID, &WorkItem::suggestedRecovery,
        &WorkItem::updatedAt, &WorkItem::dependencyEpisodeIDsV2};

    friend bool operator==(const WorkItem&, const WorkItem&) = default;
    std::size_t hashValue() const { return Hasher::ofMembers(*this); }
};

}  // namespace dovede

DOVEDE_STD_HASH(dovede::WorkItem);
