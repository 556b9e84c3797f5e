#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/attachments/AttachmentBlobID.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/stores/WorkspaceStoreField.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

template <typename T>
class Task;

class AuthSessionProvider;
class BackgroundExecutor;
class MainQueue;
class Scheduler;
class TaskScope;
class WorkspaceStoreFieldSet;
class WorkspaceStoreObserver;
class WorkspaceStoreSubscription;
enum class WorkStatus : std::uint8_t;
enum class SharedWriteKind : std::uint8_t;
struct AuthSession;
struct Instant;
struct SharedWorkspace;
struct SharedWorkspaceProjectBinding;
struct TimeZone;
struct UUID;
struct WorkspaceCommand;
struct WorkspaceProject;
struct WorkspaceSnapshot;
struct WorkspaceStoreApplicationOptions;
struct WorkspaceStoreConfiguration;
struct SharedRefreshPorts;
struct SharedSyncPorts;
struct SyncSessionPorts;

class AccessStore;
class FeatureStore;
class AccountDataFolder;
class SharedBoardStore;
class SignedInAccount;
class WorkspaceClock;
class AgentsStore;
class AssumptionsStore;
class AttachmentsStore;
class BoardStore;
class ConnectionsStore;
class DeletionStore;
class HeadsUpStore;
class IntroductionStore;
class PeopleStore;
class ProjectsStore;
class SelectionStore;
class SharedSyncStore;
class SharingStore;
class MomentumStore;
class TimeAwayStore;
class ImportsStore;
class WorldModelExportStore;
class TaskEditingStore;
class TeamsStore;
class WorkspaceStorePorts;
struct WorkspaceServices;

// The one observable store of the signed-in workspace. It lives on the main thread for
// the life of the process and is re-pointed, never replaced, when the account or the
// active project changes; screens hold the one instance.
//
// Observed fields have a reader and a writer. A write compares the new value with the
// stored one: an equal value is stored and nobody is told; a different value is stored,
// the field's write hook runs, and every subscriber hears of the field once. An in-place
// change always notifies. An operation that re-points the store (an account load, a
// project switch or creation, a teardown) collects its writes and notifies once, with the
// set of fields it changed, when it ends. Working fields notify nobody.
//
// Timers and tasks run on the injected main queue and scheduler; the store cancels every
// timer and task it holds when it is destroyed.
//
// This header is the kernel only: its state lives behind one pointer (WorkspaceStoreState,
// read only by the kernel's own sources), and every feature lives in a
// feature store under its own folder, reached by name.
class WorkspaceStore {
public:
    // The main thread's services the store runs on. They must outlive the store.
    struct Runtime {
        MainQueue& mainQueue;
        Scheduler& scheduler;
        BackgroundExecutor& backgroundExecutor;
    };

    // The observed fields, one case per field, and the set of them one notification
    // reports.
    using Field = WorkspaceStoreField;
    using FieldSet = WorkspaceStoreFieldSet;

    // Hears the fields that changed; a subscription keeps one registered while it lives.
    using Observer = WorkspaceStoreObserver;
    using Subscription = WorkspaceStoreSubscription;

    // The source of valid sessions of the signed-in account.
    using SessionProvider = AuthSessionProvider;

    // What the designated initializer sets, by name, and what the application's store
    // (`makeApplicationWorkspaceStore`) is given.
    using Configuration = WorkspaceStoreConfiguration;
    using ApplicationOptions = WorkspaceStoreApplicationOptions;

    // The designated initializer: never fails, starts the projection clock.
    WorkspaceStore(Runtime runtime, Configuration configuration);

    // The main thread's services the store runs on; views that keep timers of their own
    // run them on the same ones.
    const Runtime& runtime() const;

    WorkspaceStore(const WorkspaceStore&) = delete;
    WorkspaceStore& operator=(const WorkspaceStore&) = delete;
    // Stops the projection clock, cancels the undo, pending-deletion and shared deletion
    // tasks in that order, then every other task of the store.
    ~WorkspaceStore();

    // --- The feature stores

