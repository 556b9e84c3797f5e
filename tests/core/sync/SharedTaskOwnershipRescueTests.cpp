// What a full reload keeps from the cached history: the viewer's own tasks the server no
// longer shows, and the board taken from the local log.
#include <gtest/gtest.h>

#include "core/sync/SharedBoardReconstruction.hpp"
#include "core/sync/SharedTaskOwnershipRescue.hpp"
#include "support/SharedStoreFixture.hpp"
#include "core/stores/sharedboard/SharedBoardStore.hpp"

namespace dovede::testing {
namespace shared_task_ownership_rescue_tests {

using E = WorkspaceEvent;
using Envelopes = std::vector<SharedWorkspaceEventEnvelope>;

// Identifier, command and type are read from the payload, so an envelope cannot disagree with its
// event. The time is the same at(0) throughout, which leaves the sequence and the event identifier
// to tell the order.
SharedWorkspaceEventEnvelope envelope(std::int64_t sequence, WorkspaceEvent payload, std::optional<UUID> actor) {
    return SharedWorkspaceEventEnvelope(1, sequence, payload.id(), payload.commandID(), sharedWorkspaceID,
                                        sharedWorkspaceID, actor, std::string(payload.eventType()), at(0), payload);
}
// Event and command identifiers come from the sequence: created(2, "work.t", ...) makes "event.c2"
// and "command.c2". Two creations with one sequence would therefore count as the same event,
// whatever their tasks. `affected` ends up inside the task, not in the envelope.
SharedWorkspaceEventEnvelope created(std::int64_t sequence, const std::string& id, std::optional<UUID> actor,
                                     std::vector<PersonID> affected = {}) {
    return envelope(sequence,
                    E::WorkItemCreated{WorkspaceEventID("event.c" + std::to_string(sequence)),
                                       WorkspaceCommandID("command.c" + std::to_string(sequence)), at(0),
                                       item(id, WorkStatus::backlog, 0, std::move(affected))},
                    actor);
}
// This function hides the fixture's `person` of the same name, which is why the call inside spells
// out its namespace.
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
    // The first row is the one rescue; each row after it changes a single condition of it, so a
    // failure points at the condition that is no longer checked.
    const std::vector<Row> rows = {
        {"own task, personal board", ProjectBoardMode::personal, viewerUser, false, viewerUser, true},
        {"deleted on the server", ProjectBoardMode::personal, viewerUser, true, viewerUser, false},
        {"another member's task", ProjectBoardMode::personal, teammateUser, false, viewerUser, false},
        {"collective board", ProjectBoardMode::collective, viewerUser, false, viewerUser, false},
        {"nobody signed in", ProjectBoardMode::personal, viewerUser, false, std::nullopt, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The person comes before the task that refers to them. The server side below mentions
        // neither, so if they show up in the result they came from this cache.
        const Envelopes cached = {person(1, "person.pat"), created(2, "work.t", row.creator, {PersonID("person.pat")})};
        Envelopes server;
        if (row.serverDeletesIt) {
            // Sequence 3 puts the deletion after the cached creation at 2. The task is missing
            // from the server's board in every row, and only this event tells a deleted task from
            // one the server is silent about.
            server.push_back(envelope(3,
                                      E::WorkItemsDeleted{WorkspaceEventID("event.d"), WorkspaceCommandID("command.d"),
                                                          at(0), {item("work.t")}},
                                      teammateUser));
        }
        std::vector<WorkspaceEvent> payloads;
        for (const auto& each : server) payloads.push_back(each.payload);
        // The board and the payload list come from the same server events. The rescue needs both,
        // since a replayed board alone does not show that a task was deleted.
        const auto base = SharedBoardReconstruction::replayShared(server);
        const auto result = SharedTaskOwnershipRescue::rescueOwnedRedactedTasks(
            base, payloads, cached, TaskResponsibilityState::empty(), row.mode, row.viewer, {});
        ASSERT_TRUE(result);
        // The four checks move together: a rescued task brings back its entry on the board, the
        // person it refers to and its owner, while a refused one leaves no part behind, not even
        // the person.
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
    // Mode, creator and viewer are those of the rescued row above, so the broken history is what
    // prevents a rescue here.
    const auto result = SharedTaskOwnershipRescue::rescueOwnedRedactedTasks(
        WorkspaceSnapshot::empty(), {}, cached, TaskResponsibilityState::empty(), ProjectBoardMode::personal,
        viewerUser, [&logs](const LogRecord& record) { logs.push_back(record); });
    // A cache that cannot be folded is not a failure of the reload: the call succeeds with nothing
    // rescued and leaves one log line as the trace.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->rescuedItemIDs.empty());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].message,
              "shared_cache_history_unfoldable — reloading without corroboration; the cache will be replace-written "
              "by this reload.");
}

TEST(SharedBoardReconstructionTest, AnEmptyPersonalBoardIsTakenFromTheLocalLogOnlyWhenTheServerNeverSpokeOfTasks) {
    // Only the payloads are kept, and these name no actor. The owner of the seeded tasks therefore
    // has to come from the user given next to the log in the source below.
    const std::vector<WorkspaceEvent> localLog = {created(1, "work.a", viewerUser).payload,
                                                  created(2, "work.b", viewerUser).payload};
    // The reader can answer with a source, with nothing or with an error. It refers to `localLog`
    // by reference and is used for both reloads, so the log has to outlive them.
    const SharedBoardReconstruction::LocalBoardSourceReader local = [&] {
        return std::expected<std::optional<SharedBoardReconstruction::LocalBoardSource>, SharedWriteError>(
            SharedBoardReconstruction::LocalBoardSource{localLog, viewerUser});
    };
    // The server's history holds an event, but one about a person. That does not count as speaking
    // of tasks, so the two tasks of the local log are taken.
    const auto fromLog = SharedBoardReconstruction::snapshotForReload({person(1, "person.pat")}, {}, local);
    ASSERT_TRUE(fromLog);
    EXPECT_EQ(fromLog->snapshot.workItems.size(), 2u);
    ASSERT_TRUE(fromLog->seededResponsibility);
    EXPECT_EQ(fromLog->seededResponsibility->owners().at(WorkItemID("work.a")), viewerUser);

    // One deletion is enough to make the server the authority on tasks. It names "work.a" only,
    // yet "work.b" is not taken from the log either, because the log is used whole or not at all.
    const Envelopes deletion = {envelope(1,
                                         E::WorkItemsDeleted{WorkspaceEventID("event.d"),
                                                             WorkspaceCommandID("command.d"), at(0), {item("work.a")}},
                                         teammateUser)};
    const auto fromServer = SharedBoardReconstruction::snapshotForReload(deletion, {}, local);
    ASSERT_TRUE(fromServer);
    EXPECT_TRUE(fromServer->snapshot.workItems.empty());
    // With no board taken from the log there is no ownership to seed, so the field is empty and
    // not an empty state.
    EXPECT_FALSE(fromServer->seededResponsibility);
}

// Envelopes named by their event, so that a server copy and a cached copy of one event can
// carry different contents.
SharedWorkspaceEventEnvelope createdAs(std::int64_t sequence, const std::string& eventID, const std::string& itemID,
                                       std::optional<UUID> actor) {
    return envelope(sequence,
                    E::WorkItemCreated{WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID), at(0),
                                       item(itemID)},
                    actor);
}
SharedWorkspaceEventEnvelope deletedAs(std::int64_t sequence, const std::string& eventID, const std::string& itemID) {
    return envelope(sequence,
                    E::WorkItemsDeleted{WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID), at(0),
                                        {item(itemID)}},
                    viewerUser);
}
// The payload says which task is claimed but not by whom; the claimant is the envelope's actor.
SharedWorkspaceEventEnvelope claimed(std::int64_t sequence, const std::string& itemID, UUID actor) {
    return envelope(sequence,
                    E::WorkItemClaimed{WorkspaceEventID("event.claim" + std::to_string(sequence)),
                                       WorkspaceCommandID("command.claim" + std::to_string(sequence)), at(0),
                                       WorkItemID(itemID)},
                    actor);
}
SharedWorkspaceEventEnvelope restored(std::int64_t sequence, const std::string& itemID) {
    return envelope(sequence,
                    E::WorkItemsRestored{WorkspaceEventID("event.restore" + std::to_string(sequence)),
                                         WorkspaceCommandID("command.restore" + std::to_string(sequence)), at(0),
                                         {item(itemID)}},
                    viewerUser);
}

