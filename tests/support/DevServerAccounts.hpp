#pragma once

// Accounts signed up on the development server running in this process, each loaded into
// a store of its own over its own data folder, reaching the server over curl and keeping
// its shared state with the same sync client the application uses. Header-only: only
// tests that link the server library include it.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/stores/WorkspaceServices.hpp"
#include "core/services/http/CurlHTTPTransport.hpp"
#include "core/services/workspaceapi/SharedWorkspaceAPIClient.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/sync/SharedWorkspaceSyncClient.hpp"
#include "core/sync/ports/SharedSyncPorts.hpp"
#include "support/InProcessDevServer.hpp"
#include "support/SharingStoreHarness.hpp"

namespace dovede::testing {

struct DevServerAccounts : SharingStoreHarness {
    InProcessDevServer server{[](devserver::DevServerOptions& options) {
        options.testFaults = true;
        options.sleeper = [](std::chrono::milliseconds) {};
    }};

    struct Account {
        std::unique_ptr<WorkspaceStore> store;
        std::shared_ptr<SharedWorkspaceSyncClient> sync;
        std::string accessToken;
        UUID userID;
    };

    // Signs the address up and loads the account, without a profile name of its own.
    Account signUp(const std::string& email) {
        const auto signedUp = server.caller.signup(email);
        if (signedUp.status != 200) throw std::runtime_error("signup failed: " + signedUp.text);
        AuthSession account = session(email);
        account.user.profileDisplayName.reset();
        account.tokens.accessToken = signedUp.body["access_token"];
        account.user.id = *UUID::parse(signedUp.body["user"]["id"].get<std::string>());
        // The sync client refers to the store without keeping it: attached once it exists.
        auto sharedSync = std::make_shared<SharedWorkspaceSyncClient>(queue, SharedWorkspaceSyncClient::Hooks{},
                                                                      [](const LogRecord&) {});
        auto made = makeStore([&sharedSync](WorkspaceStore::Configuration& configuration) {
            configuration.sharedSync = sharedSync;
        });
        sharedSync->attach(sharedSyncPorts(*made));
        made->loadWorkspace(account, server.server->baseURL(),
                            [account]() -> Task<std::expected<AuthSession, AuthError>> { co_return account; });
        queue.runUntilIdle();
        servicesOf(*made).account.setSharedAPIClient(std::make_shared<SharedWorkspaceAPIClient>(
            server.server->baseURL(), std::make_shared<CurlHTTPTransport>(), executor, queue));
        return Account{std::move(made), sharedSync, account.tokens.accessToken, account.user.id};
    }

    // The account's shared projects, invitations and teams read again from the server, as
    // entering Settings reads them.
    void refreshShared(Account& account) { (void)run(account.sync->refreshSharedWorkspaceStateWithOutcome()); }
};

}  // namespace dovede::testing
