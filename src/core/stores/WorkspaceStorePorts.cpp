/*
 * Serves the shared refresh, the shared sync client, the shared-edit session and the headless sync
 * session as the one object behind their ports. Most methods forward straight to the store, a
 * feature store, the signed-in account or the data folder, and keep nothing of their own. Callers
 * get the ports as bundles, built on first request and then reused for as long as this object
 * lives. A few methods hold rules themselves: what a decision was based on, who a typed holder
 * name stands for, whether a follow-up edit may still be sent, and how a sync session is attached.
 */
#include "core/stores/WorkspaceServices.hpp"
#include "core/stores/WorkspaceStorePorts.hpp"

#include <algorithm>

#include "core/projections/teams/AssignedMemberResolution.hpp"
#include "core/projections/teams/PersonNamePresentation.hpp"
#include "core/support/text/Text.hpp"
#include "core/services/http/HTTPURL.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "core/models/commands/WorkspaceCommandNamedItem.hpp"
#include "core/sync/StaleDecisionCheck.hpp"
#include "core/sync/SharedEditSession.hpp"
#include "core/stores/WorkspaceKernelPort.hpp"
#include "core/stores/WorkspaceStoreState.hpp"
#include "core/stores/access/AccessStore.hpp"
#include "core/stores/agents/AgentsStore.hpp"
#include "core/stores/attachments/AttachmentsStore.hpp"
#include "core/stores/board/BoardStore.hpp"
#include "core/stores/deletion/DeletionStore.hpp"
#include "core/stores/projects/ProjectsStore.hpp"
#include "core/stores/selection/SelectionStore.hpp"
#include "core/stores/sharing/SharingStore.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "core/stores/teams/TeamsStore.hpp"

