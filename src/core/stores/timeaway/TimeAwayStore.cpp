// The store's time-away flows: loading, saving and removing planned time away on the
// workspace server, and what the Vizaduze screens derive from it.
#include "core/stores/timeaway/TimeAwayStore.hpp"

#include <memory>

#include "core/models/auth/AuthSession.hpp"
#include "core/models/sharing/SharedWorkspaceProjectBinding.hpp"
#include "core/projections/timeaway/AvailabilityCopy.hpp"
#include "core/projections/timeaway/MomentumAwayNotes.hpp"
#include "core/projections/timeaway/TimeAwayPolicy.hpp"
#include "core/services/workspaceapi/TimeAwayClienting.hpp"
#include "core/stores/FeatureStoreSubscription.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/sync/SharedAccountScope.hpp"
#include "core/stores/SignedInAccount.hpp"

namespace dovede {

namespace {

std::string signInLine() { return std::string(AvailabilityCopy::signInLine); }

// Whether work started under `scope` with `client` may still write: the same account,
// scope generation, server and client.
bool stillAsked(const SignedInAccount& account, const SharedAccountScope& scope,
                const AreaClientSource<TimeAwayClienting>& current,
                const std::shared_ptr<TimeAwayClienting>& client) {
    // The source is asked again at this moment, so a client swapped during a wait fails the
    // comparison even when the account is the same.
    return scope.holds(account) && current() == client;
}

}  // namespace

WorkspaceStoreFieldSet TimeAwayStore::fields() { return {WorkspaceStoreField::timeAway}; }

WorkspaceStoreSubscription TimeAwayStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return subscribeToFields(port_, fields(), std::move(observer));
}

void TimeAwayStore::setLists(std::vector<PersonAvailabilityDeclaration> mine, std::optional<RosterAvailability> roster) {
    // Equal lists end here, so a refresh that brings nothing new notifies nobody. Otherwise both
    // are replaced before the one notification, and an observer never sees new declarations beside
    // an old roster.
    if (myAvailability_ == mine && workspaceAvailability_ == roster) return;
    myAvailability_ = std::move(mine);
    workspaceAvailability_ = std::move(roster);
    port_.notify(WorkspaceStoreField::timeAway);
}

void TimeAwayStore::setLoadState(AvailabilityLoadState value) {
    if (loadState_ == value) return;
    loadState_ = std::move(value);
    port_.notify(WorkspaceStoreField::timeAway);
}

void TimeAwayStore::clearAvailability(bool keepingRevision) {
    // A refresh under way compares its own number with this one: if it holds 4 and a clear makes
    // it 5, its answers are dropped. `refreshAvailability` clears with the number kept, having
    // just raised it itself.
    if (!keepingRevision) ++requestRevision_;
    setLists({}, std::nullopt);
    setLoadState(AvailabilityLoadState::idle());
}

void TimeAwayStore::settleDropped(std::int64_t revision) {
    // Only the refresh with the newest number may take back "loading". If refresh 3 is abandoned
    // after refresh 4 began, 3 differs from 4 and the newer one's "loading" stays. Any other state
    // was already settled by an answer or a clear.
    if (revision == requestRevision_ && loadState_.kind == AvailabilityLoadState::Kind::loading) {
        setLoadState(AvailabilityLoadState::idle());
    }
}

CalendarDay TimeAwayStore::availabilityToday() const {
    // The zone matters as much as the clock, since one instant can fall on two different dates in
    // two zones.
    return CalendarDay::from(port_.projectionNow(), port_.projectionTimeZone());
}

std::vector<WorkspaceAvailabilityEntry> TimeAwayStore::activeWorkspaceAvailability() const {
    const auto binding = port_.activeSharedProjectBinding();
    // Switching projects does not empty the stored roster. A roster of another workspace is hidden
    // here by its id, and shows again without a request if the user returns before a refresh or
    // clear replaces it.
    if (!binding || !workspaceAvailability_ || workspaceAvailability_->workspaceID != binding->workspaceID) return {};
    return workspaceAvailability_->entries;
}

std::unordered_map<PersonID, MomentumAwayNote> TimeAwayStore::activeWorkspaceAwayNotes() const {
    return MomentumAwayNotes::notes(activeWorkspaceAvailability(), availabilityToday());
}

std::optional<MomentumAwayNote> TimeAwayStore::selfAwayNote() const {
    return MomentumAwayNotes::selfNote(myAvailability_, availabilityToday());
}

std::optional<MomentumAwayNote> TimeAwayStore::selfAwayBanner() const {
    if (!port_.isActiveProjectShared()) return std::nullopt;
    auto note = selfAwayNote();
    // A note for an absence still to come is left out here, though `selfAwayNote` returns it.
    if (!note || !note->isCurrent) return std::nullopt;
    return note;
}

std::vector<PersonAvailabilityDeclaration> TimeAwayStore::myAvailabilitySoonestFirst() const {
    return TimeAwayPolicy::soonestFirst(myAvailability_);
}

