/*
 * Runs the account refresh as one coroutine in which each server answer is checked for staleness,
 * then for failure, before it is stored. The workspace listing is fetched first and used again
 * near the end, where it drives the bindings' reconciliation and then the teardown plan. Skips and
 * failures go through two helpers that tell the status hooks, while a refresh that went stale
 * returns cancelled and records nothing. Parts written before a failure stay written, since
 * nothing here rolls them back.
 */
#include "core/sync/SharedWorkspaceStateRefresh.hpp"

#include "core/models/teams/InboundInvitation.hpp"
#include "core/projections/projects/SharedProjectBindingPolicy.hpp"
#include "core/projections/projects/WorkspaceTeardownProjection.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/sync/ports/SharedInboxStoring.hpp"
#include "core/sync/ports/SharedRefreshStoring.hpp"
#include "core/sync/SharedWorkspaceFailureText.hpp"

namespace dovede {

namespace {

constexpr std::string_view unknownFailure = "The operation couldn't be completed.";

// Only a server answer with status 401 counts; a 403, or an error that is not a server answer,
// gives false and is recorded as a network failure.
bool rejectsAuthorization(const SharedWorkspaceAPIError& error) {
    const auto* server = std::get_if<SharedWorkspaceAPIError::Server>(&error.value);
    return server && server->statusCode == 401;
}

}  // namespace

SharedWorkspaceStateRefresh::SharedWorkspaceStateRefresh(const SharedRefreshPorts& store, Hooks hooks, LogSink log)
    : store_(store.store), inbox_(store.inbox), hooks_(std::move(hooks)), log_(std::move(log)) {}

SharedRefreshOutcome SharedWorkspaceStateRefresh::skip(SyncRefreshSkipReason reason) {
    if (hooks_.recordSkip) hooks_.recordSkip(SyncRefreshSkipRecord{reason, store_.clockNow()});
    return SharedRefreshOutcome::skipped(reason);
}

// The last error is set from the message before the record takes it by move, so the order of the
// two steps matters.
SharedRefreshOutcome SharedWorkspaceStateRefresh::fail(std::string message, bool authorizationRejected) {
    store_.setLastError(message);
    if (hooks_.recordFailure) {
        hooks_.recordFailure(SyncRefreshErrorRecord{
            std::move(message), store_.clockNow(),
            authorizationRejected ? SyncRefreshErrorKind::authorizationRejected : SyncRefreshErrorKind::network});
    }
    return SharedRefreshOutcome::failed();
}

Task<SharedRefreshOutcome> SharedWorkspaceStateRefresh::run() {
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = store_.sharedAPIClient();
    if (!client) co_return skip(SyncRefreshSkipReason::noClient);
    const SharedAccountScope scope = store_.accountScope();
    // The client is compared by pointer, so a replaced client makes the refresh stale even when
    // the account scope is unchanged. The captured references point at locals of this coroutine,
    // which live on across its waits.
    const auto stale = [&] { return store_.accountScope() != scope || store_.sharedAPIClient() != client; };
    const SharedRefreshOutcome cancelled = SharedRefreshOutcome::skipped(SyncRefreshSkipReason::cancelled);

    const SessionLookup lookup = co_await store_.currentSessionOrThrow();
    if (stale()) co_return cancelled;
    if (!lookup) {
        // A cancelled lookup says nothing about the account, so it leaves the last error and the
        // failure record alone.
        if (std::holds_alternative<SessionLookupCancelled>(lookup.error())) co_return cancelled;
        // The pointer is null when the lookup failed with something other than an account error,
        // and the failure then counts as a network one.
        const auto* error = std::get_if<AuthError>(&lookup.error());
        co_return fail(sessionFailureMessage(lookup.error(), unknownFailure),
                       error && error->isExpiredSession());
    }
    // The lookup succeeded but holds no session, which is a skip and not a failure.
    if (!*lookup) co_return skip(SyncRefreshSkipReason::noToken);
    const std::string token = (*lookup)->tokens.accessToken;

    auto listing = co_await client->listWorkspaces(token);
    // Staleness is checked before the error, so that a failed call made for one account is not
    // recorded against the next.
    if (stale()) co_return cancelled;
    if (!listing) co_return fail(sharedWorkspaceFailureText(listing.error()), rejectsAuthorization(listing.error()));
    // The listing is passed on without a move because reconciliation and teardown still read it
    // below.
    store_.setSharedWorkspaces(*listing);

    auto invites = co_await client->listPendingInvites(token);
    if (stale()) co_return cancelled;
    if (!invites) co_return fail(sharedWorkspaceFailureText(invites.error()), rejectsAuthorization(invites.error()));

    // This call answers a plain list with no error to check, so company invitations cannot end the
    // refresh as failed.
    std::vector<YondelCompanyInvitation> companies = co_await inbox_.companyInvitations(client, token);
    if (stale()) co_return cancelled;
    std::vector<InboundInvitation> pending;
    pending.reserve(invites->size() + companies.size());
    for (auto& invite : *invites) pending.push_back(InboundInvitation::project(std::move(invite)));
    for (auto& invitation : companies) pending.push_back(InboundInvitation::company(std::move(invitation)));
    // Stored once, after both sources are in; a failed project invitation call has already
    // returned and left the earlier pending list in place.
    inbox_.setPendingInvitations(InboundInvitation::sortedByUrgency(std::move(pending)));

    auto notifications = co_await client->listNotifications(token);
    if (stale()) co_return cancelled;
    if (!notifications) {
        co_return fail(sharedWorkspaceFailureText(notifications.error()),
                       rejectsAuthorization(notifications.error()));
    }
    inbox_.setSharedNotifications(std::move(*notifications));

    if (hooks_.refreshTeams) {
        co_await hooks_.refreshTeams();
        if (stale()) co_return cancelled;
    }

    // A failure here comes from saving bindings or retiring projects, not from a server answer, so
    // it is not marked as an authorization rejection.
    if (auto reconciled = reconcileSharedWorkspaceBindings(*listing); !reconciled) {
        co_return fail(std::move(reconciled.error()), false);
    }
    // Bindings, catalog and active project are read from the store again, because the
    // reconciliation above may have changed them.
    store_.applyTeardown(WorkspaceTeardownProjection::plan(store_.sharedProjectBindings(), *listing,
                                                           store_.projectCatalog(), store_.activeProjectID()));

    // Asked after the teardown, which may have changed what is open. When the reload runs, its
    // outcome is the answer, and the success record and the clearing of the last error below are
    // not reached.
    if (store_.isActiveProjectShared() && hooks_.reloadActiveSharedProject) {
        co_return co_await hooks_.reloadActiveSharedProject();
    }
    if (hooks_.recordSuccess) hooks_.recordSuccess(store_.clockNow());
    store_.setLastError(std::nullopt);
    co_return SharedRefreshOutcome::refreshed();
}

std::expected<void, std::string> SharedWorkspaceStateRefresh::reconcileSharedWorkspaceBindings(
    const std::vector<SharedWorkspace>& listing) {
    // Without a repository the catalog cannot take new entries; the bindings still follow.
    const Instant now = store_.dataFolderTime();
    SharedProjectBindingPolicy::Reconciliation next = SharedProjectBindingPolicy::reconciled(
        store_.sharedProjectBindings(), store_.projectCatalog(), listing, now);
    // Putting the store's own catalog back also keeps the comparison below from seeing a catalog
    // change.
    if (!store_.hasProjectRepository()) next.catalog = store_.projectCatalog();
    // This loop only logs; the healed cursors are already in the new bindings, so leaving it
    // without a sink loses nothing but the messages.
    for (const auto& heal : next.selfHeals) {
        if (!log_) break;
        log_(LogRecord{LogLevel::error, std::string(logCategory),
                       "sequence_self_heal project=" + heal.serverProjectID.uuidString() +
                           " local=" + std::to_string(heal.localCursor) +
                           " server_latest=" + std::to_string(heal.serverLatest) +
                           " — resetting to server latest and forcing a full refetch on reload."});
    }
    if (next.bindings != store_.sharedProjectBindings() || next.catalog != store_.projectCatalog()) {
        if (auto committed = store_.commitSharedBindings(std::move(next.bindings), std::move(next.catalog));
            !committed) {
            return committed;
        }
    }
    // Must follow the commit, since it reads the bindings and the catalog back from the store.
    return retireRedundantLocalOrigins(listing);
}

std::expected<void, std::string> SharedWorkspaceStateRefresh::applySharedBindingMetadata(
    const std::vector<SharedWorkspace>& listing) {
    SharedProjectBindingPolicy::MetadataRefresh next =
        SharedProjectBindingPolicy::refreshingMetadata(store_.sharedProjectBindings(), listing);
    if (next.bindings == store_.sharedProjectBindings()) return {};
    // The commit takes both parts, so the current catalog is handed back unchanged.
    return store_.commitSharedBindings(std::move(next.bindings), store_.projectCatalog());
}

std::expected<void, std::string> SharedWorkspaceStateRefresh::retireRedundantLocalOrigins(
    const std::vector<SharedWorkspace>& listing) {
    std::vector<ProjectID> retiring = SharedProjectBindingPolicy::redundantLocalOrigins(
        store_.sharedProjectBindings(), listing, store_.projectCatalog());
    if (retiring.empty()) return {};
    // A copy, so it still names the project that was open after the switch below.
    const ProjectID active = store_.activeProjectID();
    if (std::find(retiring.begin(), retiring.end(), active) != retiring.end()) {
        const auto target = SharedProjectBindingPolicy::replacementForActive(
            active, retiring, store_.projectCatalog(), store_.sharedProjectBindings(), listing, store_.clockNow());
        // The switch counts only if the store then reports the target as active. With A and B
        // retiring, A open and C as target, a switch that leaves A open takes A off the list and
        // only B is retired.
        if (target) store_.switchProject(*target);
        // The open project is never retired from under the user.
        if (!target || store_.activeProjectID() != *target) std::erase(retiring, active);
    }
    return store_.retireLocalOrigins(retiring);
}

}  // namespace dovede
