/*
 * Turns the snapshot's meetings into rows for display: `rows` builds one per meeting through
 * `row`, then sorts the finished list. Linked tasks are resolved against the same snapshot, so a
 * row carries titles only for tasks found there.
 */
#include "core/projections/blockers/MeetingFactualProjectionFactory.hpp"

#include <algorithm>
#include <unordered_set>

namespace dovede::MeetingFactualProjectionFactory {

std::vector<MeetingFactualRow> rows(const WorkspaceSnapshot& snapshot) {
    std::vector<MeetingFactualRow> result;
    result.reserve(snapshot.meetings.size());
    for (const auto& [id, meeting] : snapshot.meetings) result.push_back(row(meeting, snapshot));
    std::ranges::stable_sort(result, [](const MeetingFactualRow& lhs, const MeetingFactualRow& rhs) {
        if (lhs.startsAt != rhs.startsAt) return lhs.startsAt < rhs.startsAt;
        // The tie-break on identifier makes the order independent of how the map was walked.
        return lhs.id.rawValue < rhs.id.rawValue;
    });
    return result;
}

MeetingFactualRow row(const Meeting& meeting, const WorkspaceSnapshot& snapshot) {
    MeetingFactualRow result{meeting.id, meeting.title, meeting.startsAt, meeting.durationMinutes, {}, false};
    std::unordered_set<WorkItemID> seen;
    for (const auto& itemID : meeting.relatedItemIDs) {
        const auto found = snapshot.workItems.find(itemID);
        if (found == snapshot.workItems.end()) {
            // A missing task leaves only this flag, neither its identifier nor a count.
            result.hasPrivateLinkedWork = true;
            continue;
        }
        // A task linked twice is listed once, at its first position.
        if (seen.insert(itemID).second) result.visibleLinkedWork.push_back(MeetingLinkedWork{itemID, found->second.title});
    }
    return result;
}

}  // namespace dovede::MeetingFactualProjectionFactory
