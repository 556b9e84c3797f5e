#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/stores/WorkspaceServices.hpp"
#include "core/storage/caches/SharedWorkspaceCacheStore.hpp"
#include "support/AccountStoreHarness.hpp"
#include "support/TaskRunning.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"
#include "core/stores/AuthSessionProvider.hpp"

namespace dovede::testing {

// A signed-in account ("ann@example.com", access token "access") on a data folder, with a
// scripted workspace server client and a recording sync client: the ground for the
// store's sharing, creating and membership operations.
struct SharingStoreHarness : AccountStoreHarness {
    std::unique_ptr<WorkspaceStore> store = makeStore();
    std::shared_ptr<FakeSharedWorkspaceAPIClient> client = std::make_shared<FakeSharedWorkspaceAPIClient>();

    SharingStoreHarness() { open(*store); }

    // Loads the account into the store and points it at the scripted client.
    void open(WorkspaceStore& target) {
        target.loadWorkspace(session("ann@example.com"), "https://api.example.com", provider());
        queue.runUntilIdle();
        servicesOf(target).account.setSharedAPIClient(client);
    }

    // Drops the store and makes a new one over the same data folder, as a restart does.
    void restart() {
        store.reset();
        store = makeStore();
        open(*store);
    }

    static WorkspaceStore::SessionProvider provider() {
        return []() -> Task<std::expected<AuthSession, AuthError>> { co_return session("ann@example.com"); };
    }

    // No session to be had: no provider and no loaded session.
    void signOut() {
        servicesOf(*store).account.setSessionProvider({});
        servicesOf(*store).account.setLoadedSession(std::nullopt);
    }

    // While the server is asked, another account signs in: the answer comes too late.
    void changeAccountWhileTheServerIsAsked() {
        client->onCall = [this](const std::string&) {
            auto other = session("cy@example.com");
            other.user.id = *UUID::parse("99999999-0000-0000-0000-000000000009");
            servicesOf(*store).account.setLoadedSession(other);
        };
    }

    template <typename T>
    T run(Task<T> task) {
        auto result = runToEnd(std::move(task), queue);
        if (!result) throw std::runtime_error("the operation did not finish");
        return std::move(*result);
    }
    void run(Task<void> task) {
        if (!runToEnd(std::move(task), queue)) throw std::runtime_error("the operation did not finish");
    }

    SharedWorkspaceCacheEnvelope cacheOnDisk() const {
        auto loaded = SharedWorkspaceCacheStore(accountFolder("ann@example.com") / "shared-workspaces.json").load();
        return loaded ? *loaded : SharedWorkspaceCacheEnvelope::empty();
    }

    bool catalogLists(const ProjectID& id) const {
        const auto& projects = servicesOf(*store).folder.projectCatalog().projects;
        return std::any_of(projects.begin(), projects.end(), [&](const WorkspaceProject& project) { return project.id == id; });
    }

    // A server workspace with one project of the board mode, the viewer in the role.
    static SharedWorkspace workspace(const std::string& workspaceUUID, const std::string& projectUUID,
                                     SharedWorkspaceRole role = SharedWorkspaceRole::owner,
                                     ProjectBoardMode mode = ProjectBoardMode::personal,
                                     std::optional<std::int64_t> contractVersion = std::nullopt) {
        SharedWorkspace made;
        made.id = *UUID::parse(workspaceUUID);
        made.name = "Launch";
        made.role = role;
        made.projects.push_back(SharedWorkspaceProject(*UUID::parse(projectUUID), made.id, ProjectID("project.remote"),
                                                       "Launch", at(0), at(0), 0, mode, contractVersion));
        return made;
    }
};

}  // namespace dovede::testing
