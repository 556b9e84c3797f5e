/*
 * Fetches agent connections, per-project reporting, setup details and consent data from the shared
 * workspace server, and keeps the first two in one ConnectionsState. An operation typically
 * captures what it started under (a revision, the user or the scope generation), obtains client
 * and token, awaits the server, then compares again before it writes or returns. Observed fields
 * change only through three setters, which skip equal values and otherwise notify the port. The
 * disconnect and the watch both rely on refreshAgentConnections for the list, while the two
 * consent calls get their token through consentAccess.
 */
#include "core/stores/connections/ConnectionsStore.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/models/connections/AgentConnectionsCopy.hpp"
#include "core/projections/connections/AgentConnectionsPresentation.hpp"
#include "core/projections/connections/AgentReportingPolicy.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClienting.hpp"
#include "core/services/workspaceapi/SharedWorkspaceSyncing.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/support/concurrency/OneShotValue.hpp"
#include "core/support/concurrency/TaskAwaitables.hpp"

namespace dovede {

namespace {

using Field = WorkspaceStoreField;
namespace Copy = AgentConnectionsCopy;

// The copy is explicit because a string_view does not convert implicitly to the std::string that
// the results carry.
std::string line(std::string_view text) { return std::string(text); }

// A watch longer than this is a watch without end; it keeps the deadline arithmetic finite.
constexpr double longestWatch = 365.0 * 86'400;

// Yields a finite, non-negative wait. With longestWatch (365 * 86'400 = 31'536'000), infinity
// becomes 31'536'000, -5 becomes 0 and 30 stays 30.
double watchSeconds(double seconds, double longest) {
    // NaN needs its own test: `NaN < 0` is false, and std::min would then hand the NaN back.
    if (std::isnan(seconds) || seconds < 0) return 0;
    return std::min(seconds, longest);
}

}  // namespace

// Only references are kept, so the port, the sharing store and the account must stay alive for as
// long as this store uses them.
ConnectionsStore::ConnectionsStore(WorkspaceKernelPort& port, SharingStore& sharing, SignedInAccount& account) : port_(port), sharing_(sharing), account_(account) {}

ConnectionsStore::~ConnectionsStore() = default;

// Must list each field the setters below notify: subscribe filters by this set, so a field left
// out would never reach an observer on its own.
WorkspaceStoreFieldSet ConnectionsStore::fields() {
    return {Field::agentConnections, Field::agentConnectionsLoadState, Field::agentReportingStates};
}

WorkspaceStoreSubscription ConnectionsStore::subscribe(WorkspaceStoreSubscription::Observer observer) {
    return port_.subscribe([observer = std::move(observer)](const WorkspaceStoreFieldSet& changed) {
        // One field in common is enough, and the observer then receives the whole change set,
        // which may also name fields of other stores.
        if (changed.intersects(fields())) observer(changed);
    });
}

// Equality includes the order of the vector, so a reordered list counts as a change. An identical
// re-read, frequent while a watch is polling, notifies nobody.
void ConnectionsStore::setConnections(std::vector<AgentConnection> value) {
    if (state_.connections == value) return;
    state_.connections = std::move(value);
    port_.notify(Field::agentConnections);
}

void ConnectionsStore::setConnectionsLoadState(AvailabilityLoadState value) {
    if (state_.connectionsLoadState == value) return;
    state_.connectionsLoadState = std::move(value);
    port_.notify(Field::agentConnectionsLoadState);
}

void ConnectionsStore::setReportingStates(std::unordered_map<UUID, AgentReportingState> value) {
    if (state_.reportingStates == value) return;
    state_.reportingStates = std::move(value);
    port_.notify(Field::agentReportingStates);
}

// Reads the session already loaded, without suspending, which lets callers compare the user
// immediately before and after an await.
std::optional<UUID> ConnectionsStore::signedInUserID() const {
    if (const auto& session = account_.loadedSession()) return session->user.id;
    return std::nullopt;
}

// Suspends for the session, so anything captured earlier may be outdated on return. Callers
// compare their revision, user or generation again before they write state. None means there is no
// session.
Task<std::optional<std::string>> ConnectionsStore::accessToken() {
    const std::optional<AuthSession> session = co_await account_.currentSession(std::nullopt);
    if (!session) co_return std::nullopt;
    co_return session->tokens.accessToken;
}

// Both clears advance their revision, which makes refreshes still in flight discard their answers.
// clearAgentConnections opens a transaction inside this one, so transactions have to nest.
void ConnectionsStore::forgetAccount() {
    WorkspaceKernelPort::Transaction transaction(port_);
    clearAgentConnections(false);
    clearAgentReportingStates(false);
}

// --- Agent reporting

std::vector<AgentProjectRef> ConnectionsStore::agentReportingTargets() const {
    // Computed afresh on each call, so two calls around an await can differ; a refresh therefore
    // works from a single copy.
    return AgentReportingPolicy::targets(port_.sharedProjectBindings(), port_.sharedWorkspaces());
}

// Only the presence of a key counts: a project whose entry is unknown() has been read. Without
// targets the answer is false.
bool ConnectionsStore::hasUnreadAgentReportingTargets() const {
    const auto targets = agentReportingTargets();
    return std::ranges::any_of(
        targets, [this](const AgentProjectRef& target) { return !state_.reportingStates.contains(target.projectID); });
}

// The confirmed projects go too, so a later refresh no longer merges them in. With keepingRevision
// set, a refresh already running stays current and can still fill the map again.
void ConnectionsStore::clearAgentReportingStates(bool keepingRevision) {
    if (!keepingRevision) ++state_.reportingRevision;
    setReportingStates({});
    state_.confirmedOn.clear();
}

// Never hands an error to the caller: a missing client gives unknown(), and a failed read is
// mapped to a state by the policy. The parameters are values so that the coroutine frame owns them
// across the await.
Task<AgentReportingState> ConnectionsStore::agentReportingState(AgentProjectRef project, std::string accessToken) {
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) co_return AgentReportingState::unknown();
    const auto read = co_await client->agentEnablement(project.workspaceID, project.projectID, accessToken);
    if (!read) co_return AgentReportingPolicy::stateAfter(read.error());
    co_return AgentReportingState::of(*read);
}

