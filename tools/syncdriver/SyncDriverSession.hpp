#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/models/sync/SyncSessionAuthorization.hpp"
#include "core/support/concurrency/InlineBackgroundExecutor.hpp"
#include "core/support/concurrency/ManualMainQueue.hpp"
#include "core/support/concurrency/VirtualScheduler.hpp"
#include "syncdriver/SyncDriverCommands.hpp"

namespace dovede {

class SharedWorkspaceSyncing;
class SyncSession;
class WorkspaceStore;

// The sync driver's commands over a real store and sync session, talking to the workspace
// server through the application's own client and curl transport. Each command runs to
// its end before it answers: the transfers run on this thread, and the main queue is
// drained after each command. Its timers never fire on their own, so work that waits on
// one (a retry, a delayed write) does not finish and is answered as such.
class SyncDriverSession final : public SyncDriverCommands {
public:
    // The shared sync client the store writes and reloads through; without one, "reload"
    // and "submit" answer that the driver cannot reach a board.
    explicit SyncDriverSession(std::shared_ptr<SharedWorkspaceSyncing> sharedSync = nullptr);
    ~SyncDriverSession() override;

    SyncDriverReply attach(const std::string& dataFolder, const std::string& server) override;
    SyncDriverReply authorise(const std::string& accessToken, const std::string& userID) override;
    SyncDriverReply reconcile() override;
    SyncDriverReply list() override;
    SyncDriverReply bind(const std::string& workspaceID, const std::string& serverProjectID,
                         const std::string& localProjectID) override;
    SyncDriverReply focus(const std::string& projectID) override;
    SyncDriverReply reload() override;
    SyncDriverReply read() override;
    SyncDriverReply submit(const std::string& workspaceCommand) override;

private:
    // The sentence for a command sent before "attach", or none.
    std::optional<std::string> notAttached() const;

    ManualMainQueue queue_;
    VirtualScheduler scheduler_;
    InlineBackgroundExecutor executor_;
    std::unique_ptr<WorkspaceStore> store_;
    std::unique_ptr<SyncSession> session_;
    std::optional<SyncSessionAuthorization> authorization_;
    bool attached_ = false;
};

}  // namespace dovede
