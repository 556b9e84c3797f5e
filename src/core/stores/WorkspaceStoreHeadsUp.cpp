// The inbox of the viewer and the decisions of the last two weeks, recomputed from the
// snapshot, the viewer and the projection clock on every read.
#include "core/projections/HeadsUpDecidedProjectionFactory.hpp"
#include "core/projections/HeadsUpProjectionFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

std::vector<HeadsUpItem> WorkspaceStore::headsUpItems() const {
    const auto resolved = viewer();
    if (!resolved) return {};
    return HeadsUpProjectionFactory::items(snapshot_, resolved->personID, projectionNow_, blockerOwnerNames());
}

std::vector<HeadsUpItem> WorkspaceStore::headsUpItems(std::optional<HeadsUpItemKind> filter) const {
    auto items = headsUpItems();
    if (!filter) return items;
    std::erase_if(items, [&](const HeadsUpItem& item) { return item.kind() != *filter; });
    return items;
}

std::vector<RecentlyDecidedItem> WorkspaceStore::recentlyDecidedItems() const {
    const auto resolved = viewer();
    if (!resolved) return {};
    return HeadsUpDecidedProjectionFactory::items(snapshot_, resolved->personID, projectionNow_, recentlyDecidedWindow,
                                                  recentlyDecidedLimit);
}

}  // namespace dovede
