/*
 * Looks a task up in the context's sets and maps and hands what it finds to the matching
 * CollectiveTaskCardPresentation constructor.
 */
#include "core/models/board/CollectiveBoardContext.hpp"

namespace dovede {

namespace {

// A copy of the mapped value, or absent without an entry, so an unknown `mayEdit` stays distinct
// from false.
template <typename Map>
auto entry(const Map& map, const WorkItemID& itemID) -> std::optional<typename Map::mapped_type> {
    const auto found = map.find(itemID);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

std::optional<CollectiveTaskCardPresentation> CollectiveBoardContext::presentation(const WorkItemID& itemID,
                                                                                   WorkStatus status) const {
    // Asked first, so a context-only task stays read-only even if it also has a responsibility
    // entry.
    if (contextOnlyItemIDs.contains(itemID)) {
        return CollectiveTaskCardPresentation::contextOnly(entry(contextOwnerNames, itemID));
    }
    const auto responsibility = responsibilities.find(itemID);
    if (responsibility == responsibilities.end()) return std::nullopt;
    return CollectiveTaskCardPresentation::forResponsibility(responsibility->second, status, viewerUserID,
                                                             viewerIsProjectOwner, entry(mayEdit, itemID),
                                                             entry(creators, itemID));
}

}  // namespace dovede