// Claiming a new revision makes an older run give up at its next check. Answers gather in a local
// map and land in one write at the end, so a superseded run leaves the published states as they
// were.
Task<void> ConnectionsStore::refreshAgentReportingStates(int maxConcurrent) {
    const std::int64_t revision = ++state_.reportingRevision;
    const std::optional<UUID> user = signedInUserID();
    const std::vector<AgentProjectRef> targets = agentReportingTargets();
    // The revision moves only through this store's own refresh and clear, so the user is compared
    // as well to catch a session that changed without either.
    const auto stillCurrent = [this, revision, &user] {
        return state_.reportingRevision == revision && signedInUserID() == user;
    };
    // Gives each target an entry although nothing could be read. The entries pass through the same
    // merge with the confirmed projects as real answers do.
    const auto allUnknown = [this, &targets] {
        std::unordered_map<UUID, AgentReportingState> unknown;
        for (const AgentProjectRef& target : targets) unknown.emplace(target.projectID, AgentReportingState::unknown());
        setReportingStates(AgentReportingPolicy::merged(std::move(unknown), state_.confirmedOn));
    };
    if (!account_.sharedAPIClient()) {
        allUnknown();
        co_return;
    }
    const std::optional<std::string> token = co_await accessToken();
    // Has to precede the token test: a superseded run that found no token would otherwise write
    // unknowns over the states of a newer one.
    if (!stillCurrent()) co_return;
    if (!token) {
        allUnknown();
        co_return;
    }

    // Fixed groups: every read of a group is in flight together, and the next group
    // starts only once all of them have finished.
    const std::size_t group = static_cast<std::size_t>(std::max(maxConcurrent, 1));
    std::unordered_map<UUID, AgentReportingState> read;
    // With 7 targets and maxConcurrent 3 the groups are [0,3), [3,6) and [6,7). A maxConcurrent of
    // zero or less gives groups of one.
    for (std::size_t start = 0; start < targets.size(); start += group) {
        const std::size_t end = std::min(targets.size(), start + group);
        std::vector<Task<AgentReportingState>> reads;
        std::vector<std::shared_ptr<OneShotValue<AgentReportingState>>> answers;
        // Reserving up front keeps tasks that have already started from being moved when the
        // vector grows.
        reads.reserve(end - start);
        for (std::size_t i = start; i < end; ++i) {
            // The completion callback and the loop below share this slot, because a read can
            // finish while the loop is still waiting for an earlier one.
            auto answer = std::make_shared<OneShotValue<AgentReportingState>>();
            answers.push_back(answer);
            reads.push_back(agentReportingState(targets[i], *token));
            reads.back().start([answer](AgentReportingState state) { answer->give(state); });
        }
        // Waiting in order costs no concurrency, as the whole group has started by now. The slots
        // count from zero in each group: with start 3, target 4 is in slot 1.
        for (std::size_t i = start; i < end; ++i) {
            const std::shared_ptr<OneShotValue<AgentReportingState>> answer = answers[i - start];
            const AgentReportingState state = co_await awaitValue(answer, port_.mainQueue());
            read.insert_or_assign(targets[i].projectID, state);
        }
        // Stops a superseded refresh from sending another group of requests. The user is compared
        // once more after the last group.
        if (state_.reportingRevision != revision) co_return;
    }
    if (!stillCurrent()) co_return;
    // confirmedOn is read here, after the awaits, so a project turned on while the reads were in
    // flight still takes part in the merge.
    setReportingStates(AgentReportingPolicy::merged(std::move(read), state_.confirmedOn));
}

