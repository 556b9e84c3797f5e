#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/stores/WorkspaceServices.hpp"
#include "core/models/auth/AuthSession.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/JSONWorkspaceProjectCatalogStore.hpp"
#include "support/FakeSharedWorkspaceAPIClient.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "support/ScratchFolder.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/WorkspaceStoreConfiguration.hpp"
#include "core/stores/AuthSessionProvider.hpp"

namespace dovede::testing {

// A store that loads accounts from folders under a scratch folder (one per account key),
// on the virtual clock, with a recording sync client.
struct AccountStoreHarness : StoreHarness {
    ScratchFolder folder;
    std::shared_ptr<FakeSharedWorkspaceSync> sync = std::make_shared<FakeSharedWorkspaceSync>();

    std::filesystem::path accountFolder(const std::string& key) const { return folder / key; }

    // A store over the accounts; `configure` may set more of its configuration, and
    // `worker` replaces the inline background executor.
    std::unique_ptr<WorkspaceStore> makeStore(std::function<void(WorkspaceStore::Configuration&)> configure = {},
                                              BackgroundExecutor* worker = nullptr) {
        WorkspaceStore::Configuration configuration;
        configuration.clock = [this] { return scheduler.now(); };
        configuration.runtimePathsResolver =
            [root = folder.path()](const std::string& key) -> std::expected<WorkspaceRuntimePaths, PlatformFileError> {
            return WorkspaceRuntimePaths(root / key);
        };
        configuration.dataClock = std::shared_ptr<const WorkspaceClock>(std::shared_ptr<void>(), &scheduler);
        sync->scheduler = &scheduler;
        sync->mainQueue = &queue;
        configuration.sharedSync = sync;
        if (configure) configure(configuration);
        if (worker) {
            return std::make_unique<WorkspaceStore>(WorkspaceStore::Runtime{queue, scheduler, *worker},
                                                    std::move(configuration));
        }
        return make(std::move(configuration));
    }

    // A store whose workspace server client, when `withClient`, is a recording fake, made
    // into `client` by the account load (which must outlive the store).
    std::unique_ptr<WorkspaceStore> makeStoreWithFakeClient(std::shared_ptr<FakeSharedWorkspaceAPIClient>& client,
                                                            bool withClient = true) {
        return makeStore([&client, withClient](WorkspaceStore::Configuration& configuration) {
            if (!withClient) return;
            configuration.sharedAPIClientFactory =
                [&client](const std::string& url) -> std::shared_ptr<SharedWorkspaceAPIClienting> {
                client = std::make_shared<FakeSharedWorkspaceAPIClient>(url);
                return client;
            };
        });
    }

    static AuthSession session(std::string email, std::string name = "Ann Lee") {
        AuthSession made;
        made.user.id = *UUID::parse("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        made.user.email = std::move(email);
        made.user.profileDisplayName = std::move(name);
        made.tokens.accessToken = "access";
        made.tokens.refreshToken = "refresh";
        return made;
    }

    void load(WorkspaceStore& store, const std::string& email, const std::string& baseURL = "https://api.example.com") {
        store.loadWorkspace(session(email), baseURL, {});
        queue.runUntilIdle();
    }

    // The events on disk of a project of the account.
    static std::vector<WorkspaceEvent> eventsOnDisk(WorkspaceStore& store, const ProjectID& projectID) {
        auto url = servicesOf(store).folder.projectRepository()->eventLogURL(projectID);
        if (!url) return {};
        auto events = JSONWorkspaceEventLog(*url).loadEvents();
        return events ? *events : std::vector<WorkspaceEvent>{};
    }
};

}  // namespace dovede::testing
