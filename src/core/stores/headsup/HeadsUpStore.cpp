/*
 * Answers the inbox, badge, assumption and meeting reads by collecting inputs from sibling stores
 * and passing them to projection functions. The kernel port supplies the snapshot and the clock,
 * the access store the viewer and the person names, the board store the personal task list, and
 * the shared board store the typed writes still owed. Inputs are fetched inside each call, so two
 * calls in a row may see different snapshots. The badge method reuses the inbox read, and the row
 * method takes a viewer of the kind the reply-viewer method builds.
 */
#include "core/stores/headsup/HeadsUpStore.hpp"

#include <cstddef>
#include <iterator>

#include "core/projections/assumptions/AssumptionProjectionFactory.hpp"
#include "core/projections/blockers/MeetingFactualProjectionFactory.hpp"
#include "core/projections/headsup/HeadsUpQueries.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/momentum/MomentumStore.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede {

// --- The inbox

std::vector<HeadsUpItem> HeadsUpStore::headsUpItems(std::optional<HeadsUpItemKind> filter) const {
    const AccessStore& access = access_;
    const auto viewer = access.viewerPersonID();
    // Without a viewer the inbox is empty, and neither the clock nor the name lists are read.
    if (!viewer) return {};
    return HeadsUpQueries::items(port_.snapshot(), viewer, port_.projectionNow(), access.blockerOwnerNames(),
                                 filter, access.toldApartPersonNames());
}

std::vector<RecentlyDecidedItem> HeadsUpStore::recentlyDecidedItems() const {
    return HeadsUpQueries::recentlyDecided(port_.snapshot(), access_.viewerPersonID(), port_.projectionNow(),
                                           access_.toldApartPersonNames());
}

ReplyViewer HeadsUpStore::replyViewer() const {
    const AccessStore& access = access_;
    // The display name comes from the shared member record; without a record it is passed as
    // absent and the viewer is still made.
    const auto member = access.activeSharedMemberForCurrentAccount();
    return ReplyViewer::make(port_.activeAuthUserID(), access.viewer(),
                             member ? member->displayName : std::nullopt);
}

HeadsUpRows HeadsUpStore::headsUpRows(const ReplyViewer& viewer, Instant now) const {
    const auto* account = viewer.agent.account();
    // An agent without an account and an account without a person both end here. The viewer is
    // handed back with the empty rows, so the result still says whom it was asked for.
    if (account == nullptr || !account->person) return HeadsUpRows{viewer, {}};
    const AccessStore& access = access_;
    // The time is the caller's `now`, not the port's projection clock that the other inbox reads
    // use.
    return HeadsUpQueries::rows(port_.snapshot(), viewer, now, access.blockerOwnerNames(), access.toldApartPersonNames());
}

std::vector<BlockerInboxItem> HeadsUpStore::blockersAwaitingMe() const {
    return HeadsUpQueries::blockersAwaitingMe(port_.snapshot(), access_.viewerPersonID());
}

std::optional<std::int64_t> HeadsUpStore::sidebarNotificationCount(NavigationSection section) const {
    // Vizaduze counts the blockers that wait on the viewer.
    if (section == NavigationSection::momentum) return momentum_.sidebarBadgeCount();
    // Varid Ez counts what waits on the viewer there: a challenge of her own assumption
    // tells her so before she opens it.
    if (section == NavigationSection::headsUp) {
        // Counts the unfiltered inbox, so the badge covers every kind of item: three items give 3,
        // an empty inbox gives no badge.
        const auto count = static_cast<std::int64_t>(headsUpItems().size());
        return count == 0 ? std::nullopt : std::optional(count);
    }
    // The pointer stays null until the invitations are handed over, which counts as zero. The
    // vector belongs to another store and must outlive this one's reads.
    const std::size_t invitations = pendingInvitations_ ? pendingInvitations_->size() : 0;
    // Only the work section's badge reads the viewer's own list.
    if (section != NavigationSection::work) {
        // No viewer and an empty task list are passed here, which spares these sections building
        // the board's task surface.
        return HeadsUpQueries::sidebarNotificationCount(section, port_.snapshot(), std::nullopt, {}, invitations);
    }
    const auto viewer = access_.viewerPersonID();
    // Returns before the task surface is built, since the work badge has nobody to count for.
    if (!viewer) return std::nullopt;
    return HeadsUpQueries::sidebarNotificationCount(section, port_.snapshot(), viewer,
                                                    board_.taskSurface(true).personalItemIDs, invitations);
}

// --- Assumptions and meetings

std::vector<AssumptionCardProjection> HeadsUpStore::assumptionCards(std::optional<AssumptionFilter> filter) const {
    return AssumptionProjectionFactory::cards(port_.snapshot(), filter, port_.projectionNow());
}

std::vector<AssumptionCardProjection> HeadsUpStore::taggedAssumptionCards(
    std::optional<AssumptionFilter> filter) const {
    return HeadsUpQueries::taggedCards(port_.snapshot(), access_.viewerPersonID(), filter,
                                       port_.projectionNow());
}

std::vector<AssumptionCardProjection> HeadsUpStore::assumptionBoardLane() const {
    return AssumptionProjectionFactory::boardLane(port_.snapshot(), port_.projectionNow());
}

std::vector<AssumptionThreadEntryProjection> HeadsUpStore::assumptionThread(
    const std::optional<AssumptionID>& assumptionID) const {
    auto entries = HeadsUpQueries::thread(port_.snapshot(), assumptionID, access_.toldApartPersonNames());
    // The owed entries below need a concrete identifier, so the optional must be checked before it
    // is dereferenced.
    if (!assumptionID) return entries;
    auto owed = AssumptionProjectionFactory::owedThreadEntries(*assumptionID, sharedBoard_.owedTypedWrites(),
                                                               port_.snapshot(), access_.viewerPersonID(),
                                                               access_.toldApartPersonNames());
    // Owed entries go last: four board entries and two owed ones give six, with the owed at
    // positions five and six. They are moved because `owed` is a local that ends here.
    entries.insert(entries.end(), std::make_move_iterator(owed.begin()), std::make_move_iterator(owed.end()));
    return entries;
}

AssumptionMetricsProjection HeadsUpStore::assumptionMetrics() const {
    return AssumptionProjectionFactory::metrics(port_.snapshot());
}

AssumptionMetricsProjection HeadsUpStore::taggedAssumptionMetrics() const {
    return HeadsUpQueries::taggedMetrics(port_.snapshot(), access_.viewerPersonID());
}

std::vector<MeetingFactualRow> HeadsUpStore::meetingRows() const {
    return MeetingFactualProjectionFactory::rows(port_.snapshot());
}

}  // namespace dovede