Task<std::optional<std::string>> ConnectionsStore::enableAgentReporting() {
    const auto binding = agentConnectionTargetProject();
    if (!binding) co_return line(Copy::sharedProjectLine);
    co_return co_await enableAgentReporting(AgentProjectRef::of(*binding));
}

// Reaches the success part below in two ways: the server accepted the call, or its answer was lost
// and the follow-up read shows reporting enabled. The other branches return a sentence.
Task<std::optional<std::string>> ConnectionsStore::enableAgentReporting(AgentProjectRef project) {
    const std::optional<UUID> user = signedInUserID();
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) co_return line(Copy::signInLine);
    const std::optional<std::string> token = co_await accessToken();
    if (!token) co_return line(Copy::signInLine);

    const auto turnedOn = co_await client->enableAgentReporting(project.workspaceID, project.projectID, *token);
    if (!turnedOn) {
        const SharedWorkspaceAPIError& error = turnedOn.error();
        if (error.is<SharedWorkspaceAPIError::Transport>()) {
            // The answer was lost or unreadable, yet the server may have turned reporting
            // on for good: ask once before telling the user nothing changed.
            const auto check = co_await client->agentEnablement(project.workspaceID, project.projectID, *token);
            // Only a successful read that says enabled falls through to success. A second failure
            // or a plain "off" is told as a network problem.
            if (!check || !check->enabled) co_return line(Copy::networkLine);
        } else if (AgentReportingPolicy::isStatus(error, 403) || AgentReportingPolicy::isStatus(error, 409)) {
            // The refusal alone does not say what stands in the way, so the enablement is read to
            // find a more exact reason.
            const auto check = co_await client->agentEnablement(project.workspaceID, project.projectID, *token);
            if (!check) co_return line(Copy::agentsOffLine);
            const AgentReportingOff reason = AgentReportingState::reasonOf(*check);
            // Neither value explains a refusal: one says that reporting can be turned on, the
            // other that no reason is known. Both get the general sentence.
            if (reason == AgentReportingOff::canTurnOn || reason == AgentReportingOff::unavailable) {
                co_return line(Copy::agentsOffLine);
            }
            co_return line(AgentReportingOffText::message(reason));
        } else if (AgentReportingPolicy::isStatus(error, 404)) {
            co_return line(Copy::reportingUnavailableLine);
        } else {
            co_return AgentReportingPolicy::sentence(error);
        }
    }

    // Turned on for an account that is no longer signed in: nothing of it belongs here.
    if (signedInUserID() != user) co_return std::nullopt;
    // This method leaves the reporting revision alone, so a refresh already running may still land
    // with an older answer. Its merge then finds the project in this set.
    state_.confirmedOn.insert(project.projectID);
    // The change is made on a copy because the setter compares with the current map: edited in
    // place, both would be equal and nobody would be notified.
    auto states = state_.reportingStates;
    states.insert_or_assign(project.projectID, AgentReportingState::on());
    setReportingStates(std::move(states));
    // The sync client may be absent, and the result of the sync is not looked at: reporting is on
    // by now, so the method reports success either way.
    if (SharedWorkspaceSyncing* sync = account_.sharedSyncClient()) co_await sync->refreshSharedWorkspaceState();
    co_return std::nullopt;
}