    // What the signed-in user holds on the shared board: claim owners and shared edits.
    SharedBoardStore& sharedBoard();
    const SharedBoardStore& sharedBoard() const;
    // Shared sync and refresh: the sync status, the polls and the resynchronisation.
    SharedSyncStore& sync();
    const SharedSyncStore& sync() const;
    // Sharing and invitations: creating and sharing projects, invitations, notifications.
    SharingStore& sharing();
    const SharingStore& sharing() const;
    // Deletion and undo: deleting and clearing tasks, the pending set, the undo offer.
    DeletionStore& deletion();
    const DeletionStore& deletion() const;
    // The "Start Here" introduction: seeding it, its journey, graduating it.
    IntroductionStore& introduction();
    const IntroductionStore& introduction() const;
    // The Agents board: its state, gate, memoised board and the owner's commands.
    AgentsStore& agents();
    const AgentsStore& agents() const;
    // Selection and presentation: the section, mode, selections, composer and unblock flow.
    SelectionStore& selection();
    const SelectionStore& selection() const;
    // Task editing: creating, editing, blocking, moving and completing tasks.
    TaskEditingStore& editing();
    const TaskEditingStore& editing() const;
    // Attachments: importing and replacing files, the project's files, uploads and downloads.
    AttachmentsStore& attachments();
    const AttachmentsStore& attachments() const;
    // The people of the active project: adding, recognising and updating them.
    PeopleStore& people();
    const PeopleStore& people() const;
    // The signed-in user's teams.
    TeamsStore& teams();
    const TeamsStore& teams() const;
    // The Vizaduze analytics and the server's momentum answer for the open project.
    MomentumStore& momentum();
    const MomentumStore& momentum() const;
    // Planned time away: the own declarations, the open shared project's roster, away notes.
    TimeAwayStore& timeAway();
    const TimeAwayStore& timeAway() const;
    // The CSV import session: its state, operations and the effects that commit a plan.
    ImportsStore& imports();
    const ImportsStore& imports() const;
    // The access rules over the store as it is now: viewer, roster, owners, refusals.
    const AccessStore& access() const;
    // The heads-up inbox, assumption and meeting queries.
    const HeadsUpStore& headsUp() const;
    // The task surface, the lanes, the focus lists and the cards.
    const BoardStore& board() const;
    // Raising, challenging and deciding assumptions.
    AssumptionsStore& assumptions();
    const AssumptionsStore& assumptions() const;
    // The account's projects: the catalog, switching and creating, local and shared
    // lifecycle, the bindings of server projects; the published list as `projects().list()`.
    ProjectsStore& projects();
    const ProjectsStore& projects() const;
    // Agent connections, agent reporting and consent.
    ConnectionsStore& connections();
    const ConnectionsStore& connections() const;
    // The export of the open local project's events to the world-model ingest.
    WorldModelExportStore& worldModelExport();
    const WorldModelExportStore& worldModelExport() const;

    // The feature stores in their checked order, bottom up (FeatureStoreAssembly.cpp),
    // then those the configuration added. The kernel runs each one's part of an account
    // reset, a project switch, a new board and a changed snapshot from this list.
    const std::vector<FeatureStore*>& featureStores() const;

    // --- Observation

    [[nodiscard]] Subscription subscribe(Observer observer);

    // --- Transactions: every change of one operation told once

    // While one lives, notifications are collected; the outermost delivers them as one
    // notification, with every field that changed, when it ends. Nothing is told when
    // nothing changed. Never keep one across a suspension: it would hold back what other
    // work publishes meanwhile.
    class Transaction {
    public:
        explicit Transaction(WorkspaceStore& store);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

    private:
        WorkspaceStore& store_;
    };
    // Runs `change` inside one transaction and answers what it answers.
    template <typename Change>
    decltype(auto) transact(Change&& change) {
        Transaction transaction(*this);
        return static_cast<Change&&>(change)();
    }

    // --- Observed fields: readers (the claim owners and shared edits are
    // `sharedBoard()`'s)

    const WorkspaceSnapshot& snapshot() const;
    const ProjectID& activeProjectID() const;
    const std::optional<std::string>& lastError() const;
    const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const;
    const std::vector<SharedWorkspace>& sharedWorkspaces() const;
    bool isSharedWorkspaceWorking() const;
    Instant projectionNow() const;
    const TimeZone& projectionTimeZone() const;
    const std::string& projectionLocale() const;
    const std::optional<std::string>& loadedAccountEmail() const;

    // --- Observed fields: writers (notify only on a change)

