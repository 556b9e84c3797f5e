/*
 * Groups a destination's tasks by source section for display and writes a chosen disposition back
 * to one section. Both directions compare the optional section title, so an absent title matches
 * only tasks without a section.
 */
#include "core/importing/settings/TodoistSectionMappingProjection.hpp"

#include <algorithm>

namespace dovede::TodoistSectionMappingProjection {

std::vector<TodoistSectionMappingRow> rows(const ImportDestinationDraft& destination) {
    std::vector<TodoistSectionMappingRow> out;
    for (const auto& task : destination.tasks) {
        auto row = std::find_if(out.begin(), out.end(),
                                [&](const auto& r) { return r.sectionTitle == task.sourceSection; });
        if (row == out.end()) {
            out.push_back(TodoistSectionMappingRow{task.sourceSection, 1, task.disposition});
            continue;
        }
        row->taskCount += 1;
        // Once cleared, the disposition stays absent: the first test stops later tasks from being
        // compared or from setting it again. Dispositions A, B, A therefore end as absent, with a
        // count of 3.
        if (row->disposition && !(*row->disposition == task.disposition)) row->disposition.reset();
    }
    return out;
}

ImportDraft applying(const ImportTaskDisposition& disposition, const std::optional<std::string>& sectionTitle,
                     std::int64_t destinationIndex, ImportDraft draft) {
    // The sign is checked before the cast below, which would turn -1 into a huge index.
    if (destinationIndex < 0 || destinationIndex >= static_cast<std::int64_t>(draft.destinations.size())) return draft;
    for (auto& task : draft.destinations[static_cast<std::size_t>(destinationIndex)].tasks)
        if (task.sourceSection == sectionTitle) task.disposition = disposition;
    return draft;
}

}  // namespace dovede::TodoistSectionMappingProjection