// --- Connections

std::optional<SharedWorkspaceProjectBinding> ConnectionsStore::agentConnectionTargetProject() const {
    // Returns a copy of the first binding whose local project is the active one, so the caller can
    // keep it across awaits even if the active project changes.
    for (const SharedWorkspaceProjectBinding& binding : port_.sharedProjectBindings()) {
        if (binding.localProjectID == port_.activeProjectID()) return binding;
    }
    return std::nullopt;
}

// refreshAgentConnections passes true, since it has just claimed the current revision; advancing
// it there would make that run outdated by its own doing.
void ConnectionsStore::clearAgentConnections(bool keepingRevision) {
    if (!keepingRevision) ++state_.connectionsRevision;
    WorkspaceKernelPort::Transaction transaction(port_);
    setConnections({});
    setConnectionsLoadState(AvailabilityLoadState::idle());
}

void ConnectionsStore::dropConnectionsAnswer(std::int64_t revision) {
    // Both conditions matter. If refresh 4 is dropped while refresh 5 is loading, the revisions
    // differ and `loading` stays for 5. A state other than `loading` is already settled and must
    // not be reset.
    if (state_.connectionsRevision == revision && state_.connectionsLoadState.kind == AvailabilityLoadState::Kind::loading) {
        setConnectionsLoadState(AvailabilityLoadState::idle());
    }
}

// The latest call wins, because each one claims a new revision. The previous connections stay
// visible while loading and after a failed read; only a successful answer or a missing client or
// token replaces or empties them.
Task<void> ConnectionsStore::refreshAgentConnections() {
    const std::int64_t revision = ++state_.connectionsRevision;
    const std::optional<UUID> user = signedInUserID();
    // The order counts: the clear sets `idle`, so `unavailable` has to be written after it. The
    // outer transaction spans both steps.
    const auto signedOut = [this] {
        WorkspaceKernelPort::Transaction transaction(port_);
        clearAgentConnections(true);
        setConnectionsLoadState(AvailabilityLoadState::unavailable(line(Copy::signInLine)));
    };
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) {
        signedOut();
        co_return;
    }
    const std::optional<std::string> token = co_await accessToken();
    // A newer refresh has taken over meanwhile: its answer is the one to show.
    if (state_.connectionsRevision != revision) co_return;
    if (!token) {
        signedOut();
        co_return;
    }
    // Set only once a token is there, and from here on each exit has to move the state out of
    // `loading` unless a newer refresh owns it.
    setConnectionsLoadState(AvailabilityLoadState::loading());

    // Cancelling the task destroys its frame at the list call: the guard then leaves
    // `loading` as a dropped answer does. The kernel's handle ends as the store's
    // destruction begins, before the kernel cancels its tasks: a refresh ended by that
    // tells nobody anything, and one its caller still holds writes nothing when its
    // answer comes after the store is gone.
    struct DropGuard {
        // Tells whether `store` may still be used. It is weak so that the waiting request does not
        // itself keep the workspace store alive.
        std::weak_ptr<WorkspaceStore> lifetime;
        ConnectionsStore* store;
        std::int64_t revision;
        bool armed = true;
        DropGuard(std::weak_ptr<WorkspaceStore> alive, ConnectionsStore* owner, std::int64_t dropped)
            : lifetime(std::move(alive)), store(owner), revision(dropped) {}
        // A copy would carry its own armed flag and could drop the answer even after the original
        // was disarmed.
        DropGuard(const DropGuard&) = delete;
        DropGuard& operator=(const DropGuard&) = delete;
        // Runs when the suspended frame is destroyed and also when the list call throws, as
        // unwinding leaves the scope with the guard still armed.
        ~DropGuard() {
            if (armed && !lifetime.expired()) store->dropConnectionsAnswer(revision);
        }
    };
    DropGuard guard(port_.lifetimeHandle(), this, revision);
    const std::optional<UUID> everyProject;
    auto answer = co_await client->listAgentConnections(everyProject, *token);
    // The answer is here, so the paths below settle the load state themselves.
    guard.armed = false;
    // Must come before any use of a member: once the handle has expired, `this` may no longer
    // exist.
    if (guard.lifetime.expired()) co_return;

    // With a newer revision the drop does nothing, as `loading` belongs to the other run. With the
    // same revision but another user it returns the state to `idle`.
    if (state_.connectionsRevision != revision || signedInUserID() != user) {
        dropConnectionsAnswer(revision);
        co_return;
    }
    if (!answer) {
        setConnectionsLoadState(AgentReportingPolicy::connectionsLoadStateAfter(answer.error()));
        co_return;
    }
    // List and load state change inside one transaction, so that they belong to the same update.
    WorkspaceKernelPort::Transaction transaction(port_);
    setConnections(std::move(*answer));
    setConnectionsLoadState(AvailabilityLoadState::loaded());
}

