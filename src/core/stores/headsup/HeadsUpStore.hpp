#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/assumptions/AssumptionCardProjection.hpp"
#include "core/models/assumptions/AssumptionFilter.hpp"
#include "core/models/assumptions/AssumptionID.hpp"
#include "core/models/assumptions/AssumptionMetricsProjection.hpp"
#include "core/models/assumptions/AssumptionThreadEntryProjection.hpp"
#include "core/models/blockers/BlockerInboxItem.hpp"
#include "core/models/headsup/HeadsUpItem.hpp"
#include "core/models/headsup/HeadsUpItemKind.hpp"
#include "core/models/headsup/HeadsUpRows.hpp"
#include "core/models/blockers/MeetingFactualRow.hpp"
#include "core/models/shell/NavigationSection.hpp"
#include "core/models/teams/InboundInvitation.hpp"
#include "core/models/assumptions/RecentlyDecidedItem.hpp"
#include "core/models/assumptions/ReplyViewer.hpp"
#include "core/support/time/Instant.hpp"
#include "core/stores/FeatureStore.hpp"

namespace dovede {

class AccessStore;
class BoardStore;
class MomentumStore;
class SharedBoardStore;
class WorkspaceKernelPort;

// What screens read of the heads-up inbox, the assumptions and the meetings: each answer is
// a projection (`HeadsUpQueries`, `AssumptionProjectionFactory`,
// `MeetingFactualProjectionFactory`) over the workspace store's snapshot, the viewer and
// the projection clock, recomputed on every read. Reached as `store.headsUp()`; it keeps no
// state and notifies nobody.
class HeadsUpStore final : public FeatureStore {
public:
    explicit HeadsUpStore(const WorkspaceKernelPort& port, const AccessStore& access, const BoardStore& board,
                          const MomentumStore& momentum, const SharedBoardStore& sharedBoard)
        : port_(port), access_(access), board_(board), momentum_(momentum), sharedBoard_(sharedBoard) {}
    // The invitations waiting for the account, as the sharing store above keeps them
    // (filled at the shared refresh): the Settings badge counts them. Handed at assembly;
    // none counts none.
    void readPendingInvitationsFrom(const std::vector<InboundInvitation>& pendingInvitations) {
        pendingInvitations_ = &pendingInvitations;
    }
    HeadsUpStore(const HeadsUpStore&) = delete;
    HeadsUpStore& operator=(const HeadsUpStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return {}; }

    // --- The inbox

    std::vector<HeadsUpItem> headsUpItems(std::optional<HeadsUpItemKind> filter = std::nullopt) const;
    std::vector<RecentlyDecidedItem> recentlyDecidedItems() const;
    // The signed-in account and the person heads-up rows are answered as.
    ReplyViewer replyViewer() const;
    // The items waiting on the viewer's person; none when signed out or when the account
    // resolves to no person.
    HeadsUpRows headsUpRows(const ReplyViewer& viewer, Instant now) const;
    std::vector<BlockerInboxItem> blockersAwaitingMe() const;
    // A sidebar section's badge, none instead of zero: the open tasks naming the viewer for
    // Tasks, the inbox rows for Varid Ez, the blockers waiting on her for Vizaduze, the
    // pending invitations for Settings. Read from what the store holds: no server call.
    std::optional<std::int64_t> sidebarNotificationCount(NavigationSection section) const;

    // --- Assumptions and meetings

    std::vector<AssumptionCardProjection> assumptionCards(std::optional<AssumptionFilter> filter = std::nullopt) const;
    // The assumptions that tag the viewer; empty without one.
    std::vector<AssumptionCardProjection> taggedAssumptionCards(std::optional<AssumptionFilter> filter) const;
    std::vector<AssumptionCardProjection> assumptionBoardLane() const;
    // Empty when no assumption is given. After the board's entries, what the viewer typed
    // about it that the server has not taken yet, marked so.
    std::vector<AssumptionThreadEntryProjection> assumptionThread(
        const std::optional<AssumptionID>& assumptionID) const;
    AssumptionMetricsProjection assumptionMetrics() const;
    // All zeros without a viewer.
    AssumptionMetricsProjection taggedAssumptionMetrics() const;
    std::vector<MeetingFactualRow> meetingRows() const;

private:
    const WorkspaceKernelPort& port_;
    const AccessStore& access_;
    const BoardStore& board_;
    const MomentumStore& momentum_;
    const SharedBoardStore& sharedBoard_;
    const std::vector<InboundInvitation>* pendingInvitations_ = nullptr;
};

}  // namespace dovede
