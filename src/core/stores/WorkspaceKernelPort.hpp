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
// kernel answers it (WorkspaceStoreKernelPort, the kernel's own) and hands it to every
// service and feature store it assembles. An interface with no source of its own, so a
// feature store that holds it depends on nothing of the kernel's making.
class WorkspaceKernelPort {
public:
    WorkspaceKernelPort(const WorkspaceKernelPort&) = delete;
    WorkspaceKernelPort& operator=(const WorkspaceKernelPort&) = delete;

    // --- Transactions and observation, as the store's own (WorkspaceStore.hpp)

    class Transaction {
    public:
        explicit Transaction(WorkspaceKernelPort& port) : port_(port) { port_.beginTransaction(); }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction() { port_.endTransaction(); }

    private:
        WorkspaceKernelPort& port_;
    };
    template <typename Change>
    decltype(auto) transact(Change&& change) {
        Transaction transaction(*this);
        return static_cast<Change&&>(change)();
    }
    [[nodiscard]] virtual WorkspaceStoreSubscription subscribe(WorkspaceStoreObserver observer) = 0;

    // --- The kernel's observed fields

    virtual const WorkspaceSnapshot& snapshot() const = 0;
    virtual void setSnapshot(WorkspaceSnapshot value) = 0;
    virtual const ProjectID& activeProjectID() const = 0;
    virtual void setActiveProjectID(ProjectID value) = 0;
    virtual void setProjects(std::vector<WorkspaceProject> value) = 0;
    virtual const std::optional<std::string>& lastError() const = 0;
    virtual void setLastError(std::optional<std::string> value) = 0;
    virtual std::optional<std::string> takeLastError() = 0;
    virtual const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const = 0;
    virtual void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value) = 0;
    virtual const std::vector<SharedWorkspace>& sharedWorkspaces() const = 0;
    virtual void setSharedWorkspaces(std::vector<SharedWorkspace> value) = 0;
    virtual bool isSharedWorkspaceWorking() const = 0;
    virtual void setSharedWorkspaceWorking(bool value) = 0;
    virtual Instant projectionNow() const = 0;
    virtual const TimeZone& projectionTimeZone() const = 0;
    virtual const std::string& projectionLocale() const = 0;
    virtual const std::optional<std::string>& loadedAccountEmail() const = 0;
    virtual void setLoadedAccountEmail(std::optional<std::string> value) = 0;
    virtual std::uint64_t stateRevision() const = 0;
    virtual std::uint64_t snapshotRevision() const = 0;
    virtual std::uint64_t snapshotReplacements() const = 0;

    // --- The signed-in user and the active binding

    virtual std::optional<UUID> activeAuthUserID() const = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const = 0;
    virtual std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const = 0;
    virtual bool isActiveProjectShared() const = 0;
    virtual bool refuseContextWorkItemMutation(const WorkItemID& itemID) = 0;
    virtual bool refuseNonOwnerMutation(const WorkItemID& itemID) = 0;

    // --- The command road

    virtual bool dispatch(const WorkspaceCommand& command) = 0;
    virtual void enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind) = 0;
    virtual Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) = 0;

    // --- The main thread's services the store runs on, and its own tasks

    virtual MainQueue& mainQueue() const = 0;
    virtual Scheduler& scheduler() const = 0;
    virtual BackgroundExecutor& backgroundExecutor() const = 0;
    virtual TaskScope& tasks() = 0;

    // --- The kernel's ports for the shared collaborators
    virtual const SharedSyncPorts& sharedSyncPorts() = 0;

    // --- Telling changes

    // One observed field changed; observers hear of it now, or with the transaction.
    virtual void notify(WorkspaceStoreField field) = 0;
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
    virtual void countStateChange() = 0;

    // --- Reading

    // The store's clock, and what reads it.
    virtual Instant now() const = 0;
    virtual std::function<Instant()> clock() const = 0;
    // The account's projects as published, most recent first.
    virtual const std::vector<WorkspaceProject>& projects() const = 0;
    // A handle that answers the store while it lives and nothing from the moment its
    // destruction begins; it owns nothing, so work that keeps it never keeps the store alive.
    virtual std::weak_ptr<WorkspaceStore> lifetimeHandle() = 0;

    // --- The account's scope

    virtual std::uint64_t accountScopeGeneration() const = 0;
    // Shared work started under an older generation drops its result from now on.
    virtual void raiseAccountScope() = 0;
    // Raises the generation and forgets the Agents board's presentation of the old scope,
    // for a store below the Agents board that resets the scope.
    virtual void resetAccountScope() = 0;

    // --- Changing the board

    // The snapshot itself, for an apply that reduces events into it after checking them,
    // so that a long board is not copied per event. The caller notifies `snapshot`.
    virtual WorkspaceSnapshot& snapshotInPlace() = 0;
    // Sends a task's move to the lane on the dispatch road, which judges every refusal
    // once; false when nothing moved.
    virtual bool routeLaneChange(const WorkItemID& itemID, WorkLane lane) = 0;

    // --- The kernel's moments, run over every feature store

    virtual void runAfterSnapshotChange() = 0;
    virtual void runBoardInstalled() = 0;
    virtual void runAccountReset() = 0;

    virtual ~WorkspaceKernelPort() = default;

protected:
    WorkspaceKernelPort() = default;

private:
    // A transaction's two ends (Transaction).
    virtual void beginTransaction() = 0;
    virtual void endTransaction() = 0;
};

}  // namespace dovede