Task<ConnectionsStore::SetupResult> ConnectionsStore::loadAgentConnectionSetup() {
    const auto binding = agentConnectionTargetProject();
    if (!binding) co_return std::unexpected(AgentConnectionsProblem{line(Copy::sharedProjectLine), std::nullopt});
    co_return co_await loadAgentConnectionSetup(*binding);
}

// Sorts failures by status: 409 leads to a second read and a problem with a reason, 403 to the
// project access sentence, anything else to the policy's sentence. Only the 409 problem carries a
// reason the caller can act on.
Task<ConnectionsStore::SetupResult> ConnectionsStore::loadAgentConnectionSetup(SharedWorkspaceProjectBinding binding) {
    const AgentProjectRef project = AgentProjectRef::of(binding);
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) co_return std::unexpected(AgentConnectionsProblem{line(Copy::signInLine), std::nullopt});
    const std::optional<std::string> token = co_await accessToken();
    if (!token) co_return std::unexpected(AgentConnectionsProblem{line(Copy::signInLine), std::nullopt});

    auto setup = co_await client->agentConnectionSetup(project.workspaceID, project.projectID, *token);
    if (setup) co_return std::move(*setup);
    const SharedWorkspaceAPIError error = setup.error();
    if (AgentReportingPolicy::isStatus(error, 409)) {
        // Reporting is off: the enablement says why, so the sheet can offer the way on.
        const auto check = co_await client->agentEnablement(project.workspaceID, project.projectID, *token);
        // When the second read fails too, the reason becomes `unavailable`, so a 409 still comes
        // back with a reason set.
        const AgentReportingOff reason = check ? AgentReportingState::reasonOf(*check) : AgentReportingOff::unavailable;
        co_return std::unexpected(AgentConnectionsProblem{line(AgentReportingOffText::message(reason)), reason});
    }
    if (AgentReportingPolicy::isStatus(error, 403)) {
        co_return std::unexpected(AgentConnectionsProblem{line(Copy::projectAccessLine), std::nullopt});
    }
    co_return std::unexpected(AgentConnectionsProblem{AgentReportingPolicy::sentence(error), std::nullopt});
}

