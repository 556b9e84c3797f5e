#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/stores/deletion/DeletionStore.hpp"
#include "support/FakeSharedWorkspaceSync.hpp"
#include "support/StoreTestSupport.hpp"
#include "core/stores/AccountDataFolder.hpp"
#include "core/stores/SignedInAccount.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede::testing {

inline const UUID viewerUser = *UUID::parse("00000000-0000-0000-0000-00000000000a");
inline const UUID teammateUser = *UUID::parse("00000000-0000-0000-0000-00000000000b");
inline const UUID projectOwnerUser = *UUID::parse("00000000-0000-0000-0000-00000000000c");
inline const UUID sharedWorkspaceID = *UUID::parse("00000000-0000-0000-0000-0000000000ff");
inline const UUID otherWorkspaceID = *UUID::parse("00000000-0000-0000-0000-0000000000ee");

inline AuthSession sessionOf(const UUID& user, std::string email) {
    return AuthSession{AuthUser{user, std::move(email), std::nullopt, at(0)}, AuthTokens{"a", "r"}};
}

inline SharedWorkspaceMember sharedMember(const UUID& user, std::string email, std::string personID) {
    return SharedWorkspaceMember{user,         user, std::move(email), std::nullopt, SharedWorkspaceRole::member,
                                 PersonID(std::move(personID)), at(0)};
}

inline SharedWorkspaceProjectBinding sharedBinding(ProjectBoardMode mode, UUID workspace = sharedWorkspaceID) {
    return SharedWorkspaceProjectBinding(ProjectID("project.test"), workspace, workspace, "Team", "Test",
                                         SharedWorkspaceRole::member, 0, mode);
}

// The shared workspace of "project.test": the viewer as "person.viewer" and a teammate as
// "person.mate", owned by a third account.
inline SharedWorkspace sharedTeamWorkspace() {
    return SharedWorkspace{sharedWorkspaceID,
                           "Team",
                           projectOwnerUser,
                           SharedWorkspaceRole::member,
                           at(0),
                           at(0),
                           {sharedMember(viewerUser, "vee@example.com", "person.viewer"),
                            sharedMember(teammateUser, "mate@example.com", "person.mate")},
                           {},
                           {},
                           std::nullopt,
                           std::nullopt,
                           std::nullopt};
}

// A store whose active project "project.test" is shared with the given board mode, with
// a recording sync client whose writes wait on the harness's scheduler. A collective
// board also knows its members (the viewer as "person.viewer", a teammate as
// "person.mate", owned by a third account) and, with `signedIn`, the viewer's session.
struct SharedStore {
    std::unique_ptr<WorkspaceStore> store;
    std::shared_ptr<FakeSharedWorkspaceSync> sync = std::make_shared<FakeSharedWorkspaceSync>();

    SharedStore(StoreHarness& harness, WorkspaceSnapshot snapshot, ProjectBoardMode mode, bool signedIn = true,
                std::shared_ptr<AttachmentBlobStoring> attachmentBlobStore = nullptr) {
        auto configuration = harness.configuration(std::move(snapshot));
        configuration.attachmentBlobStore = std::move(attachmentBlobStore);
        configuration.sharedProjectBindings = {sharedBinding(mode)};
        configuration.sharedWorkspaces = {sharedTeamWorkspace()};
        if (signedIn) configuration.loadedSession = sessionOf(viewerUser, "vee@example.com");
        sync->scheduler = &harness.scheduler;
        sync->mainQueue = &harness.queue;
        configuration.sharedSync = sync;
        store = harness.make(std::move(configuration));
        sync->store = store.get();
    }

    // Marks who holds each task of a collective board; the rest stay unknown.
    void holders(std::vector<std::pair<std::string, std::optional<UUID>>> holders) {
        TaskResponsibilityState state;
        for (auto& [id, holder] : holders) {
            state.lifecycles.emplace(
                WorkItemID(id), TaskResponsibilityState::Lifecycle::active(
                                    holder ? TaskResponsibility::claimed(*holder) : TaskResponsibility::unclaimed(),
                                    WorkStatus::backlog));
        }
        state.didLoadWorkspace = true;
        store->sharedBoard().setSharedTaskResponsibilityState(state);
    }

    // The server's effect of the landed writes, as the sync client applies it: deletions
    // remove their task, restores put theirs back.
    void applyLandedWrites() {
        sync->onLanded = [this](const WorkspaceCommand& command) {
            WorkspaceSnapshot next = store->snapshot();
            if (const auto* deletion = command.getIf<WorkspaceCommand::DeleteCompletedWorkItem>()) {
                next.workItems.erase(deletion->itemID);
            } else if (const auto* restore = command.getIf<WorkspaceCommand::RestoreWorkItems>()) {
                for (const auto& item : restore->items) next.workItems.insert_or_assign(item.id, item);
            } else {
                return;
            }
            store->setSnapshot(std::move(next));
            store->deletion().reconcilePendingCompletedDeletion();
        };
    }

    std::vector<WorkspaceCommandKind> writtenKinds() const {
        std::vector<WorkspaceCommandKind> kinds;
        for (const auto& write : sync->writes) kinds.push_back(write.command.kind());
        return kinds;
    }
};

}  // namespace dovede::testing