using Owners = std::unordered_map<WorkItemID, UUID>;
using Violation = TaskResponsibilityInvariantViolation;

// The server's history is tried alone first. The cached one is merged in only when that fails and
// the board is personal, and the merged history then has to keep the same rules.
TEST(SharedTaskOwnershipTest, AServerHistoryThatDoesNotFoldAloneIsFoldedWithTheCachedOne) {
    struct Row {
        const char* name;
        ProjectBoardMode mode;
        Envelopes server;
        Envelopes cached;
        std::expected<Owners, Violation> expected;
        // Tasks that must still be known as deleted. The default lets rows without such tasks
        // leave it out.
        std::vector<std::string> deleted = {};
    };
    // In the first row the server alone fails, because "work.t" is deleted at 3 without ever being
    // created. Merged, the order is creation at 2, deletion at 3 and "work.a" at 4, which leaves
    // one owner. In the second row "event.a" exists twice at sequence 2: the server's copy names
    // the viewer, the cached one the teammate, and the viewer has to win. In the third both events
    // have sequence 5, and "event.a" before "event.b" puts the creation ahead of the deletion.
    const std::vector<Row> rows = {
        {"the cache supplies a creation the server no longer lists",
         ProjectBoardMode::personal,
         {deletedAs(3, "event.d", "work.t"), createdAs(4, "event.a", "work.a", viewerUser)},
         {createdAs(2, "event.t", "work.t", viewerUser)},
         Owners{{WorkItemID("work.a"), viewerUser}},
         {"work.t"}},
        {"the server's copy of an event replaces the cached copy",
         ProjectBoardMode::personal,
         {createdAs(2, "event.a", "work.a", viewerUser), deletedAs(3, "event.d", "work.t")},
         {createdAs(1, "event.t", "work.t", viewerUser), createdAs(2, "event.a", "work.a", teammateUser)},
         Owners{{WorkItemID("work.a"), viewerUser}},
         {"work.t"}},
        {"events of one sequence go in the order of their identifiers",
         ProjectBoardMode::personal,
         {deletedAs(5, "event.b", "work.u")},
         {createdAs(5, "event.a", "work.u", viewerUser)},
         Owners{},
         {"work.u"}},
        {"a history that folds alone ignores the cache",
         ProjectBoardMode::personal,
         {createdAs(1, "event.a", "work.a", viewerUser)},
         {createdAs(1, "event.a", "work.a", teammateUser), createdAs(2, "event.b", "work.b", viewerUser)},
         Owners{{WorkItemID("work.a"), viewerUser}}},
        {"a collective board is not corroborated",
         ProjectBoardMode::collective,
         {deletedAs(3, "event.d", "work.t")},
         {createdAs(2, "event.t", "work.t", viewerUser)},
         std::unexpected(Violation::unknownOrInactiveTask(WorkItemID("work.t")))},
        {"a merged history that breaks the rules answers its own fault",
         ProjectBoardMode::personal,
         {deletedAs(3, "event.d", "work.t")},
         {createdAs(1, "event.t1", "work.t", viewerUser), createdAs(2, "event.t2", "work.t", viewerUser)},
         std::unexpected(Violation::duplicateTask(WorkItemID("work.t")))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // When the merged history fails too, its own fault is returned. In the last row that is
        // the duplicate creation at sequence 2, not the unknown task that made the server's
        // history fail alone.
        const auto state = SharedTaskOwnershipRescue::sharedTaskOwnership(row.server, row.mode, row.cached);
        if (!row.expected) {
            ASSERT_FALSE(state);
            EXPECT_EQ(state.error(), row.expected.error());
            continue;
        }
        // The streamed text is evaluated only when the assertion fails, which matters because
        // `error()` must not be called on a result that holds a value.
        ASSERT_TRUE(state) << state.error().errorDescription();
        // Compares the whole map, so an owner too many fails as well, such as "work.b" from the
        // cache in the row that folds alone.
        EXPECT_EQ(state->owners(), *row.expected);
        // A deleted task loses its owner but keeps its lifecycle, so the owners alone could not
        // tell it from a task that was never seen.
        for (const auto& id : row.deleted) {
            ASSERT_TRUE(state->lifecycles.contains(WorkItemID(id))) << id;
            EXPECT_TRUE(state->lifecycles.at(WorkItemID(id)).asDeleted()) << id;
        }
    }
}

TEST(SharedTaskOwnershipTest, RebuildingTakesTheGivenModeElseTheActiveBindingsAndChangesNothingOnAFault) {
    struct Row {
        const char* name;
        std::optional<ProjectBoardMode> bindingMode;  // none: the active project is local
        std::optional<ProjectBoardMode> given;
        Envelopes envelopes;
        std::expected<Owners, Violation> expected;
    };
    const Envelopes createdByViewer = {createdAs(1, "event.t", "work.t", viewerUser)};
    // The same creation followed by a claim. Whether this is a change of owner or a fault depends
    // on the board mode alone.
    const Envelopes claimedByMate = {createdAs(1, "event.t", "work.t", viewerUser), claimed(2, "work.t", teammateUser)};
    // A creation by the viewer gives the viewer the task on a personal board and nobody on a
    // collective one, where only the claim at sequence 2 names an owner. The fourth row sets the
    // two modes against each other: the collective binding would give no owner, the given personal
    // mode gives the viewer.
    const std::vector<Row> rows = {
        {"a personal binding makes the creator the owner", ProjectBoardMode::personal, std::nullopt, createdByViewer,
         Owners{{WorkItemID("work.t"), viewerUser}}},
        {"a collective binding leaves a new task unclaimed", ProjectBoardMode::collective, std::nullopt,
         createdByViewer, Owners{}},
        {"a collective board follows the claims", ProjectBoardMode::collective, std::nullopt, claimedByMate,
         Owners{{WorkItemID("work.t"), teammateUser}}},
        {"the given mode wins over the binding's", ProjectBoardMode::collective, ProjectBoardMode::personal,
         createdByViewer, Owners{{WorkItemID("work.t"), viewerUser}}},
        {"a local project counts as personal", std::nullopt, std::nullopt, createdByViewer,
         Owners{{WorkItemID("work.t"), viewerUser}}},
        {"a claim on a personal board is a fault", ProjectBoardMode::personal, std::nullopt, claimedByMate,
         std::unexpected(Violation::unsupportedEventForBoardMode("workItemClaimed", ProjectBoardMode::personal))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StoreHarness harness;
        // The fixture wants a mode even for the row with a local project. That row is built as
        // personal, and dropping the bindings on the next line is what makes the project local.
        SharedStore shared(harness, WorkspaceSnapshot::empty(), row.bindingMode.value_or(ProjectBoardMode::personal));
        if (!row.bindingMode) shared.store->setSharedProjectBindings({});
        // An earlier owner gives both endings something to show: a successful rebuild has to drop
        // it, a failed one has to keep it.
        shared.holders({{"work.earlier", teammateUser}});
        // Both are copies, not references, so they still hold the old state after the rebuild and
        // can reveal a partial change.
        const TaskResponsibilityState before = shared.store->sharedBoard().sharedTaskResponsibilityState();
        const Owners ownersBefore = shared.store->sharedBoard().sharedTaskOwners();

        const auto rebuilt = shared.store->sharedBoard().rebuildSharedTaskOwnership(row.envelopes, row.given);

        if (!row.expected) {
            ASSERT_FALSE(rebuilt);
            EXPECT_EQ(rebuilt.error(), row.expected.error());
            EXPECT_EQ(shared.store->sharedBoard().sharedTaskResponsibilityState(), before);
            EXPECT_EQ(shared.store->sharedBoard().sharedTaskOwners(), ownersBefore);
            continue;
        }
        ASSERT_TRUE(rebuilt) << rebuilt.error().errorDescription();
        // The store offers the owners as a map of their own and as part of the state; a rebuild
        // has to leave the two in agreement.
        EXPECT_EQ(shared.store->sharedBoard().sharedTaskOwners(), *row.expected);
        EXPECT_EQ(shared.store->sharedBoard().sharedTaskResponsibilityState().owners(), *row.expected);
        EXPECT_FALSE(shared.store->sharedBoard().sharedTaskResponsibilityState().lifecycles.contains(WorkItemID("work.earlier")))
            << "a rebuild starts from nothing";
    }
}

TEST(SharedTaskOwnershipTest, ApplyingFoldsStrictlyOnTopOfTheStoresState) {
    StoreHarness harness;
    SharedStore shared(harness, WorkspaceSnapshot::empty(), ProjectBoardMode::collective);
    // With no mode given, the collective binding decides, so "work.t" is known but unclaimed
    // before the claim below arrives.
    ASSERT_TRUE(shared.store->sharedBoard().rebuildSharedTaskOwnership({createdAs(1, "event.t", "work.t", viewerUser)}, {}));

    // The list holds just the claim, so the task it refers to has to come from the state that the
    // rebuild left in the store.
    ASSERT_TRUE(shared.store->sharedBoard().applySharedTaskOwnership({claimed(2, "work.t", teammateUser)}, {}));
    // The outer parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(shared.store->sharedBoard().sharedTaskOwners(), (Owners{{WorkItemID("work.t"), teammateUser}}));

    // A restore of a task that is still active passes only the lenient fold of cached
    // history; applied envelopes are held to the strict rules.
    ASSERT_TRUE(shared.store->sharedBoard().rebuildSharedTaskOwnership({createdAs(1, "event.t", "work.t", viewerUser)},
                                                         ProjectBoardMode::personal));
    // A copy taken before the refused call, for the comparison at the end.
    const auto personal = shared.store->sharedBoard().sharedTaskResponsibilityState();
    // The binding is still collective, so the personal mode is passed here just as it was to the
    // rebuild; otherwise the envelope would be folded under another mode than the state it builds
    // on.
    const auto refused = shared.store->sharedBoard().applySharedTaskOwnership({restored(2, "work.t")}, ProjectBoardMode::personal);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), Violation::restoreWithoutPriorDelete(WorkItemID("work.t")));
    // Compares the whole state: a refused envelope must leave lifecycles as well as owners
    // untouched.
    EXPECT_EQ(shared.store->sharedBoard().sharedTaskResponsibilityState(), personal);
}

}  // namespace shared_task_ownership_rescue_tests
}  // namespace dovede::testing