Task<AgentProjectCreation> ConnectionsStore::createProjectForAgents(std::string name, ProjectBoardMode boardMode,
                                                                   std::optional<UUID> ownerTeamID) {
    // Reporting goes to the project this creation made, whichever project is open by the
    // time the creation answers.
    auto created = co_await sharing_.createSharedProject(std::move(name), boardMode, ownerTeamID);
    if (!created) co_return AgentProjectCreation::notCreated(created.error());
    const std::optional<std::string> notTurnedOn = co_await enableAgentReporting(*created);
    // A value in this optional is a failure sentence, not a success. The project exists by now and
    // is kept, so the result differs from notCreated.
    if (notTurnedOn) co_return AgentProjectCreation::createdWithoutReporting(*notTurnedOn);
    co_return AgentProjectCreation::created();
}

Task<std::optional<std::string>> ConnectionsStore::disconnectAgentConnection(UUID connectionID) {
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) co_return line(Copy::signInLine);
    const std::optional<std::string> token = co_await accessToken();
    if (!token) co_return line(Copy::signInLine);
    const auto ended = co_await client->disconnectAgentConnection(connectionID, *token);
    if (!ended) co_return AgentReportingPolicy::sentence(ended.error());
    // The list is read again instead of removing the entry locally. Should that read fail, the
    // load state shows it, and the disconnect still counts as done.
    co_await refreshAgentConnections();
    co_return std::nullopt;
}

Task<AgentConnectionWaitOutcome> ConnectionsStore::awaitNewAgentConnection(AgentConnectionClientKind kind,
                                                                           UUID projectID,
                                                                           std::unordered_set<UUID> excluding,
                                                                           double timeout, double interval) {
    // Both functions capture `this`, so the clock may only be used while the store is alive.
    WatchClock clock;
    clock.now = [this] { return port_.scheduler().now(); };
    clock.sleep = [this](double seconds) -> Task<bool> { return schedulerSleep(seconds); };
    co_return co_await awaitNewAgentConnection(kind, projectID, std::move(excluding), timeout, interval,
                                               std::move(clock));
}

// Alternates between reading and sleeping, and tests the deadline after a read. With timeout 10,
// interval 4 and instant reads, the list is read at 0, 4, 8 and 12 seconds, and the watch ends at
// 12.
Task<AgentConnectionWaitOutcome> ConnectionsStore::awaitNewAgentConnection(AgentConnectionClientKind kind,
                                                                           UUID projectID,
                                                                           std::unordered_set<UUID> excluding,
                                                                           double timeout, double interval,
                                                                           WatchClock clock) {
    const std::optional<UUID> user = signedInUserID();
    // Fixed once at the start, so the time spent on reads counts towards the timeout.
    const Instant deadline = clock.now().addingSeconds(watchSeconds(timeout, longestWatch));
    const double pause = watchSeconds(interval, longestWatch);
    std::optional<AgentConnection> pending;
    while (true) {
        // Tested on both sides of the refresh: here because the account may have changed during
        // the sleep, below because the refresh itself suspends and the list may then belong to
        // someone else.
        if (signedInUserID() != user) co_return AgentConnectionWaitOutcome::stopped();
        co_await refreshAgentConnections();
        if (signedInUserID() != user) co_return AgentConnectionWaitOutcome::stopped();
        // Only the first match of a pass counts, even when a connected one follows it.
        if (auto candidate = AgentConnectionsPresentation::newConnection(state_.connections, kind, projectID, excluding)) {
            if (candidate->status == AgentConnectionStatus::connected) {
                co_return AgentConnectionWaitOutcome::connected(std::move(*candidate));
            }
            // Kept across passes: a match seen once is still reported at the deadline even if
            // later reads no longer contain it.
            pending = std::move(candidate);
        }
        // Placed after the read, so a timeout of 0 still gets one look at the list.
        if (clock.now() >= deadline) {
            if (pending) co_return AgentConnectionWaitOutcome::approvedAwaitingFirstRequest(std::move(*pending));
            co_return AgentConnectionWaitOutcome::nothingYet();
        }
        const bool slept = co_await clock.sleep(pause);
        // A sleep cut short ends the watch as stopped, even when a pending connection has been
        // seen.
        if (!slept) co_return AgentConnectionWaitOutcome::stopped();
    }
}