Task<void> TimeAwayStore::refreshAvailability() {
    // Raised before anything can wait, so an older refresh is outdated at once, even if this one
    // then ends for lack of a client or session.
    const std::int64_t revision = ++requestRevision_;
    const std::shared_ptr<TimeAwayClienting> client = client_();
    const auto signedOut = [this] {
        // The clear has to come first: it sets the state to idle and would otherwise wipe out the
        // sign-in line.
        clearAvailability(true);
        setLoadState(AvailabilityLoadState::unavailable(signInLine()));
    };
    if (!client) {
        signedOut();
        co_return;
    }
    // Taken before the first wait: the user, scope and server the answer belongs to.
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) {
        signedOut();
        co_return;
    }
    // Set only once a session is known, so a signed-out user goes straight to the sign-in line.
    // The earlier lists stay readable while the new ones load.
    setLoadState(AvailabilityLoadState::loading());

    // A refresh cancelled while it waits leaves no "loading" behind, unless a newer one
    // took over. Its frame is destroyed without resuming, so the settling runs on the way
    // out; not when the store's destruction cancelled it, which tells nobody anything.
    struct SettleWhenAbandoned {
        TimeAwayStore* store;
        // `store` may be followed only while this handle is alive. Once it has expired, the
        // destructor touches nothing.
        std::weak_ptr<WorkspaceStore> alive;
        std::int64_t revision;
        // Set when the last wait of a path is over; from there the code below settles the state
        // itself.
        bool finished = false;
        ~SettleWhenAbandoned() {
            if (!finished && !alive.expired()) store->settleDropped(revision);
        }
    } settle{this, port_.lifetimeHandle(), revision};

    const std::string token = session->tokens.accessToken;
    // Both halves are needed: the number catches newer refreshes and clears, while `stillAsked`
    // catches a change of account, scope or client that raised no number.
    const auto counts = [&] { return revision == requestRevision_ && stillAsked(account_, scope, client_, client); };
    const auto failed = [&](const SharedWorkspaceAPIError& error) {
        if (counts()) {
            setLoadState(TimeAwayPolicy::loadStateAfter(error));
        } else {
            // The error of an outdated refresh is not shown. If its number is still the newest,
            // only the account, scope or client changed, and "loading" goes back to idle because
            // no other refresh will end it.
            settleDropped(revision);
        }
    };

    auto mine = co_await client->listMyAvailability(token);
    if (!mine) {
        settle.finished = true;
        failed(mine.error());
        co_return;
    }
    // Read after the first answer, so that a switch of project meanwhile counts.
    std::optional<RosterAvailability> roster;
    if (const auto binding = port_.activeSharedProjectBinding()) {
        auto entries = co_await client->listWorkspaceAvailability(binding->workspaceID, token);
        // A roster failure also discards the own declarations just received: neither list is
        // written, and both keep their earlier contents beside the error state.
        if (!entries) {
            settle.finished = true;
            failed(entries.error());
            co_return;
        }
        // Labelled with the workspace that was asked for, so a switch of project during the second
        // wait cannot pass these entries off as another workspace's.
        roster = RosterAvailability{binding->workspaceID, std::move(*entries)};
    }
    settle.finished = true;
    if (!counts()) {
        settleDropped(revision);
        co_return;
    }
    WorkspaceKernelPort::Transaction transaction(port_);
    // No wait lies between the `counts` check and these writes, so its result still holds. With no
    // shared project open, `roster` is empty and removes the earlier one.
    setLists(std::move(*mine), std::move(roster));
    setLoadState(AvailabilityLoadState::loaded());
}

Task<std::optional<std::string>> TimeAwayStore::saveAvailability(AvailabilityDraft draft) {
    // Checked before the client and session, so a faulty draft gets its own sentence even when
    // nobody is signed in, and nothing is sent.
    auto validated = draft.validatedRequest(availabilityToday(), myAvailability_);
    if (!validated) co_return validated.error().message();
    const std::shared_ptr<TimeAwayClienting> client = client_();
    if (!client) co_return signInLine();
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) co_return signInLine();
    // A session found for another account or server than the save began in sends nothing.
    if (!stillAsked(account_, scope, client_, client)) co_return signInLine();
    // Two statements, not one conditional: the compiler mishandles an await in each branch of `?:`.
    std::optional<SharedWorkspaceAPIError> failure;
    // A draft that carries an id changes that declaration; one without an id declares a new
    // absence.
    if (draft.editingID) {
        auto changed = co_await client->changeAvailability(*draft.editingID, *validated, session->tokens.accessToken);
        if (!changed) failure = changed.error();
    } else {
        auto declared = co_await client->declareAvailability(*validated, session->tokens.accessToken);
        if (!declared) failure = declared.error();
    }
    if (failure) co_return TimeAwayPolicy::sentence(*failure);
    // The lists of another account are not refreshed with this one's answer.
    if (stillAsked(account_, scope, client_, client)) co_await refreshAvailability();
    // The server has accepted the save by now, so this reports success even if the refresh failed
    // or was skipped. A failed refresh shows in the load state instead.
    co_return std::nullopt;
}

Task<std::optional<std::string>> TimeAwayStore::removeAvailability(UUID id) {
    const std::shared_ptr<TimeAwayClienting> client = client_();
    if (!client) co_return signInLine();
    const SharedAccountScope scope = SharedAccountScope::capture(account_);
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) co_return signInLine();
    // The wait for the session may have let the account or server change, and this id belongs to
    // the one the removal began with.
    if (!stillAsked(account_, scope, client_, client)) co_return signInLine();
    auto answer = co_await client->removeAvailability(id, session->tokens.accessToken);
    if (!answer) co_return TimeAwayPolicy::sentence(answer.error());
    // The removed entry leaves the list only through this refresh.
    if (stillAsked(account_, scope, client_, client)) co_await refreshAvailability();
    co_return std::nullopt;
}

}  // namespace dovede