namespace dovede {

// The ports belong to the store's state, so asking again for the same store reaches the same
// object and the same bundles.
WorkspaceStorePorts& WorkspaceStorePorts::of(WorkspaceStore& store) { return *store.state().ports; }

const SharedRefreshPorts& sharedRefreshPorts(WorkspaceStore& store) { return WorkspaceStorePorts::of(store).sharedRefresh(); }
const SharedSyncPorts& sharedSyncPorts(WorkspaceStore& store) { return WorkspaceStorePorts::of(store).sharedSync(); }
const SyncSessionPorts& syncSessionPorts(WorkspaceStore& store) { return WorkspaceStorePorts::of(store).syncSession(); }

// The shared-edit bundle is made from this object alone, so it can be put together here without
// asking the store for anything. The other bundles reach for feature stores and wait until they
// are requested.
WorkspaceStorePorts::WorkspaceStorePorts(WorkspaceStore& store) : store_(store), sharedEdit_{*this, *this, *this} {}

// Built once: later calls return the same bundle, so a caller may keep the reference while this
// object lives. The sync store appears twice because it fills two of the roles.
const SyncSessionPorts& WorkspaceStorePorts::syncSession() {
    if (!syncSession_) {
        syncSession_.emplace(
            SyncSessionPorts{*this, *this, *this, store_.access(), store_.sync(), store_.sync(), *this, *this});
    }
    return *syncSession_;
}

const SharedRefreshPorts& WorkspaceStorePorts::sharedRefresh() {
    if (!sharedRefresh_) sharedRefresh_.emplace(SharedRefreshPorts{*this, store_.sharing()});
    return *sharedRefresh_;
}

// Asking for this bundle also builds the refresh bundle if nobody has asked for it yet, since the
// sync client runs its refresh through it. The shared-edit session is picked up at that moment
// too, and is not looked up again on later calls.
const SharedSyncPorts& WorkspaceStorePorts::sharedSync() {
    if (!sharedSync_) {
        sharedSync_.emplace(SharedSyncPorts{*this, *this, *this, *this, *this, store_.sync(), store_.sync(), *this,
                                            store_.access(),
                                            store_.sharedBoard().sharedEditSession(), sharedRefresh(),
                                            // Shares the store's own handle, so that it expires exactly when the
                                            // store's does.
                                            servicesOf(store_).account.lifetimeHandle()});
    }
    return *sharedSync_;
}

// --- The shared refresh

std::shared_ptr<SharedWorkspaceAPIClienting> WorkspaceStorePorts::sharedAPIClient() const {
    return servicesOf(store_).account.sharedAPIClient();
}
SharedAccountScope WorkspaceStorePorts::accountScope() const { return SharedAccountScope::capture(servicesOf(store_).account); }
Task<SessionLookup> WorkspaceStorePorts::currentSessionOrThrow() { return servicesOf(store_).account.currentSessionOrThrow(); }
Instant WorkspaceStorePorts::clockNow() const { return store_.state().storeClock->now(); }
// A different source of time from clockNow, which reads the store's clock: this one is asked of
// the projects store. The two are not interchangeable.
Instant WorkspaceStorePorts::dataFolderTime() const { return store_.projects().dataFolderTime(); }
void WorkspaceStorePorts::setSharedWorkspaces(std::vector<SharedWorkspace> listing) {
    store_.setSharedWorkspaces(std::move(listing));
}
const std::vector<SharedWorkspaceProjectBinding>& WorkspaceStorePorts::sharedProjectBindings() const {
    return store_.sharedProjectBindings();
}
const WorkspaceProjectCatalog& WorkspaceStorePorts::projectCatalog() const { return servicesOf(store_).folder.projectCatalog(); }
// Tells only whether there is a repository, so that the caller can decide without being handed the
// repository itself.
bool WorkspaceStorePorts::hasProjectRepository() const { return servicesOf(store_).folder.projectRepository() != nullptr; }
// The bindings and the catalog are handed over in one call, and a failure comes back as a sentence
// that the caller has to deal with; nothing is reported from here.
std::expected<void, std::string> WorkspaceStorePorts::commitSharedBindings(
    std::vector<SharedWorkspaceProjectBinding> bindings, WorkspaceProjectCatalog catalog) {
    return store_.projects().commitSharedBindings(std::move(bindings), std::move(catalog));
}
std::expected<void, std::string> WorkspaceStorePorts::retireLocalOrigins(const std::vector<ProjectID>& projectIDs) {
    return store_.projects().retireLocalOrigins(projectIDs);
}
void WorkspaceStorePorts::applyTeardown(WorkspaceTeardownPlan plan) { store_.projects().applyTeardown(std::move(plan)); }
ProjectID WorkspaceStorePorts::activeProjectID() const { return store_.activeProjectID(); }
bool WorkspaceStorePorts::isActiveProjectShared() const { return store_.isActiveProjectShared(); }
void WorkspaceStorePorts::switchProject(ProjectID projectID) { store_.projects().switchProject(std::move(projectID)); }
Task<SharedRefreshOutcome> WorkspaceStorePorts::loadActiveSharedProjectInFull() {
    return store_.sync().loadActiveSharedProject(true);
}
void WorkspaceStorePorts::setLastError(std::optional<std::string> message) { store_.setLastError(std::move(message)); }
// The error is replaced rather than simply emptied: what the shared board has to say about writes
// still owed takes its place. Clearing with a plain null would hide that notice from the person.
void WorkspaceStorePorts::clearLastErrorKeepingOwedWrites() { store_.setLastError(store_.sharedBoard().owedWriteSentence()); }

// --- The shared-edit session

MainQueue& WorkspaceStorePorts::mainQueue() const { return store_.runtime().mainQueue; }
Scheduler& WorkspaceStorePorts::scheduler() const { return store_.scheduler(); }
const std::unordered_map<WorkItemID, SharedEditDraft>& WorkspaceStorePorts::sharedEdits() const {
    return store_.sharedBoard().sharedEdits();
}
void WorkspaceStorePorts::setSharedEdits(std::unordered_map<WorkItemID, SharedEditDraft> drafts) {
    store_.sharedBoard().setSharedEdits(std::move(drafts));
}
bool WorkspaceStorePorts::isActiveProjectBound() const { return store_.activeSharedProjectBinding().has_value(); }
// Describes the state of the board that a decision rests on, taken from the snapshot at the time
// of the call. It has to be asked for when the decision is made, because a later snapshot may
// already hold someone else's change. A project without a binding has no server position to refer
// to and gives nothing.
std::optional<DecisionBasis> WorkspaceStorePorts::decisionBasis(const WorkspaceCommand& command) const {
    const auto binding = store_.activeSharedProjectBinding();
    if (!binding) return std::nullopt;
    auto basis = StaleDecisionCheck::basisOf(command.sharedServerEquivalent(), store_.snapshot());
    // The position comes from the binding, not from the snapshot: with a last server sequence of
    // 41, the basis says the board was seen through 41. A command for which no basis exists stays
    // without one.
    if (basis) basis->seenThrough = binding->lastServerSequence;
    return basis;
}
const WorkspaceSnapshot& WorkspaceStorePorts::snapshot() const { return store_.snapshot(); }
const std::vector<WorkspaceProject>& WorkspaceStorePorts::projects() const { return store_.projects().list(); }
std::optional<UUID> WorkspaceStorePorts::signedInUserID() const {
    return servicesOf(store_).account.userID();
}
const std::optional<WorkspaceRuntimePaths>& WorkspaceStorePorts::runtimePaths() const { return servicesOf(store_).folder.runtimePaths(); }
// The name is resolved among the active project's shared members only. Someone who is on the board
// but has no membership is not found here; notAMemberHolderNamed covers that case for the holder
// of a blocker.
std::optional<PersonID> WorkspaceStorePorts::resolveAssignedMemberPersonID(std::string_view name) const {
    return AssignedMemberResolution::resolveAssignedMemberPersonID(name, store_.access().activeSharedMembers());
}
// Answers whether the typed text still means the blocker's present holder although she is not a
// member, and if so under which name. The text may carry the "not a member" aside or be the bare
// name, and each form has its own path below. No answer means that the text does not stand for
// that holder.
std::optional<std::string> WorkspaceStorePorts::notAMemberHolderNamed(const WorkItemID& itemID,
                                                                      std::string_view who) const {
    // Asked on every staging of a blocker: most texts are ruled out before the names are made.
    const auto& snapshot = store_.snapshot();
    const auto blocker = snapshot.blockers.find(itemID);
    if (blocker == snapshot.blockers.end() || !blocker->second.ownerID) return std::nullopt;
    const PersonID& holder = *blocker->second.ownerID;
    const std::string aside = " (" + std::string(PersonNamePresentation::notAMember) + ")";
    // Only the end of the trimmed text is compared, so spaces after the aside don't matter. A text
    // without the aside takes the bare-name path, and each way through that block returns.
    if (!text::trimmedView(who).ends_with(aside)) {
        // A holder with no account whose name no member has is shown by her name alone:
        // that text keeps her, never reads as a name nobody holds.
        const auto person = snapshot.people.find(holder);
        // The comparison is exact, including case, so that only the name as it is shown keeps the
        // holder. For a holder stored as "Mara", the text " Mara " matches and "mara" does not.
        if (person == snapshot.people.end() || text::trimmedView(who) != person->second.name) return std::nullopt;
        const auto members = store_.access().activeSharedMembers();
        // An empty member list can't show that anyone is not a member, so it gives no answer
        // rather than marking the holder as an outsider. A holder who is a member needs no special
        // reading either.
        if (members.empty() || std::ranges::any_of(members, [&](const auto& member) { return member.personID == holder; })) {
            return std::nullopt;
        }
        // A member who can be meant by the same text goes first: the text then names that member,
        // not the holder without an account.
        if (AssignedMemberResolution::resolveAssignedMemberPersonID(who, members)) return std::nullopt;
        return person->second.name;
    }
    const auto members = store_.access().activeSharedMembers();
    if (members.empty()) return std::nullopt;
    // The names are built from the people and the members together, which is the costly step, and
    // so it comes after the checks that need neither.
    return PersonNamePresentation::Names(snapshot.people, members).notAMemberNamed(holder, who);
}
bool WorkspaceStorePorts::refuseContextWorkItemMutation(const WorkItemID& itemID) {
    return store_.refuseContextWorkItemMutation(itemID);
}
const std::optional<std::string>& WorkspaceStorePorts::lastError() const { return store_.lastError(); }
WorkspaceCommandID WorkspaceStorePorts::nextCommandID() const { return servicesOf(store_).folder.nextCommandID(); }
// Sends one write through the account and returns its result, with a check in front for
// follow-ups. Command and basis are taken by value because the coroutine may suspend, and they
// must last until they are moved into the account's call.
Task<SharedWriteResult> WorkspaceStorePorts::submitSharedWrite(WorkspaceCommand command, SharedWriteKind kind,
                                                               std::optional<DecisionBasis> pressed) {
    // A shared edit's command (a follow-up) is judged here, once, against the board as it
    // stands when the edit's turn comes: a context-only task, then a task the viewer is known
    // not to own. A gesture was judged on the dispatch road before it was made.
    if (kind == SharedWriteKind::followUp) {
        // A command that names no work item skips both checks. The context check runs first, and
        // when it refuses, the ownership check is not made, so the sentence left for the person is
        // not replaced by a second one.
        if (const WorkItemID* itemID = namedItemID(command);
            itemID && (store_.refuseContextWorkItemMutation(*itemID) || store_.refuseNonOwnerMutation(*itemID))) {
            // The wording of the refusal is read back from the store's last error. If that is
            // missing or empty, the general read-only message stands in, so that a refused result
            // always carries a reason.
            const auto& error = store_.lastError();
            co_return SharedWriteResult::refused(error && !error->empty() ? *error
                                                                          : std::string(SharedEditSession::readOnlyMessage));
        }
    }
    SharedWriteResult result =
        co_await servicesOf(store_).account.submitSharedWrite(std::move(command), kind, std::move(pressed));
    co_return result;
}
SharedWorkspaceSyncing* WorkspaceStorePorts::sharedSyncClient() const { return servicesOf(store_).account.sharedSyncClient(); }

// --- The shared sync client

namespace {

// The store's transaction, held for as long as the client holds this.
class StoreTransaction final : public SharedSyncBoardStoring::Transaction {
public:
    explicit StoreTransaction(WorkspaceStore& store) : transaction_(store) {}

private:
    // Opens when the wrapper is constructed and ends when it is destroyed, so there is no separate
    // call to finish it.
    WorkspaceStore::Transaction transaction_;
};

}  // namespace

TaskScope& WorkspaceStorePorts::tasks() { return store_.tasks(); }
Task<bool> WorkspaceStorePorts::refreshTeams() { return store_.teams().refreshTeams(); }
// The caller owns the transaction through the interface alone, without needing the store's own
// type. It should be released as soon as the changes are made, since the store's transaction stays
// open as long as the pointer lives.
std::unique_ptr<SharedSyncBoardStoring::Transaction> WorkspaceStorePorts::transaction() {
    return std::make_unique<StoreTransaction>(store_);
}
std::uint64_t WorkspaceStorePorts::accountScopeGeneration() const { return servicesOf(store_).account.accountScopeGeneration(); }
const std::optional<AuthSession>& WorkspaceStorePorts::loadedSession() const { return servicesOf(store_).account.loadedSession(); }
std::optional<UUID> WorkspaceStorePorts::activeAuthUserID() const { return store_.activeAuthUserID(); }
Task<std::optional<AuthSession>> WorkspaceStorePorts::currentSession(std::optional<std::string> requiredMessage) {
    return servicesOf(store_).account.currentSession(std::move(requiredMessage));
}
std::optional<SharedWorkspaceProjectBinding> WorkspaceStorePorts::activeSharedProjectBinding() const {
    return store_.activeSharedProjectBinding();
}
void WorkspaceStorePorts::setSnapshot(WorkspaceSnapshot snapshot) { store_.setSnapshot(std::move(snapshot)); }
const TaskResponsibilityState& WorkspaceStorePorts::sharedTaskResponsibilityState() const {
    return store_.sharedBoard().sharedTaskResponsibilityState();
}
void WorkspaceStorePorts::setSharedTaskResponsibilityState(TaskResponsibilityState state) {
    store_.sharedBoard().setSharedTaskResponsibilityState(std::move(state));
}
void WorkspaceStorePorts::setSharedTaskOwners(std::unordered_map<WorkItemID, UUID> owners) {
    store_.sharedBoard().setSharedTaskOwners(std::move(owners));
}
// Passes on two edits to be applied to the existing board and responsibility state, where
// setSnapshot and setSharedTaskResponsibilityState each take a complete replacement.
void WorkspaceStorePorts::changeSharedBoardInPlace(const std::function<void(WorkspaceSnapshot&)>& board,
                                                   const std::function<void(TaskResponsibilityState&)>& responsibility) {
    store_.sharedBoard().changeSharedBoardInPlace(board, responsibility);
}
bool WorkspaceStorePorts::hasProjectLog() const { return servicesOf(store_).folder.hasProjectLog(); }
std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> WorkspaceStorePorts::projectLogEvents() const {
    return servicesOf(store_).folder.projectLogEvents();
}
bool WorkspaceStorePorts::hasSharedCacheStore() const { return servicesOf(store_).folder.sharedCacheStore() != nullptr; }
SharedProjectEventCacheWriter& WorkspaceStorePorts::sharedEventCacheWriter() { return servicesOf(store_).folder.sharedEventCacheWriter(); }
std::expected<std::vector<WorkspaceEvent>, std::string> WorkspaceStorePorts::localAttachmentEvents() const {
    return store_.attachments().localAttachmentEvents();
}
void WorkspaceStorePorts::garbageCollectLocalAttachmentBlobs(bool reportFailures) {
    store_.attachments().garbageCollectLocalAttachmentBlobs(reportFailures);
}
void WorkspaceStorePorts::setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> bindings) {
    store_.setSharedProjectBindings(std::move(bindings));
}
std::expected<void, std::string> WorkspaceStorePorts::saveSharedCache() { return servicesOf(store_).folder.saveSharedCache(); }
bool WorkspaceStorePorts::canDecideWorkspaceDeletion() const { return store_.projects().canDecideWorkspaceDeletion(); }
void WorkspaceStorePorts::handleWorkspaceDeleted(ProjectID projectID) {
    store_.projects().handleWorkspaceDeleted(std::move(projectID));
}
// Goes through the port in the store's state, not through a method of the store. Setting a
// snapshot here does not call it, so the two remain separate steps for the caller.
void WorkspaceStorePorts::afterSnapshotChange() { store_.state().port->runAfterSnapshotChange(); }
void WorkspaceStorePorts::registerUnblockingCompletionIfNeeded(const WorkItemID& itemID) {
    store_.selection().registerUnblockingCompletionIfNeeded(itemID);
}
void WorkspaceStorePorts::setAgentBoardAcquiredProjectID(std::optional<ProjectID> projectID) {
    store_.agents().setAgentBoardAcquiredProjectID(std::move(projectID));
}
void WorkspaceStorePorts::setAgentReportsSyncedAt(std::optional<AgentReportsSync> synced) {
    store_.agents().setAgentReportsSyncedAt(std::move(synced));
}
void WorkspaceStorePorts::setSharedWorkspaceWorking(bool working) { store_.setSharedWorkspaceWorking(working); }

