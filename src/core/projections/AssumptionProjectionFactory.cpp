/*
 * Scores an assumption in one pass over its linked tasks, then weighs the counts and caps the sum.
 */
#include "core/projections/AssumptionProjectionFactory.hpp"

#include <algorithm>

namespace dovede::AssumptionProjectionFactory {

std::int64_t momentumImpactScore(const Assumption& assumption, const WorkspaceSnapshot& snapshot) {
    std::int64_t visibleItems = 0;
    std::int64_t visibleDownstream = 0;
    bool hasHiddenLinkedWork = false;
    for (const auto& itemID : assumption.linkedWorkItemIDs) {
        const auto found = snapshot.workItems.find(itemID);
        if (found == snapshot.workItems.end()) {
            hasHiddenLinkedWork = true;
            continue;
        }
        ++visibleItems;
        visibleDownstream += static_cast<std::int64_t>(found->second.downstreamIDs.size());
    }
    // Two linked tasks found with one downstream task between them, a third not found and one
    // affected person give 35 + 24 + 12 + 9 + 6 = 86; with three downstream tasks the sum is 104,
    // cut to 100.
    const std::int64_t score = 35 + 12 * visibleItems + (hasHiddenLinkedWork ? 12 : 0) + 9 * visibleDownstream +
                               6 * static_cast<std::int64_t>(assumption.affectedPersonIDs.size());
    return std::min<std::int64_t>(score, 100);
}

}  // namespace dovede::AssumptionProjectionFactory
