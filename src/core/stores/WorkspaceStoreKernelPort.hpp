/*
 * Implements the abstract kernel port for a single store, so that code holding the port needs only
 * the interface. The object has no data beyond the reference to that store; counters, snapshot and
 * lifetime handle all live on the store's side. Calls therefore take effect at once for whoever
 * else uses the same store, and the port is valid only as long as the store is.
 */
#pragma once

#include "core/stores/WorkspaceKernelPort.hpp"

namespace dovede {

// The kernel's answer to its port: every call goes to the workspace store it was made for.
// The kernel's own (made once by the store, owned by its state); a feature store holds the
// port, never this.
class WorkspaceStoreKernelPort final : public WorkspaceKernelPort {
public:
    // Only binds the reference and calls nothing on the store, so the store need not be fully set
    // up at this point.
    explicit WorkspaceStoreKernelPort(WorkspaceStore& store) : store_(store) {}

    WorkspaceStoreSubscription subscribe(WorkspaceStoreObserver observer) override;
    const WorkspaceSnapshot& snapshot() const override;
    void setSnapshot(WorkspaceSnapshot value) override;
    const ProjectID& activeProjectID() const override;
    void setActiveProjectID(ProjectID value) override;
    void setProjects(std::vector<WorkspaceProject> value) override;
    const std::optional<std::string>& lastError() const override;
    void setLastError(std::optional<std::string> value) override;
    std::optional<std::string> takeLastError() override;
    const std::vector<SharedWorkspaceProjectBinding>& sharedProjectBindings() const override;
    void setSharedProjectBindings(std::vector<SharedWorkspaceProjectBinding> value) override;
    const std::vector<SharedWorkspace>& sharedWorkspaces() const override;
    void setSharedWorkspaces(std::vector<SharedWorkspace> value) override;
    bool isSharedWorkspaceWorking() const override;
    void setSharedWorkspaceWorking(bool value) override;
    Instant projectionNow() const override;
    const TimeZone& projectionTimeZone() const override;
    const std::string& projectionLocale() const override;
    const std::optional<std::string>& loadedAccountEmail() const override;
    void setLoadedAccountEmail(std::optional<std::string> value) override;
    std::uint64_t stateRevision() const override;
    std::uint64_t snapshotRevision() const override;
    std::uint64_t snapshotReplacements() const override;
    std::optional<UUID> activeAuthUserID() const override;
    std::optional<SharedWorkspaceProjectBinding> activeSharedProjectBinding() const override;
    std::optional<SharedWorkspaceProjectBinding> sharedProjectBinding(const ProjectID& projectID) const override;
    bool isActiveProjectShared() const override;
    bool refuseContextWorkItemMutation(const WorkItemID& itemID) override;
    bool refuseNonOwnerMutation(const WorkItemID& itemID) override;
    bool dispatch(const WorkspaceCommand& command) override;
    // Gives the caller no result. Where the outcome matters, submitSharedCommand returns a task
    // whose bool can be awaited.
    void enqueueSharedCommand(WorkspaceCommand command, SharedWriteKind kind) override;
    Task<bool> submitSharedCommand(WorkspaceCommand command, SharedWriteKind kind) override;
    MainQueue& mainQueue() const override;
    Scheduler& scheduler() const override;
    BackgroundExecutor& backgroundExecutor() const override;
    TaskScope& tasks() override;
    const SharedSyncPorts& sharedSyncPorts() override;
    void notify(WorkspaceStoreField field) override;
    void countStateChange() override;
    Instant now() const override;
    std::function<Instant()> clock() const override;
    const std::vector<WorkspaceProject>& projects() const override;
    // Not const, since the first call creates the shared pointer behind the handle.
    std::weak_ptr<WorkspaceStore> lifetimeHandle() override;
    std::uint64_t accountScopeGeneration() const override;
    void raiseAccountScope() override;
    void resetAccountScope() override;
    WorkspaceSnapshot& snapshotInPlace() override;
    bool routeLaneChange(const WorkItemID& itemID, WorkLane lane) override;
    void runAfterSnapshotChange() override;
    void runBoardInstalled() override;
    void runAccountReset() override;

private:
    // Private, so code that holds this class by its own type cannot open a transaction and forget
    // to end it. The overrides are still reached through the base, where access is decided by the
    // base's own declaration.
    void beginTransaction() override;
    void endTransaction() override;

    // Never null and never rebound; it also rules out assigning one port to another. Const methods
    // can still change the store through it.
    WorkspaceStore& store_;
};

}  // namespace dovede