// --- The headless sync session

std::expected<void, SyncSessionAttachFailure> WorkspaceStorePorts::attachSyncSession(const WorkspaceRuntimePaths& paths,
                                                                                     const std::string& apiBaseURLString) {
    // The session's token goes to this address on every request, so an address that would
    // carry it in the clear to another computer is as unusable as one that does not parse.
    const auto url = HTTPURL::parse(apiBaseURLString);
    if (!url || !url->mayCarryCredentials()) {
        return std::unexpected(SyncSessionAttachFailure{SyncSessionAttachError{apiBaseURLString}});
    }
    // Shared ownership, because the data folder takes the same cache store over further down,
    // after it has been read here.
    auto cacheStore = std::make_shared<SharedWorkspaceCacheStore>(paths.sharedWorkspaceCacheURL());
    auto envelope = cacheStore->load();
    // The address and the cache file are both checked before the transaction opens, so an attach
    // that fails here leaves the store as it was.
    if (!envelope) return std::unexpected(SyncSessionAttachFailure{envelope.error()});

    // The active project, snapshot, session and sync state stay; a project creation still
    // pending in the file belongs to the application's flow.
    WorkspaceStore::Transaction transaction(store_);
    // Server, cache and bindings change inside one transaction, so observers hear of them together
    // at its end and never see the new server with the old bindings.
    servicesOf(store_).account.attachServer(apiBaseURLString);
    servicesOf(store_).folder.attachSharedCache(paths, std::move(cacheStore));
    // Of what the file held, only the bindings are put into the store.
    store_.setSharedProjectBindings(std::move(envelope->bindings));
    return {};
}
// One of three user lookups here, each with its own source: signedInUserID asks the account for
// its user, activeAuthUserID asks the store, and this asks the account whom syncing is authorized
// for. Keep them apart when changing a caller.
const std::optional<UUID>& WorkspaceStorePorts::syncAuthorizationUserID() const { return servicesOf(store_).account.syncAuthorizationUserID(); }
void WorkspaceStorePorts::requireWorkspaceListing(UUID userID) { servicesOf(store_).account.requireWorkspaceListing(userID); }
void WorkspaceStorePorts::forgetWorkspaceListing() { servicesOf(store_).account.forgetWorkspaceListing(); }
void WorkspaceStorePorts::dropAvailabilityAnswers() { servicesOf(store_).account.dropAvailabilityAnswers(); }
// Passing no session clears the loaded one. Only the account's record is set; the session provider
// is given separately, through setSessionProvider.
void WorkspaceStorePorts::setLoadedSession(std::optional<AuthSession> session) {
    servicesOf(store_).account.setLoadedSession(std::move(session));
}
void WorkspaceStorePorts::setSessionProvider(SessionProvider provider) { servicesOf(store_).account.setSessionProvider(std::move(provider)); }
void WorkspaceStorePorts::setActiveProjectID(ProjectID projectID) { store_.setActiveProjectID(std::move(projectID)); }
std::optional<std::string> WorkspaceStorePorts::projectEventLogPath(const ProjectID& projectID) const {
    return servicesOf(store_).folder.projectEventLogPath(projectID);
}
const std::vector<SharedWorkspace>& WorkspaceStorePorts::sharedWorkspaces() const { return store_.sharedWorkspaces(); }
bool WorkspaceStorePorts::hasAcceptedWorkspaceListing() const { return servicesOf(store_).account.hasAcceptedWorkspaceListing(); }
void WorkspaceStorePorts::acceptWorkspaceListing() { servicesOf(store_).account.acceptWorkspaceListing(); }
std::optional<SharedWorkspaceProjectBinding> WorkspaceStorePorts::sharedProjectBinding(const ProjectID& projectID) const {
    return store_.sharedProjectBinding(projectID);
}
std::int64_t WorkspaceStorePorts::availableCollectiveTaskCount() const {
    return store_.board().availableCollectiveTaskCount();
}
// The items come back by value, so the caller's list stays as it was when asked for, even if the
// board changes while it is being worked through.
std::vector<WorkItem> WorkspaceStorePorts::clearableCompletedItems() const {
    return store_.deletion().clearableCompletedItems();
}

}  // namespace dovede
