// The inbox of the viewer, the decisions of the last two weeks, the assumption cards and
// the meeting rows, recomputed from the snapshot, the viewer and the projection clock on
// every read.
#include "core/projections/AssumptionProjectionFactory.hpp"
#include "core/projections/HeadsUpDecidedProjectionFactory.hpp"
#include "core/projections/HeadsUpProjectionFactory.hpp"
#include "core/projections/MeetingFactualProjectionFactory.hpp"
#include "core/stores/WorkspaceStore.hpp"

namespace dovede {

// The inbox is addressed to a person, so without a resolved viewer it is empty rather than an
// error.
std::vector<HeadsUpItem> WorkspaceStore::headsUpItems() const {
    const auto resolved = viewer();
    if (!resolved) return {};
    return HeadsUpProjectionFactory::items(snapshot_, resolved->personID, projectionNow_, blockerOwnerNames());
}

// Filters the finished inbox instead of asking the factory for one kind, so a filtered list is a
// subset of the full one in the same order. No filter means the whole inbox.
std::vector<HeadsUpItem> WorkspaceStore::headsUpItems(std::optional<HeadsUpItemKind> filter) const {
    auto items = headsUpItems();
    if (!filter) return items;
    std::erase_if(items, [&](const HeadsUpItem& item) { return item.kind() != *filter; });
    return items;
}

// Two bounds go to the factory along with the viewer and the clock: `recentlyDecidedWindow` and
// `recentlyDecidedLimit`.
std::vector<RecentlyDecidedItem> WorkspaceStore::recentlyDecidedItems() const {
    const auto resolved = viewer();
    if (!resolved) return {};
    return HeadsUpDecidedProjectionFactory::items(snapshot_, resolved->personID, projectionNow_, recentlyDecidedWindow,
                                                  recentlyDecidedLimit);
}

std::vector<AssumptionCardProjection> WorkspaceStore::assumptionCards() const { return assumptionCards(std::nullopt); }

std::vector<AssumptionCardProjection> WorkspaceStore::assumptionCards(std::optional<AssumptionFilter> filter) const {
    return AssumptionProjectionFactory::cards(snapshot_, filter, projectionNow_);
}

// Unlike `assumptionCards`, this depends on who is looking: with no viewer the list is empty even
// when the snapshot holds assumptions.
std::vector<AssumptionCardProjection> WorkspaceStore::taggedAssumptionCards(
    std::optional<AssumptionFilter> filter) const {
    const auto resolved = viewer();
    if (!resolved) return {};
    return AssumptionProjectionFactory::taggedCards(snapshot_, resolved->personID, filter, projectionNow_);
}

std::vector<AssumptionCardProjection> WorkspaceStore::assumptionBoardLane() const {
    return AssumptionProjectionFactory::boardLane(snapshot_, projectionNow_);
}

// Accepts an absent identifier so that a caller can pass its current choice directly; nothing
// chosen gives an empty thread.
std::vector<AssumptionThreadEntryProjection> WorkspaceStore::assumptionThread(
    const std::optional<AssumptionID>& assumptionID) const {
    if (!assumptionID) return {};
    return AssumptionProjectionFactory::thread(*assumptionID, snapshot_);
}

AssumptionMetricsProjection WorkspaceStore::assumptionMetrics() const {
    return AssumptionProjectionFactory::metrics(snapshot_);
}

// Without a viewer the result is the zero metrics, not the project-wide numbers of
// `assumptionMetrics`, which need no viewer.
AssumptionMetricsProjection WorkspaceStore::taggedAssumptionMetrics() const {
    const auto resolved = viewer();
    if (!resolved) return AssumptionMetricsProjection::zero();
    return AssumptionProjectionFactory::taggedMetrics(snapshot_, resolved->personID);
}

std::vector<MeetingFactualRow> WorkspaceStore::meetingRows() const {
    return MeetingFactualProjectionFactory::rows(snapshot_);
}

// Combines the signed-in account, the resolved viewer and the shared member's display name. Each
// lookup stands alone, so a project without a matching member still gets a reply viewer, just with
// no member name.
ReplyViewer WorkspaceStore::replyViewer() const {
    const auto member = activeSharedMemberForCurrentAccount();
    return ReplyViewer::make(activeAuthUserID(), viewer(), member ? member->displayName : std::nullopt);
}

// The caller supplies the viewer and the instant, so these rows do not depend on `viewer()` or
// `projectionNow_`. The snapshot and the blocker owner names still come from the store. The given
// viewer is returned with the rows even when there are no items.
HeadsUpRows WorkspaceStore::headsUpRows(const ReplyViewer& replyViewer, Instant now) const {
    HeadsUpRows rows{replyViewer, {}};
    // Items need both an account and a person linked to it; if either is missing the list stays
    // empty.
    const auto* account = replyViewer.agent.account();
    if (account != nullptr && account->person) {
        rows.items = HeadsUpProjectionFactory::items(snapshot_, *account->person, now, blockerOwnerNames());
    }
    return rows;
}

}  // namespace dovede
