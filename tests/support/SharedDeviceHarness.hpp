#pragma once

// Stores of real accounts, each over its own data folder with the real sync client and
// the application's workspace client over curl, against the development server running in
// this process. Header-only: only tests that link the server library include it.

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/stores/sync/SharedSyncStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/TaskRunning.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/AuthSessionProvider.hpp"

namespace dovede::testing {

// What a board shows of its tasks: title, status and who holds each. Event identifiers and
// local bookkeeping may differ between devices; these may not.
struct BoardTask {
    std::string title;
    WorkStatus status;
    std::optional<UUID> holder;
    friend bool operator==(const BoardTask&, const BoardTask&) = default;
};
// By task identifier.
using Board = std::map<std::string, BoardTask>;

inline std::ostream& operator<<(std::ostream& out, const BoardTask& task) {
    return out << "{" << task.title << ", status " << rawValue(task.status) << ", held by "
               << (task.holder ? task.holder->lowercaseString() : "nobody") << "}";
}

inline Board boardOf(const WorkspaceStore& store) {
    Board board;
    for (const auto& [id, item] : store.snapshot().workItems) {
        const auto holder = store.sharedBoard().sharedTaskOwners().find(id);
        board.emplace(id.rawValue, BoardTask{item.title, item.status,
                                             holder == store.sharedBoard().sharedTaskOwners().end() ? std::nullopt
                                                                                      : std::optional(holder->second)});
    }
    return board;
}

// One device: a store over its own data folder with the real sync client attached.
struct Device {
    std::shared_ptr<SharedWorkspaceSyncClient> sync;
    std::unique_ptr<WorkspaceStore> store;
    WorkspaceStore* operator->() const { return store.get(); }
    WorkspaceStore& operator*() const { return *store; }
};

struct SharedDeviceHarness : AccountStoreHarness {
    InProcessDevServer server;
    std::shared_ptr<CurlHTTPTransport> transport = std::make_shared<CurlHTTPTransport>();
    // Where the workspace clients of devices opened from now on run their transfers.
    BackgroundExecutor* transfers = &executor;

    explicit SharedDeviceHarness(std::function<void(devserver::DevServerOptions&)> configure = {})
        : server(std::move(configure)) {}

    // Signs the account up on the server (or the one `caller` reaches); the session to load
    // it with.
    AuthSession signUp(const std::string& email) { return signUp(email, server.caller); }
    AuthSession signUp(const std::string& email, DevServerCaller& caller) {
        const auto signedUp = caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        AuthSession account = session(email);
        account.tokens.accessToken = signedUp.body["access_token"];
        account.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        return account;
    }

    // A device of the account whose data folders live under `root`; `provider`, when given,
    // renews its session (else the account's session is always at hand).
    Device open(const AuthSession& account, const std::filesystem::path& root,
                WorkspaceStore::SessionProvider provider = {}) {
        return openAt(account, root, server.server->baseURL(), transport, std::move(provider));
    }

    // The same against the server at `baseURL` (one started as a program, say), its
    // workspace client sending through `via`.
    Device openAt(const AuthSession& account, const std::filesystem::path& root, const std::string& baseURL,
                  std::shared_ptr<HTTPTransport> via, WorkspaceStore::SessionProvider provider = {}) {
        Device device;
        device.sync = std::make_shared<SharedWorkspaceSyncClient>(queue, SharedWorkspaceSyncClient::Hooks{}, LogSink{});
        device.store = makeStore([&](WorkspaceStore::Configuration& configuration) {
            configuration.sharedSync = device.sync;
            configuration.runtimePathsResolver =
                [root](const std::string& key) -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
                return WorkspaceRuntimePaths(root / key);
            };
            configuration.sharedAPIClientFactory = [this, via, worker = transfers](const std::string& url) {
                return std::shared_ptr<SharedWorkspaceAPIClienting>(
                    std::make_shared<SharedWorkspaceAPIClient>(url, via, *worker, queue));
            };
        });
        device.sync->attach(sharedSyncPorts(*device.store));
        device.store->sync().setSyncLogSink(LogSink{});
        if (!provider) {
            provider = [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; };
        }
        device.store->loadWorkspace(account, baseURL, std::move(provider));
        settle();
        return device;
    }

    // Lets every started write, refresh and timer run out.
    void settle() {
        queue.runUntilIdle();
        for (int round = 0; round < 50 && scheduler.pendingCount() > 0; ++round) scheduler.advance(1, queue);
        queue.runUntilIdle();
    }

    template <typename T>
    T run(Task<T> task) {
        auto result = runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the operation did not finish");
        settle();
        return std::move(*result);
    }

    // What the store does on a foreground tick for the open project: its events after the cursor.
    void catchUp(Device& device) { run(device->sync().pollActiveSharedProjectDelta()); }
};

}  // namespace dovede::testing
