#pragma once

#include <functional>
#include <memory>

#include "core/stores/account/AuthSessionStore.hpp"
#include "core/support/platform/InMemoryUserDefaults.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/FakeAuthServices.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"

namespace dovede::testing {

// What the sign-in screens and the window stand on: a workspace store over scratch account
// folders and an account session store over a fake account server and an in-memory key
// store, both on the virtual clock, the saved server address pointing at this computer.
struct AuthStoresHarness : AccountStoreHarness {
    std::shared_ptr<FakeBackendSessionClient> server = std::make_shared<FakeBackendSessionClient>(executor, queue);
    std::shared_ptr<InMemoryRefreshTokenStore> tokens = std::make_shared<InMemoryRefreshTokenStore>();
    // The key store the session store is given, when not `tokens`.
    std::shared_ptr<AuthRefreshTokenStoring> keyStore;
    InMemoryUserDefaults defaults;
    std::unique_ptr<WorkspaceStore> store;
    std::unique_ptr<AuthSessionStore> authStore;

    // `workspaceWorker` replaces the workspace store's inline background executor.
    void makeStores(std::function<void(WorkspaceStore::Configuration&)> configure = {},
                    BackgroundExecutor* workspaceWorker = nullptr) {
        store = makeStore(std::move(configure), workspaceWorker);
        authStore = std::make_unique<AuthSessionStore>(server, keyStore ? keyStore : tokens, std::make_shared<RecordingAuthProvider>(),
                                                       scheduler, queue);
        defaults.setString(AuthSessionStore::apiBaseURLDefaultsKey, "http://127.0.0.1:8765");
    }
};

}  // namespace dovede::testing