    void setSnapshot(WorkspaceSnapshot value);
    void setProjects(std::vector<WorkspaceProject> value);
    // A change of project resets the agent presentation.
    void setActiveProjectID(ProjectID value);
    void setLastError(std::optional<std::string> value);
    void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value);
    // Every feature store hears of each listing written, changed or not.
    void setSharedWorkspaces(std::vector<SharedWorkspace> value);
    void setSharedWorkspaceWorking(bool value);
    void setProjectionNow(Instant value);
    // The app calls these when the system's time zone or locale changes.
    void setTimeZone(TimeZone value);
    void setLocale(std::string localeIdentifier);
    void setLoadedAccountEmail(std::optional<std::string> value);

    // Counts every change of the store's state that a reader may depend on (each observed
    // field's notification and each write of the unobserved session, responsibility and
    // listing state); an unchanged count means nothing changed. The snapshot's own count
    // moves only with the snapshot.
    std::uint64_t stateRevision() const;
    std::uint64_t snapshotRevision() const;
    // Counts the times the snapshot was replaced whole; between two equal counts it changed
    // only by the events reduced into it, each appended to its history.
    std::uint64_t snapshotReplacements() const;

    // --- The signed-in user and the active binding (the rest of the access rules are
    // `access()`'s)

    std::optional<UUID> activeAuthUserID() const;
    std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const;
    // The first binding of the project; none for a local project.
    std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const;
    bool isActiveProjectShared() const;
    // True, with the read-only sentence in `lastError`, for a context-only task.
    bool refuseContextWorkItemMutation(const WorkItemID& itemID);
    // True, with the owner-only sentence in `lastError`, for a task the viewer is known
    // not to own.
    bool refuseNonOwnerMutation(const WorkItemID& itemID);

    // --- The last error

    std::optional<std::string> takeLastError();

    // --- Command routing

    // Applies one command to the active project: refuses writes the viewer may not make,
    // then queues a shared project's command as a shared write, applies a shared
    // project's attachment command locally, and applies a local project's command
    // through the dispatcher. The outcome shows in `snapshot` and `lastError`; false when
    // the command was refused, so a caller with a next step judges nothing of its own.
    bool dispatch(const WorkspaceCommand& command);
    // Queues a command as a write of the active shared project without waiting for it.
    void enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind);
    // Queues a command as a write of the active shared project; false when it did not
    // land or no sync client is attached.
    Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind);

    // The scheduler the store runs on, for views whose sequences must keep the same time.
    Scheduler& scheduler() const;
    // The store's own tasks that nobody awaits; cancelled at teardown.
    TaskScope& tasks();

    // --- Account load

    // Binds the store to the signed-in account: its own data folder, catalog, active
    // project and shared bindings, then refreshes everything shared in the background. A
    // second load for the same account only re-points the server client and refreshes.
    void loadWorkspace(const AuthSession& session, const std::string& apiBaseURLString, SessionProvider provider);
    // The same load with the account's files read and its history replayed on the
    // background executor: the main thread stays free while a large project is read, and
    // the store changes once, when everything is in. Cancelling the task drops what was
    // read; the store then stays bound to no account until the next load.
    Task<void> loadWorkspaceInBackground(AuthSession session, std::string apiBaseURLString, SessionProvider provider);

private:
    // The kernel's own: the port the feature stores reach it by, and the adapter behind
    // the shared collaborators' ports.
    friend class WorkspaceStoreKernelPort;
    friend class WorkspaceStorePorts;
    friend WorkspaceServices servicesOf(WorkspaceStore& store);

    // Every field of the kernel (WorkspaceStoreState.hpp), read only by the kernel's own
    // files; the feature stores keep their own state and reach the kernel by its port.
    struct State;
    State& state() { return *state_; }
    const State& state() const { return *state_; }

    void notify(Field field);
    void publish(const FieldSet& fields);
    // A transaction's two ends, for the store's own and the port's.
    void beginTransaction();
    void endTransaction();
    // The write rule: an equal value is stored silently, a different one notifies.
    template <typename T>
    void write(Field field, T& storage, T value);

    // Builds every feature store in the checked order and lists them
    // (FeatureStoreAssembly.cpp).
    void assembleFeatureStores(Configuration& configuration);
    // Runs one moment of every listed feature store, from the top of the order down: a
    // store's chore may settle what the stores below it read (the pending deletion set
    // before the selection that reads the board through it).
    void runFeatureStores(void (FeatureStore::*moment)());
    void startProjectionClock();
    void tickProjectionClock();

    // The one check of a command against the viewer's rights and the board's rules: the
    // sentence of the first rule that refuses it, none when it may go.
    std::optional<std::string> commandRefusal(const WorkspaceCommand& command) const;
    std::optional<std::string> contextOnlyRefusal(const WorkItemID& itemID) const;
    // `dispatch` without its transaction: false when the command was refused (its sentence
    // in `lastError`), true when it went on its way.
    bool route(const WorkspaceCommand& command);
    void dispatchLocalOnlyAttachmentCommand(const WorkspaceCommand& command);
    // Applies a local command through the dispatcher, which changes the snapshot in place
    // once the log holds the change; answers whether it changed (observers are not yet
    // told), false when nothing changed or it was refused (with `lastError` set).
    bool applyLocally(const WorkspaceCommand& command);
    void finishLocalChange(const WorkspaceCommand& command, std::vector<AttachmentBlobID> orphanedBlobIDs);

    // Owned; deleted by the destructor, after the store's tasks and timers are cancelled.
    State* state_;
};

// The store's own ports for the shared collaborators (the sync client attaches to them);
// they live as long as the store.
const SharedRefreshPorts& sharedRefreshPorts(WorkspaceStore& store);
const SharedSyncPorts& sharedSyncPorts(WorkspaceStore& store);
const SyncSessionPorts& syncSessionPorts(WorkspaceStore& store);

}  // namespace dovede
