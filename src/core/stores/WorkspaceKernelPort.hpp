#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/board/WorkLane.hpp"
#include "core/models/workspace/WorkItemID.hpp"
#include "core/stores/WorkspaceStoreField.hpp"
#include "core/stores/WorkspaceStoreObserver.hpp"
#include "core/support/identity/ProjectID.hpp"

namespace dovede {

template <typename T>
class Task;

class BackgroundExecutor;
class MainQueue;
class Scheduler;
class TaskScope;
class WorkspaceStore;
class WorkspaceStoreSubscription;
enum class SharedWriteKind : std::uint8_t;
struct Instant;
struct SharedRefreshPorts;
struct SharedSyncPorts;
struct SharedWorkspace;
struct SharedWorkspaceProjectBinding;
struct SyncSessionPorts;
struct TimeZone;
struct UUID;
struct WorkspaceCommand;
struct WorkspaceProject;
struct WorkspaceSnapshot;

// The kernel as a feature store and a service of the kernel see it: its observed fields
// (the snapshot, the last error, the active project, the shared listing and bindings, the
// projection's clock), its transactions and subscriptions, the command road (dispatch and
// the shared writes), the main thread's services it runs on, and what only a feature store
// may do: tell a change of its own observed fields, change the snapshot in place, route a
// card's move, and run the kernel's moments. A feature store reaches a sibling by the
// reference it was handed at assembly (FeatureStoreAssembly.cpp), never through here. The
// kernel makes one and hands it to every service and feature store it assembles; nobody
// else can make one.
class WorkspaceKernelPort {
public:
    WorkspaceKernelPort(const WorkspaceKernelPort&) = delete;
    WorkspaceKernelPort& operator=(const WorkspaceKernelPort&) = delete;

    // --- Transactions and observation, as the store's own (WorkspaceStore.hpp)

    class Transaction {
    public:
        explicit Transaction(WorkspaceKernelPort& port);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();

    private:
        WorkspaceKernelPort& port_;
    };
    template <typename Change>
    decltype(auto) transact(Change&& change) {
        Transaction transaction(*this);
        return static_cast<Change&&>(change)();
    }
    [[nodiscard]] WorkspaceStoreSubscription subscribe(WorkspaceStoreObserver observer);

    // --- The kernel's observed fields

    const WorkspaceSnapshot& snapshot() const;
    void setSnapshot(WorkspaceSnapshot value);
    const ProjectID& activeProjectID() const;
    void setActiveProjectID(ProjectID value);
    void setProjects(std::vector<WorkspaceProject> value);
    const std::optional<std::string>& lastError() const;
    void setLastError(std::optional<std::string> value);
    std::optional<std::string> takeLastError();
    const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const;
    void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value);
    const std::vector<SharedWorkspace>& sharedWorkspaces() const;
    void setSharedWorkspaces(std::vector<SharedWorkspace> value);
    bool isSharedWorkspaceWorking() const;
    void setSharedWorkspaceWorking(bool value);
    Instant projectionNow() const;
    const TimeZone& projectionTimeZone() const;
    const std::string& projectionLocale() const;
    const std::optional<std::string>& loadedAccountEmail() const;
    void setLoadedAccountEmail(std::optional<std::string> value);
    std::uint64_t stateRevision() const;
    std::uint64_t snapshotRevision() const;
    std::uint64_t snapshotReplacements() const;

    // --- The signed-in user and the active binding

    std::optional<UUID> activeAuthUserID() const;
    std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const;
    std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const;
    bool isActiveProjectShared() const;
    bool refuseContextWorkItemMutation(const WorkItemID& itemID);
    bool refuseNonOwnerMutation(const WorkItemID& itemID);

    // --- The command road

    bool dispatch(const WorkspaceCommand& command);
    void enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind);
    Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind);

    // --- The main thread's services the store runs on, and its own tasks

    MainQueue& mainQueue() const;
    Scheduler& scheduler() const;
    BackgroundExecutor& backgroundExecutor() const;
    TaskScope& tasks();

    // --- The kernel's ports for the shared collaborators
    const SharedSyncPorts& sharedSyncPorts();

    // --- Telling changes

    // One observed field changed; observers hear of it now, or with the transaction.
    void notify(WorkspaceStoreField field);
    // The write rule: an equal value is stored silently, a different one notifies.
    template <typename T>
    void write(WorkspaceStoreField field, T& storage, T value) {
        if (storage == value) {
            storage = std::move(value);
            return;
        }
        storage = std::move(value);
        notify(field);
    }
    // State nobody observes but readers depend on changed (the store's revision moves).
    void countStateChange();

    // --- Reading

    // The store's clock, and what reads it.
    Instant now() const;
    std::function<Instant()> clock() const;
    // The account's projects as published, most recent first.
    const std::vector<WorkspaceProject>& projects() const;
    // A handle that answers the store while it lives and nothing from the moment its
    // destruction begins; it owns nothing, so work that keeps it never keeps the store alive.
    std::weak_ptr<WorkspaceStore> lifetimeHandle();

    // --- The account's scope

    std::uint64_t accountScopeGeneration() const;
    // Shared work started under an older generation drops its result from now on.
    void raiseAccountScope();
    // Raises the generation and forgets the Agents board's presentation of the old scope,
    // for a store below the Agents board that resets the scope.
    void resetAccountScope();

    // --- Changing the board

    // The snapshot itself, for an apply that reduces events into it after checking them,
    // so that a long board is not copied per event. The caller notifies `snapshot`.
    WorkspaceSnapshot& snapshotInPlace();
    // Sends a task's move to the lane on the dispatch road, which judges every refusal
    // once; false when nothing moved.
    bool routeLaneChange(const WorkItemID& itemID, WorkLane lane);

    // --- The kernel's moments, run over every feature store

    void runAfterSnapshotChange();
    void runBoardInstalled();
    void runAccountReset();

private:
    friend class WorkspaceStore;
    explicit WorkspaceKernelPort(WorkspaceStore& store) : store_(store) {}

    WorkspaceStore& store_;
};

}  // namespace dovede
