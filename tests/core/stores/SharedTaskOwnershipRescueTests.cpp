// What a full reload keeps from the cached history: the viewer's own tasks the server no
// longer shows, and the board taken from the local log.
#include <gtest/gtest.h>

#include "core/stores/SharedBoardReconstruction.hpp"
#include "core/stores/SharedTaskOwnershipRescue.hpp"
#include "support/SharedStoreFixture.hpp"

namespace dovede::testing {
namespace {

using E = WorkspaceEvent;
using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;

SharedWorkspaceEventEnvelope envelope(std::int64_t sequence, WorkspaceEvent payload, std::optional<UUID> actor) {
    return SharedWorkspaceEventEnvelope(1, sequence, payload.id(), payload.commandID(), sharedWorkspaceID,
                                        sharedWorkspaceID, actor, std::string(payload.eventType()), at(0), payload);
}
SharedWorkspaceEventEnvelope created(std::int64_t sequence, const std::string& id, std::optional<UUID> actor,
                                     std::vector<PersonID> affected = {}) {
    return envelope(sequence,
                    E::WorkItemCreated{WorkspaceEventID("event.c" + std::to_string(sequence)),
                                       WorkspaceCommandID("command.c" + std::to_string(sequence)), at(0),
                                       item(id, WorkStatus::backlog, 0, std::move(affected))},
                    actor);
}
SharedWorkspaceEventEnvelope person(std::int64_t sequence, const std::string& id) {
    return envelope(sequence,
                    E::PersonUpserted{WorkspaceEventID("event.p" + std::to_string(sequence)),
                                      WorkspaceCommandID("command.p" + std::to_string(sequence)), at(0),
                                      dovede::testing::person(id, "Pat")},
                    viewerUser);
}

TEST(SharedTaskOwnershipRescueTest, PutsBackOnlyTheViewersOwnTasksThatTheServerNeverSpokeAbout) {
    struct Row {
        const char* name;
        ProjectBoardMode mode;
        std::optional<UUID> creator;
        bool serverDeletesIt;
        std::optional<UUID> viewer;
        bool rescued;
    };
    const std::vector<Row> rows = {
        {"own task, personal board", ProjectBoardMode::personal, viewerUser, false, viewerUser, true},
        {"deleted on the server", ProjectBoardMode::personal, viewerUser, true, viewerUser, false},
        {"another member's task", ProjectBoardMode::personal, teammateUser, false, viewerUser, false},
        {"collective board", ProjectBoardMode::collective, viewerUser, false, viewerUser, false},
        {"nobody signed in", ProjectBoardMode::personal, viewerUser, false, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Envelopes cached = {person(1, "person.pat"), created(2, "work.t", row.creator, {PersonID("person.pat")})};
        Envelopes server;
        if (row.serverDeletesIt) {
            server.push_back(envelope(3,
                                      E::WorkItemsDeleted{WorkspaceEventID("event.d"), WorkspaceCommandID("command.d"),
                                                          at(0), {item("work.t")}},
                                      teammateUser));
        }
        std::vector<WorkspaceEvent> payloads;
        for (const auto& each : server) payloads.push_back(each.payload);
        const auto base = SharedBoardReconstruction::replayShared(server);
        const auto result = SharedTaskOwnershipRescue::rescueOwnedRedactedTasks(
            base, payloads, cached, TaskResponsibilityState::empty(), row.mode, row.viewer, {});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->rescuedItemIDs.contains(WorkItemID("work.t")), row.rescued);
        EXPECT_EQ(result->snapshot.workItems.contains(WorkItemID("work.t")), row.rescued);
        EXPECT_EQ(result->snapshot.people.contains(PersonID("person.pat")), row.rescued);
        EXPECT_EQ(result->responsibilityState.owners().contains(WorkItemID("work.t")), row.rescued);
    }
}

TEST(SharedTaskOwnershipRescueTest, AnUnfoldableCacheIsLoggedAndRescuesNothing) {
    // The same task created twice breaks the claim history.
    const Envelopes cached = {created(1, "work.t", viewerUser), created(2, "work.t", viewerUser)};
    std::vector<LogRecord> logs;
    const auto result = SharedTaskOwnershipRescue::rescueOwnedRedactedTasks(
        WorkspaceSnapshot::empty(), {}, cached, TaskResponsibilityState::empty(), ProjectBoardMode::personal,
        viewerUser, [&logs](const LogRecord& record) { logs.push_back(record); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->rescuedItemIDs.empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].message,
              "shared_cache_history_unfoldable — reloading without corroboration; the cache will be replace-written "
              "by this reload.");
}

TEST(SharedBoardReconstructionTest, AnEmptyPersonalBoardIsTakenFromTheLocalLogOnlyWhenTheServerNeverSpokeOfTasks) {
    const std::vector<WorkspaceEvent> localLog = {created(1, "work.a", viewerUser).payload,
                                                  created(2, "work.b", viewerUser).payload};
    const SharedBoardReconstruction::LocalBoardSourceReader local = [&] {
        return std::expected<std::optional<SharedBoardReconstruction::LocalBoardSource>, SharedWriteError>(
            SharedBoardReconstruction::LocalBoardSource{localLog, viewerUser});
    };
    const auto fromLog = SharedBoardReconstruction::snapshotForReload({person(1, "person.pat")}, {}, local);
    ASSERT_TRUE(fromLog);
    EXPECT_EQ(fromLog->snapshot.workItems.size(), 2u);
    ASSERT_TRUE(fromLog->seededResponsibility);
    EXPECT_EQ(fromLog->seededResponsibility->owners().at(WorkItemID("work.a")), viewerUser);

    const Envelopes deletion = {envelope(1,
                                         E::WorkItemsDeleted{WorkspaceEventID("event.d"),
                                                             WorkspaceCommandID("command.d"), at(0), {item("work.a")}},
                                         teammateUser)};
    const auto fromServer = SharedBoardReconstruction::snapshotForReload(deletion, {}, local);
    ASSERT_TRUE(fromServer);
    EXPECT_TRUE(fromServer->snapshot.workItems.empty());
    EXPECT_FALSE(fromServer->seededResponsibility);
}

}  // namespace
}  // namespace dovede::testing
