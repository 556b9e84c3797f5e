#pragma once

#include <cstdint>
#include <optional>

#include "core/models/availability/MomentumTimeRange.hpp"
#include "core/models/momentum/MomentumAnalyticsProjection.hpp"
#include "core/models/momentum/MomentumLocalProjection.hpp"
#include "core/models/momentum/MomentumWorldModelState.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedPresentation.hpp"
#include "core/models/worldmodel/governed/MomentumGovernedProjection.hpp"
#include "core/models/worldmodel/governed/MomentumProjectMode.hpp"
#include "core/projections/momentum/MomentumAnalyticsCache.hpp"
#include "core/services/workspaceapi/AreaClientSource.hpp"
#include "core/stores/FeatureStore.hpp"
#include "core/stores/WorkspaceStoreField.hpp"
#include "core/stores/WorkspaceStoreFieldSet.hpp"
#include "core/stores/WorkspaceStoreSubscription.hpp"
#include "core/support/concurrency/Task.hpp"

namespace dovede {

class SignedInAccount;

class MomentumClienting;
class WorkspaceKernelPort;
class AccessStore;

// The Vizaduze analytics of the open project and the workspace server's momentum answer
// for it. Reached from the workspace store as `store.momentum()`. The analytics are kept
// by snapshot revision, range, minute, viewer and time zone; the server's answer is kept
// as `worldModelMomentumState` (observed), and an answer that arrives after another
// refresh, a clear, or a change of account, scope, server or open project is dropped.
class MomentumStore final : public FeatureStore {
public:
    MomentumStore(WorkspaceKernelPort& port, const AccessStore& access, SignedInAccount& account, AreaClientSource<MomentumClienting> client)
        : port_(port), access_(access), account_(account), client_(std::move(client)) {}
    MomentumStore(const MomentumStore&) = delete;
    MomentumStore& operator=(const MomentumStore&) = delete;

    // --- Its part of the kernel's moments (FeatureStore)
    WorkspaceStoreFieldSet ownFields() const override { return fields(); }
    void onAccountReset() override;
    void onProjectSwitch() override;
    void onBoardInstalled() override { analytics_.clear(); }

    static WorkspaceStoreFieldSet fields();
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreSubscription::Observer observer);

    // --- The analytics of the open project, at the store's clock, zone and viewer
    const MomentumAnalyticsProjection& momentumAnalytics(MomentumTimeRange range);
    // The blocker tabs and team pressure counted on this device.
    MomentumLocalProjection localMomentum() const;
    // What the blocker tabs show: the server's answer for the open shared project when
    // it is held, else this device's estimate.
    MomentumLocalProjection displayedMomentum() const;

    // --- The server's momentum answer
    // Observed; not requested until a refresh.
    const MomentumWorldModelState& worldModelMomentumState() const { return state_; }
    // The key of the open project's shared binding for the signed-in account; none for a
    // local project.
    std::optional<MomentumWorldModelRequestKey> currentRequestKey() const;
    // The stored state when it belongs to the current key (or has none); else not requested.
    MomentumWorldModelState activeWorldModelMomentumState() const;
    // The answer held for the open project, only when it answers the current key.
    std::optional<DovedeMomentumFacadeResponse> activeWorldModelMomentum() const;
    MomentumWorldModelLoadState worldModelMomentumLoadState() const { return state_.legacyLoadState(); }
    // Asks the server for the open shared project's momentum as of the store's clock.
    // Never fails: the outcome is the state.
    Task<void> refreshWorldModelMomentum();
    // Drops every answer in flight and forgets the state.
    void clearWorldModelMomentum();

    // --- The governed momentum read (callers pass MomentumGovernedRead::isEnabled)
    // Shared with the board mode of the open project's binding; local without one.
    MomentumProjectMode momentumProjectMode() const;
    // Nothing when not enabled, without reading the store; else the governed projection of
    // the active state for the open project and the viewer.
    std::optional<MomentumGovernedProjection> governedMomentum(bool enabled) const;
    // The sidebar's Vizaduze badge: the viewer's factual rows in the tasks they block; none
    // for 0 or without a viewer.
    std::optional<std::int64_t> sidebarBadgeCount() const;
    // The same projection presented at the store's clock.
    std::optional<MomentumGovernedPresentation> governedMomentumPresentation(bool enabled) const;

private:
    void setState(MomentumWorldModelState value);
    void notifyField(WorkspaceStoreField field);
    void settleDroppedReply(std::uint64_t revision);

    WorkspaceKernelPort& port_;
    const AccessStore& access_;
    SignedInAccount& account_;
    AreaClientSource<MomentumClienting> client_;
    MomentumWorldModelState state_;
    // Raised by every refresh and every clear; only the newest refresh writes its answer.
    std::uint64_t requestRevision_ = 0;
    MomentumAnalyticsCache analytics_;
    // The last model handed out with people of one name named apart.
    MomentumAnalyticsProjection namedApart_;
};

}  // namespace dovede
