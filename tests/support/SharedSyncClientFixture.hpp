#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "support/FakeSharedEventServer.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede::testing {

// A store whose active project "project.test" is bound to a server project, served by a
// `FakeSharedEventServer` and synced by the real `SharedWorkspaceSyncClient`. The viewer is
// signed in; the server names the viewer as the actor of what it records.
struct SharedSyncClientFixture {
    StoreHarness harness;
    std::shared_ptr<FakeSharedEventServer> server = std::make_shared<FakeSharedEventServer>();
    std::vector<LogRecord> logs;
    std::shared_ptr<SharedWorkspaceSyncClient> client;
    std::unique_ptr<WorkspaceStore> store;

    // `configure` may set more of the store's configuration before it is made.
    explicit SharedSyncClientFixture(ProjectBoardMode mode, std::int64_t eventContractVersion = 0,
                                     const std::function<void(WorkspaceStore::Configuration&)>& configure = {}) {
        server->workspaceID = sharedWorkspaceID;
        server->projectID = sharedWorkspaceID;
        server->actor = viewerUser;
        server->scheduler = &harness.scheduler;
        server->mainQueue = &harness.queue;
        client = std::make_shared<SharedWorkspaceSyncClient>(
            harness.queue, SharedWorkspaceSyncClient::Hooks{}, [this](const LogRecord& record) { logs.push_back(record); });
        auto configuration = harness.configuration();
        auto binding = sharedBinding(mode);
        if (eventContractVersion > 0) binding.eventContractVersion = eventContractVersion;
        configuration.sharedProjectBindings = {binding};
        configuration.sharedWorkspaces = {sharedTeamWorkspace()};
        configuration.loadedSession = sessionOf(viewerUser, "vee@example.com");
        configuration.sharedSync = client;
        if (configure) configure(configuration);
        store = harness.make(std::move(configuration));
        servicesOf(*store).account.setSharedAPIClient(server);
        client->attach(sharedSyncPorts(*store));
    }

    std::int64_t cursor() const { return store->activeSharedProjectBinding()->lastServerSequence; }
    SharedWorkspaceProjectBinding binding() const { return *store->activeSharedProjectBinding(); }

    // Runs the queue and the virtual clock until nothing is left to do.
    void settle() {
        for (int round = 0; round < 50; ++round) {
            harness.queue.runUntilIdle();
            harness.scheduler.advance(1, harness.queue);
        }
    }

    // Starts the task and settles; the result, or none while it is still waiting.
    template <typename T>
    std::optional<T> run(Task<T> task) {
        std::optional<T> result;
        task.start([&result](T value) { result.emplace(std::move(value)); });
        settle();
        return result;
    }

    WorkspaceCommandID nextID() { return WorkspaceCommandID("command." + std::to_string(++commands)); }
    WorkspaceCommand create(std::string title, WorkStatus status = WorkStatus::backlog) {
        return WorkspaceCommand(WorkspaceCommand::CreateWorkItem{nextID(), std::move(title), "", status, ""});
    }
    WorkspaceCommand move(std::string itemID, WorkStatus status) {
        return WorkspaceCommand(WorkspaceCommand::MoveItem{nextID(), WorkItemID(std::move(itemID)), status});
    }
    // The identifier of the task a create command made on the server.
    static WorkItemID createdBy(const WorkspaceCommand& command) { return WorkItemID("work." + command.id().rawValue); }

    int commands = 0;
};

}  // namespace dovede::testing
