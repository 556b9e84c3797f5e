/*
 * Checks how the shared project cache is shortened before it is written. EventReferences works out
 * which items, people and assumptions an event names and whether it ends or restores them.
 * Compaction::compact uses a time window to leave out the history of things that ended long ago,
 * while keeping what the remaining envelopes still refer to. Compaction::validatedOrRaw then falls
 * back to the full list if the shortened one breaks the log's rules. Ages are written with
 * daysAgo, and results are mostly compared by sequence number.
 */
#include <gtest/gtest.h>

#include "core/storage/caches/EventReferences.hpp"
#include "core/storage/caches/SharedProjectCacheCompaction.hpp"
#include "support/SharedCacheFixtures.hpp"

namespace dovede {
namespace shared_project_cache_compaction_tests {

using namespace sharedfixture;
namespace Compaction = SharedProjectCacheCompaction;

TEST(EventReferences, NamesTheItemsPeopleAndLifecycleOfEachKind) {
    const EventReferences deletion(deleted(1, newest, {"work.a", "work.b"}));
    EXPECT_EQ(deletion.itemIDs, (std::unordered_set{WorkItemID("work.a"), WorkItemID("work.b")}));
    // The ended items are carried in the lifecycle as well as in itemIDs, so a deletion both
    // refers to its items and marks their end.
    EXPECT_EQ(deletion.lifecycle, EventReferences::Lifecycle(EventReferences::ItemsEnded{{WorkItemID("work.a"), WorkItemID("work.b")}}));

    // A person's own record does not count as a reference to that person. Otherwise each old
    // person would keep itself, and the "person.unnamed" case below could not drop its envelope.
    const EventReferences upsert(person(2, newest, "person.p"));
    EXPECT_TRUE(upsert.personIDs.empty());
    EXPECT_TRUE(upsert.itemIDs.empty());

    // An author counts as a named person, alongside the assumption itself.
    const EventReferences created(assumptionCreated(3, newest, "assumption.x", PersonID("person.author")));
    EXPECT_EQ(created.assumptionIDs, std::unordered_set{AssumptionID("assumption.x")});
    EXPECT_EQ(created.personIDs, std::unordered_set{PersonID("person.author")});

    const EventReferences link(linked(4, newest, "work.a", "work.b"));
    EXPECT_EQ(link.itemIDs.size(), 2u);

    // The target task sits inside the coordination request as a plain string, not in the event's
    // own item field, yet it must be found as well.
    AgentCoordinationRequest request;
    request.targetTaskID = "work.target";
    const EventReferences coordination(
        E::AgentTaskUpdated{eventID(5), commandID(5), newest, WorkItemID("work.a"), AgentTaskChange::coordinationUpdated("r", request)});
    EXPECT_EQ(coordination.itemIDs, (std::unordered_set{WorkItemID("work.a"), WorkItemID("work.target")}));

    EXPECT_TRUE(EventReferences(meeting(6, newest)).isMeetingEvent);
    EXPECT_TRUE(EventReferences(assumptionResolved(7, newest, "assumption.x")).lifecycle.index() == 2);
}

TEST(SharedProjectCacheCompaction, RecentOrEmptyListsComeBackWhole) {
    EXPECT_TRUE(Compaction::compact({}).empty());
    // The deletion is 29 days old and still inside the window, so even the ended "work.a" keeps
    // its creation.
    const std::vector<Envelope> recent{envelope(1, created(1, daysAgo(29), "work.a")),
                                       envelope(2, deleted(2, daysAgo(29), {"work.a"})),
                                       envelope(3, moved(3, newest, "work.b"))};
    EXPECT_EQ(Compaction::compact(recent), recent);
}

// In these cases an end 20 days back is recent enough to keep an item's history, and one 40 days
// back is not. Age alone removes nothing from an item that is still alive.
TEST(SharedProjectCacheCompaction, DropsTheHistoryOfItemsEndedBeforeTheWindow) {
    struct Case {
        const char* name;
        std::vector<Envelope> envelopes;
        std::vector<std::int64_t> kept;
    };
    // Two cases need tracing. With the people, envelope 5 survives and names "person.named", so
    // envelope 1 stays; "person.unnamed" is named only by envelope 3, which goes with the deleted
    // "work.a", so envelope 2 goes too. With the batch, the old deletion stays because envelope 3
    // shares "batch.1", and the creation of "work.a" stays along with it. In the last case the
    // deletion lies 55 days before the newest envelope, 420 against 365, so envelopes 1 and 2 go.
    const Case cases[] = {
        {"deleted 40 days ago: its whole history goes",
         {envelope(1, created(1, daysAgo(60), "work.a")), envelope(2, moved(2, daysAgo(50), "work.a")),
          envelope(3, deleted(3, daysAgo(40), {"work.a"})), envelope(4, created(4, newest, "work.b"))},
         {4}},
        {"deleted 20 days ago: kept",
         {envelope(1, created(1, daysAgo(60), "work.a")), envelope(2, deleted(2, daysAgo(20), {"work.a"})),
          envelope(3, created(3, newest, "work.b"))},
         {1, 2, 3}},
        {"deleted 40 and restored 35 days ago: still relevant",
         {envelope(1, created(1, daysAgo(60), "work.a")), envelope(2, deleted(2, daysAgo(40), {"work.a"})),
          envelope(3, restored(3, daysAgo(35), {"work.a"})), envelope(4, created(4, newest, "work.b"))},
         {1, 2, 3, 4}},
        {"a recent link brings back a long-deleted item",
         {envelope(1, created(1, daysAgo(60), "work.a")), envelope(2, deleted(2, daysAgo(40), {"work.a"})),
          envelope(3, linked(3, newest, "work.b", "work.a"))},
         {1, 2, 3}},
        {"an old person stays only when a kept envelope names them",
         {envelope(1, person(1, daysAgo(90), "person.named")), envelope(2, person(2, daysAgo(90), "person.unnamed")),
          envelope(3, created(3, daysAgo(60), "work.a", {PersonID("person.unnamed")})),
          envelope(4, deleted(4, daysAgo(40), {"work.a"})),
          envelope(5, created(5, daysAgo(60), "work.b", {PersonID("person.named")})),
          envelope(6, created(6, newest, "work.c"))},
         {1, 5, 6}},
        {"old meetings always stay",
         {envelope(1, meeting(1, daysAgo(300))), envelope(2, created(2, newest, "work.b"))},
         {1, 2}},
        {"an old envelope sharing a batch with a kept one stays",
         {envelope(1, created(1, daysAgo(60), "work.a")),
          envelope(2, deleted(2, daysAgo(40), {"work.a"}), Batch{"batch.1", 0, 2}),
          envelope(3, created(3, daysAgo(40), "work.b"), Batch{"batch.1", 1, 2})},
         {1, 2, 3}},
        {"an assumption resolved 40 days ago goes",
         {envelope(1, assumptionCreated(1, daysAgo(60), "assumption.x")),
          envelope(2, assumptionResolved(2, daysAgo(40), "assumption.x")), envelope(3, created(3, newest, "work.b"))},
         {3}},
        {"the window counts back from the newest envelope, not from today",
         {envelope(1, created(1, daysAgo(450), "work.a")), envelope(2, deleted(2, daysAgo(420), {"work.a"})),
          envelope(3, created(3, daysAgo(365), "work.b")), envelope(4, moved(4, daysAgo(365), "work.b"))},
         {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sequences are compared in order, so survivors must also keep their original order.
        EXPECT_EQ(sequences(Compaction::compact(c.envelopes)), c.kept);
    }
}

TEST(SharedProjectCacheCompaction, TheFullListIsPersistedWhenTheCompactedOneFailsItsChecks) {
    const std::vector<Envelope> raw{envelope(1, created(1, daysAgo(60), "work.a")),
                                    envelope(2, created(2, newest, "work.b"))};
    EXPECT_EQ(&Compaction::validatedOrRaw(raw, raw, ProjectBoardMode::personal), &raw);

    struct Case {
        const char* name;
        std::vector<Envelope> compacted;
    };
    // Each list breaks one rule: sequences running 2 then 1, a batch of two holding only its
    // second member at index 1, an agent change carrying no batch, and a claim where the board
    // mode is personal.
    const Case cases[] = {
        {"sequences out of order", {envelope(2, created(2, newest, "work.b")), envelope(1, created(1, daysAgo(60), "work.a"))}},
        {"a batch cut short", {envelope(2, created(2, newest, "work.b"), Batch{"batch.1", 1, 2})}},
        {"an agent change outside a batch",
         {envelope(3, E::AgentTaskUpdated{eventID(3), commandID(3), newest, WorkItemID("work.b"),
                                          AgentTaskChange::completionChanged(true)})}},
        {"a claim on a personal board",
         {envelope(2, created(2, newest, "work.b")),
          envelope(3, E::WorkItemClaimed{eventID(3), commandID(3), newest, WorkItemID("work.b")})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The function returns a reference to one of its arguments, so comparing addresses tells
        // which list was chosen, something equal contents could not show.
        EXPECT_EQ(&Compaction::validatedOrRaw(c.compacted, raw, ProjectBoardMode::personal), &raw);
    }
}

}  // namespace shared_project_cache_compaction_tests
}  // namespace dovede