// Answers only true, so with the store's own clock a stopped watch comes from a change of user,
// not from the sleep.
Task<bool> ConnectionsStore::schedulerSleep(double seconds) {
    co_await sleep(port_.scheduler(), port_.mainQueue(), seconds);
    co_return true;
}

// --- Consent

bool ConnectionsStore::consentStillCurrent(const UUID& accountID, std::uint64_t generation) const {
    // The ID alone would miss a scope that changed and came back to the same account; the
    // generation tells the two apart.
    return signedInUserID() == accountID && account_.accountScopeGeneration() == generation;
}

// Gets the token for one account in one scope. A change of account, a missing client or a
// cancelled lookup is an interruption, whereas a lookup that really failed carries a message to
// show.
Task<std::expected<std::string, AgentConsentFailure>> ConnectionsStore::consentAccess(UUID accountID,
                                                                                     std::uint64_t generation) {
    if (signedInUserID() != accountID || !account_.sharedAPIClient()) {
        co_return std::unexpected(AgentConsentFailure::interruption());
    }
    const SessionLookup lookup = co_await account_.currentSessionOrThrow();
    if (!lookup) {
        if (std::holds_alternative<SessionLookupCancelled>(lookup.error())) {
            co_return std::unexpected(AgentConsentFailure::interruption());
        }
        co_return std::unexpected(
            AgentConsentFailure::failed(sessionFailureMessage(lookup.error(), Copy::signInLine)));
    }
    // The empty session is tested first because the next test dereferences it. The session's own
    // user is compared too, since the token returned below is taken from that session.
    if (!*lookup || (*lookup)->user.id != accountID || !consentStillCurrent(accountID, generation)) {
        co_return std::unexpected(AgentConsentFailure::interruption());
    }
    co_return (*lookup)->tokens.accessToken;
}

Task<std::expected<AgentConsent, AgentConsentFailure>> ConnectionsStore::readAgentConsent(UUID authorizationID,
                                                                                         UUID accountID) {
    // Captured before the token lookup, so a change of scope during any of the awaits is noticed.
    const std::uint64_t generation = account_.accountScopeGeneration();
    const auto token = co_await consentAccess(accountID, generation);
    if (!token) co_return std::unexpected(token.error());
    // Fetched again after the await: the client that consentAccess saw may be gone by now.
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) co_return std::unexpected(AgentConsentFailure::interruption());
    auto answer = co_await client->readAgentConsent(authorizationID, *token);
    // Comes before the error test, so a failure that belongs to the previous account is not shown
    // to the next one.
    if (!consentStillCurrent(accountID, generation)) co_return std::unexpected(AgentConsentFailure::interruption());
    if (!answer) co_return std::unexpected(AgentConsentFailure::failed(AgentReportingPolicy::sentence(answer.error())));
    // An answer about another request is not the one the user is reviewing.
    if (answer->authorizationID != authorizationID) co_return std::unexpected(AgentConsentFailure::interruption());
    co_return std::move(*answer);
}

// Follows the same steps as readAgentConsent, but an interruption found after the call says
// nothing about the server's side: the decision may already have been received there.
Task<std::expected<AgentConsentCallback, AgentConsentFailure>> ConnectionsStore::decideAgentConsent(
    UUID authorizationID, UUID accountID, AgentConsentDecision decision) {
    const std::uint64_t generation = account_.accountScopeGeneration();
    const auto token = co_await consentAccess(accountID, generation);
    if (!token) co_return std::unexpected(token.error());
    const std::shared_ptr<SharedWorkspaceAPIClienting> client = account_.sharedAPIClient();
    if (!client) co_return std::unexpected(AgentConsentFailure::interruption());
    auto answer = co_await client->decideAgentConsent(authorizationID, decision, *token);
    if (!consentStillCurrent(accountID, generation)) co_return std::unexpected(AgentConsentFailure::interruption());
    if (!answer) co_return std::unexpected(AgentConsentFailure::failed(AgentReportingPolicy::sentence(answer.error())));
    co_return std::move(*answer);
}

}  // namespace dovede
