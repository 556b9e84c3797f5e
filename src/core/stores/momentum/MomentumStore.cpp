// The Vizaduze analytics of the open project and the server's momentum answer for it.
#include "core/stores/momentum/MomentumStore.hpp"

#include "core/stores/WorkspaceKernelPort.hpp"

#include "core/projections/momentum/MomentumAnalyticsProjectionFactory.hpp"
#include "core/projections/momentum/MomentumWorldModelStateFactory.hpp"
#include "core/projections/worldmodel/MomentumGovernedPresentationFactory.hpp"
#include "core/projections/worldmodel/MomentumGovernedProjectionFactory.hpp"
#include "core/services/workspaceapi/MomentumClienting.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/sync/SharedAccountScope.hpp"

namespace dovede {

WorkspaceStoreFieldSet MomentumStore::fields() { return {WorkspaceStoreField::worldModelMomentumState}; }

WorkspaceStoreSubscription MomentumStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

void MomentumStore::notifyField(WorkspaceStoreField field) { port_.notify(field); }

void MomentumStore::setState(MomentumWorldModelState value) {
    // Every later write to state_ in this file goes through here, so observers hear of a real
    // change and not of a repeat, such as a second clear in a row.
    if (state_ == value) return;
    state_ = std::move(value);
    notifyField(WorkspaceStoreField::worldModelMomentumState);
}

void MomentumStore::onAccountReset() {
    // The cached analytics and the server's answer are dropped together. The second call also
    // raises the request revision, which shuts out a reply still on its way for the former
    // account.
    analytics_.clear();
    clearWorldModelMomentum();
}

void MomentumStore::onProjectSwitch() {
    analytics_.clear();
    clearWorldModelMomentum();
}

// The reference points either at the cache's model or at namedApart_, both held by this store. A
// later call or a clear may replace what it points at, so a caller that keeps the model should
// copy it.
const MomentumAnalyticsProjection& MomentumStore::momentumAnalytics(MomentumTimeRange range) {
    const MomentumAnalyticsProjection& made = analytics_.analytics(port_.snapshot(), port_.snapshotRevision(), range,
                                                                   port_.projectionNow(), port_.projectionTimeZone(),
                                                                   access_.viewerPersonID());
    // People of one name are named apart; the cached model keeps the names of their records.
    auto apart = access_.toldApartPersonNames();
    if (apart.empty()) return made;
    // Rebuilt on each call and kept outside the cache, so a change in how people are told apart
    // shows at once without the analytics being counted again.
    namedApart_ = MomentumAnalyticsProjectionFactory::withNamesApart(made, apart, &port_.snapshot());
    return namedApart_;
}

MomentumLocalProjection MomentumStore::localMomentum() const {
    return MomentumAnalyticsProjectionFactory::localMomentum(port_.snapshot(), port_.projectionNow(),
                                                             port_.projectionTimeZone(),
                                                             access_.viewerPersonID());
}

MomentumLocalProjection MomentumStore::displayedMomentum() const {
    // An answer held under another project's key counts as none here, so after a switch the tabs
    // fall back to the local count instead of showing the other project's figures.
    if (const auto answer = activeWorldModelMomentum()) {
        return MomentumAnalyticsProjectionFactory::worldModelMomentum(*answer, port_.snapshot(),
                                                                      port_.projectionNow(),
                                                                      port_.projectionTimeZone(),
                                                                      access_.toldApartPersonNames());
    }
    return localMomentum();
}

std::optional<MomentumWorldModelRequestKey> MomentumStore::currentRequestKey() const {
    const auto binding = port_.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    const auto& session = account_.loadedSession();
    // A bound project gets a key even with no session loaded, just without an account. A key is
    // therefore no sign of being signed in, and the refresh checks the session separately.
    return MomentumWorldModelRequestKey{session ? std::optional<UUID>(session->user.id) : std::nullopt,
                                        binding->workspaceID, binding->serverProjectID};
}

MomentumWorldModelState MomentumStore::activeWorldModelMomentumState() const {
    // With a state keyed to project A while project B is open, the answer is notRequested, yet
    // state_ itself is left as it was. A state without a key belongs to no project and is passed
    // on unchanged.
    if (!state_.key || state_.key == currentRequestKey()) return state_;
    return MomentumWorldModelState::notRequested();
}

std::optional<DovedeMomentumFacadeResponse> MomentumStore::activeWorldModelMomentum() const {
    const auto active = activeWorldModelMomentumState();
    // The key must suit the open project and also match the response itself, so a reply about
    // something else is not shown even when it is stored under the right key.
    if (!active.key || !active.legacyResponse || !active.key->matches(*active.legacyResponse)) return std::nullopt;
    return active.legacyResponse;
}

MomentumProjectMode MomentumStore::momentumProjectMode() const {
    if (const auto binding = port_.activeSharedProjectBinding()) return MomentumProjectMode::shared(binding->boardMode);
    return MomentumProjectMode::localPersonal();
}

std::optional<MomentumGovernedProjection> MomentumStore::governedMomentum(bool enabled) const {
    if (!enabled) return std::nullopt;
    return MomentumGovernedProjectionFactory::projection(activeWorldModelMomentumState(), momentumProjectMode(),
                                                         port_.snapshot(), access_.viewerPersonID(),
                                                         access_.toldApartPersonNames());
}

std::optional<std::int64_t> MomentumStore::sidebarBadgeCount() const {
    // Counted from the snapshot on this device, so the badge needs no server answer and does not
    // depend on the governed read being enabled. A count of 3 gives 3, and 0 gives no badge.
    const auto count = MomentumGovernedProjectionFactory::youreBlockingCount(port_.snapshot(),
                                                                             access_.viewerPersonID());
    if (count == 0) return std::nullopt;
    return static_cast<std::int64_t>(count);
}

std::optional<MomentumGovernedPresentation> MomentumStore::governedMomentumPresentation(bool enabled) const {
    const auto projection = governedMomentum(enabled);
    if (!projection) return std::nullopt;
    return MomentumGovernedPresentationFactory::presentation(*projection, port_.projectionNow());
}

// Keeps a dropped reply from leaving the state at computing for good. Only the newest request may
// do this: a reply of revision 5 that finds requestRevision_ at 6 leaves the state to whatever
// raised it.
void MomentumStore::settleDroppedReply(std::uint64_t revision) {
    if (revision == requestRevision_ && state_.availability == MomentumWorldModelAvailability::computing) {
        setState(MomentumWorldModelState::notRequested());
    }
}

void MomentumStore::clearWorldModelMomentum() {
    // Raised even when the state ends up equal and no notice goes out, so a reply in flight still
    // finds itself out of date.
    ++requestRevision_;
    setState(currentRequestKey() ? MomentumWorldModelState::notRequested()
                                 : MomentumWorldModelState::notApplicable(
                                       MomentumWorldModelNotApplicableReason::requiresSharedProject));
}

// Each co_await lets other calls run, so the revision is compared again after both waits before
// the state is written. The store has to outlive the task, since its members are read after each
// wait.
Task<void> MomentumStore::refreshWorldModelMomentum() {
    // If a refresh takes 7 and another then takes 8, the first finds 8 when it resumes and gives
    // way, whichever reply comes first.
    const std::uint64_t revision = ++requestRevision_;
    if (!currentRequestKey()) {
        setState(MomentumWorldModelState::notApplicable(MomentumWorldModelNotApplicableReason::requiresSharedProject));
        co_return;
    }
    // Holding the shared pointer keeps this client alive through the request, and the last check
    // compares it with the one the source then gives.
    const std::shared_ptr<MomentumClienting> client = client_();
    const auto signedOut = [this] {
        setState(MomentumWorldModelState::notApplicable(MomentumWorldModelNotApplicableReason::requiresSignedInSession));
    };
    if (!client) {
        signedOut();
        co_return;
    }
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) {
        // An outdated refresh must not report signed out over the state of a newer one.
        if (revision == requestRevision_) signedOut();
        co_return;
    }
    if (revision != requestRevision_) co_return;
    // Read again because the project or the account may have changed while the session was
    // loading; the request uses this key and not the one tested at the start.
    const auto key = currentRequestKey();
    if (!key) co_return;
    // The answer belongs to the account, scope, server and project it was asked for.
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    // Set before the request so that observers see the wait, and made with the key so that it
    // counts only for this project.
    setState(MomentumWorldModelState::computing(*key));
    auto answer = co_await client->worldModelMomentum(key->workspaceID, key->serverProjectID, port_.projectionNow(),
                                                      session->tokens.accessToken);
    // The revision catches a newer refresh or a clear. The key, scope and client catch a change of
    // project, account or server that raised no revision.
    const bool current = revision == requestRevision_ && currentRequestKey() == key && scope.holds(account_) &&
                         client_() == client;
    if (!current) {
        settleDroppedReply(revision);
        co_return;
    }
    // A failed request becomes a state for the same key as well, so the computing state ends
    // either way.
    setState(answer ? MomentumWorldModelStateFactory::state(*answer, *key)
                    : MomentumWorldModelStateFactory::state(answer.error(), *key));
}

}  // namespace dovede
