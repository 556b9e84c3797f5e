/*
 * Checks the free functions that answer questions about a workspace snapshot: what is blocked, how
 * assumptions weigh on a task, board order, people lookup and which attachment blobs are in use.
 * The tests fill a SnapshotBuilder, or a snapshot directly, and compare the answers with literal
 * expectations. Two notions of blocking run side by side: isBlocked reads a task's status, while
 * isBlockedOnBoard reads blocker records and linked assumptions, and board order follows the
 * second. The board functions also accept a pointer to an assumption set that stands in for the
 * one computed from the snapshot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/workspace/FirstBoardTask.hpp"
#include "core/models/workspace/IdentifierTextOrder.hpp"
#include "core/models/workspace/WorkspaceSnapshotQueries.hpp"
#include "core/projections/SnapshotBuilder.hpp"

namespace dovede {
namespace workspace_snapshot_queries_tests {

using testing::snapshots::assumption;
using testing::snapshots::at;
using testing::snapshots::blocker;
using testing::snapshots::person;
using testing::snapshots::SnapshotBuilder;
using testing::snapshots::task;

// Keeps the order and any repeats of the input, so comparing two results compares the order of the
// tasks and not just which ones are there.
std::vector<std::string> ids(const std::vector<WorkItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) result.push_back(item.id.rawValue);
    return result;
}

// An unknown identifier is an ordinary question here: the queries answer none, null or false for
// work.a rather than failing, so callers need not check that the task exists first.
TEST(WorkspaceSnapshotQueries, EmptySnapshotAnswersEmpty) {
    const WorkspaceSnapshot empty = WorkspaceSnapshot::empty();
    EXPECT_EQ(version(empty), 0u);
    EXPECT_TRUE(assumptionBlockedItemIDs(empty).empty());
    EXPECT_TRUE(orderedWorkItems(empty).empty());
    EXPECT_TRUE(orderedAssumptions(empty).empty());
    EXPECT_EQ(assumptionStatus(empty, WorkItemID("work.a")), WorkItemAssumptionStatus::none);
    EXPECT_FALSE(hasLocalAttachments(empty));
    EXPECT_TRUE(referencedLocalAttachmentBlobIDs(empty).empty());
    EXPECT_TRUE(referencedAttachmentCacheBlobIDs(empty).empty());
    // The argument types pick the snapshot query here, not the imported helper of the same name,
    // which takes a kind and a reason and makes a record.
    EXPECT_EQ(blocker(empty, WorkItemID("work.a")), nullptr);
    EXPECT_FALSE(blockedItemUnblockedBy(empty, WorkItemID("work.a")));
}

// Lane and blocking are separate readings of one status, so neither can be derived from the other:
// waiting is blocked in the backlog lane, while blocked is blocked in the in-progress lane.
TEST(WorkspaceSnapshotQueries, LaneAndStatusBlockingByStatus) {
    struct Case {
        WorkStatus status;
        WorkLane lane;
        bool isBlocked;
    };
    const Case cases[] = {
        {WorkStatus::backlog, WorkLane::backlog, false},
        {WorkStatus::inMotion, WorkLane::inProgress, false},
        {WorkStatus::waiting, WorkLane::backlog, true},
        {WorkStatus::blocked, WorkLane::inProgress, true},
        {WorkStatus::needsDecision, WorkLane::backlog, true},
        {WorkStatus::meetingRequired, WorkLane::backlog, true},
        {WorkStatus::recentlyUnblocked, WorkLane::inProgress, false},
        {WorkStatus::complete, WorkLane::done, false},
    };
    for (const auto& c : cases) {
        // Names the status in a failure message, since the expectations below are shared by all
        // the cases.
        SCOPED_TRACE(std::string(rawValue(c.status)));
        const WorkItem item = task("work.a", c.status);
        EXPECT_EQ(lane(item), c.lane);
        EXPECT_EQ(isBlocked(item), c.isBlocked);
    }
}

// A blocker record or a blocking assumption holds a task on the board whatever its status says,
// and a blocked status alone does not. work.recorded is in motion yet held by its record;
// work.statusOnly has the blocked status but neither a record nor an assumption, so the board
// treats it as free.
TEST(WorkspaceSnapshotQueries, BoardBlockingIgnoresStatus) {
    SnapshotBuilder builder;
    builder.add(task("work.recorded", WorkStatus::inMotion))
        .add(task("work.statusOnly", WorkStatus::blocked))
        .add(task("work.assumed", WorkStatus::backlog))
        .block("work.recorded", blocker(BlockerKind::dependency, "API"))
        .add(assumption("assumption.a", AssumptionState::challenged(ChallengeType::hard),
                        {WorkItemID("work.assumed"), WorkItemID("work.ghost")}));
    const auto snapshot = builder.build();

    EXPECT_TRUE(isBlockedOnBoard(snapshot, snapshot.workItems.at(WorkItemID("work.recorded"))));
    EXPECT_FALSE(isBlockedOnBoard(snapshot, snapshot.workItems.at(WorkItemID("work.statusOnly"))));
    // The same task gives the opposite answer when only its status is asked, which is why the two
    // functions can't be swapped.
    EXPECT_TRUE(isBlocked(snapshot.workItems.at(WorkItemID("work.statusOnly"))));
    EXPECT_TRUE(isBlockedOnBoard(snapshot, snapshot.workItems.at(WorkItemID("work.assumed"))));
    // Linked identifiers are taken as they stand, even without a task.
    EXPECT_TRUE(assumptionBlockedItemIDs(snapshot).contains(WorkItemID("work.ghost")));

    // An explicit set replaces the computed one; a blocker record still counts.
    const std::unordered_set<WorkItemID> none;
    // A pointer to an empty set means that no assumption blocks anything. Leaving the argument out
    // has the set computed from the snapshot, as in the checks above.
    EXPECT_FALSE(isBlockedOnBoard(snapshot, snapshot.workItems.at(WorkItemID("work.assumed")), &none));
    EXPECT_TRUE(isBlockedOnBoard(snapshot, snapshot.workItems.at(WorkItemID("work.recorded")), &none));
}

// Three functions must agree on each state: whether it blocks by itself, whether the linked task
// lands in the blocked set, and which status that task shows. Expired counts as awaiting, like
// operating, and does not block. A resolved assumption is decided by its outcome: stopped still
// blocks, kept and changed clear the task.
TEST(WorkspaceSnapshotQueries, AssumptionStatesThatBlock) {
    struct Case {
        const char* name;
        AssumptionState state;
        bool blocks;
        WorkItemAssumptionStatus status;
    };
    const Case cases[] = {
        {"operating", AssumptionState::operating(), false, WorkItemAssumptionStatus::awaiting},
        {"expired", AssumptionState::expired(), false, WorkItemAssumptionStatus::awaiting},
        {"challenged soft", AssumptionState::challenged(ChallengeType::soft), true, WorkItemAssumptionStatus::blocked},
        {"challenged coordination", AssumptionState::challenged(ChallengeType::coordination), true,
         WorkItemAssumptionStatus::blocked},
        {"escalated", AssumptionState::escalated(ChallengeType::redirect), true, WorkItemAssumptionStatus::blocked},
        {"resolved stopped", AssumptionState::resolved(AssumptionResolutionOutcome::stopped), true,
         WorkItemAssumptionStatus::blocked},
        {"resolved kept", AssumptionState::resolved(AssumptionResolutionOutcome::kept), false,
         WorkItemAssumptionStatus::clear},
        {"resolved changed", AssumptionState::resolved(AssumptionResolutionOutcome::changed), false,
         WorkItemAssumptionStatus::clear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapshotBuilder builder;
        // The task is in motion and has no blocker record, so whatever blocking shows up comes
        // from the assumption alone.
        builder.add(task("work.a", WorkStatus::inMotion))
            .add(assumption("assumption.a", c.state, {WorkItemID("work.a")}));
        const auto snapshot = builder.build();
        EXPECT_EQ(blocksLinkedTasks(c.state), c.blocks);
        EXPECT_EQ(assumptionBlockedItemIDs(snapshot).contains(WorkItemID("work.a")), c.blocks);
        EXPECT_EQ(assumptionStatus(snapshot, WorkItemID("work.a")), c.status);
        // A task that no assumption links to reports none, which is distinct from clear, where
        // linked assumptions exist but are settled.
        EXPECT_EQ(assumptionStatus(snapshot, WorkItemID("work.other")), WorkItemAssumptionStatus::none);
    }
}

// With several linked assumptions the most pressing one decides: blocked outranks awaiting, and
// awaiting outranks clear. No tasks are added to these snapshots, so the status is worked out from
// the assumptions' links alone.
TEST(WorkspaceSnapshotQueries, AssumptionStatusOfSeveral) {
    const WorkItemID a("work.a");
    SnapshotBuilder blocked;
    blocked.add(assumption("assumption.1", AssumptionState::challenged(ChallengeType::soft), {a}))
        .add(assumption("assumption.2", AssumptionState::operating(), {a}));
    EXPECT_EQ(assumptionStatus(blocked.build(), a), WorkItemAssumptionStatus::blocked);

    // The settled assumption has the lower identifier and is added first, so an answer taken from
    // the first link found would be clear instead of awaiting.
    SnapshotBuilder awaiting;
    awaiting.add(assumption("assumption.1", AssumptionState::resolved(AssumptionResolutionOutcome::kept), {a}))
        .add(assumption("assumption.2", AssumptionState::expired(), {a}));
    EXPECT_EQ(assumptionStatus(awaiting.build(), a), WorkItemAssumptionStatus::awaiting);

    // Clear needs every linked assumption to be settled without stopping the work; the two
    // outcomes may differ.
    SnapshotBuilder clear;
    clear.add(assumption("assumption.1", AssumptionState::resolved(AssumptionResolutionOutcome::kept), {a}))
        .add(assumption("assumption.2", AssumptionState::resolved(AssumptionResolutionOutcome::changed), {a}));
    EXPECT_EQ(assumptionStatus(clear.build(), a), WorkItemAssumptionStatus::clear);
}

// The in-progress lane shows each rule in turn. work.new (200) comes before the tasks at 100,
// work.old and work.tieB tie at 100 and fall back to identifier text, and work.held comes last
// despite having the newest time, 999, because of its blocker record. In the backlog lane
// work.waiting follows work.backlog because 1 is older than 2, not because of its waiting status.
TEST(WorkspaceSnapshotQueries, BoardOrder) {
    SnapshotBuilder builder;
    builder.add(task("work.done", WorkStatus::complete, at(900)))
        .add(task("work.old", WorkStatus::inMotion, at(100)))
        .add(task("work.new", WorkStatus::recentlyUnblocked, at(200)))
        .add(task("work.held", WorkStatus::inMotion, at(999)))
        .add(task("work.tieB", WorkStatus::blocked, at(100)))
        .add(task("work.waiting", WorkStatus::waiting, at(1)))
        .add(task("work.backlog", WorkStatus::backlog, at(2)))
        .block("work.held", blocker(BlockerKind::review, "Review"));
    const auto snapshot = builder.build();

    // Lanes first; in a lane, unblocked before blocked, newest first, then identifier.
    EXPECT_EQ(ids(orderedWorkItems(snapshot)),
              (std::vector<std::string>{"work.backlog", "work.waiting", "work.new", "work.old", "work.tieB",
                                        "work.held", "work.done"}));
    // The same order whatever the map's iteration order: rebuild in another insertion order.
    SnapshotBuilder reversed;
    // Only the tasks are carried over by this loop, so the blocker must be added again below.
    // Without it work.held, at 999, would move to the front of its lane.
    for (auto it = snapshot.workItems.begin(); it != snapshot.workItems.end(); ++it) reversed.add(it->second);
    reversed.block("work.held", blocker(BlockerKind::review, "Review"));
    EXPECT_EQ(ids(orderedWorkItems(reversed.build())), ids(orderedWorkItems(snapshot)));
}

// Tasks tied on lane, blocking and time are ordered by identifier text. The order reads
// each identifier's first 16 bytes once and compares them before the texts, so the
// identifiers here differ around that lead: within it, just past it, as a prefix of
// another (shorter or longer than the lead), by case, and outside ASCII.
TEST(WorkspaceSnapshotQueries, BoardOrderOfTiedTasksIsIdentifierTextOrder) {
    // With the five bytes of "work." in front, the digits end at byte 15 and the letter after them
    // is byte 16. So "work.0123456789a" fills the lead exactly, and the -x and -y variants share a
    // full lead and differ only beyond it. The explicit length 7 keeps the trailing zero byte;
    // without it that string would end at the zero and repeat "work.a". The two accented entries
    // look alike when shown but hold different bytes.
    const std::vector<std::string> identifiers = {
        "",
        "w",
        "work.a",
        "work.ab",
        "work.b",
        "WORK.a",
        "work.0123456789",
        "work.0123456789a",
        "work.0123456789b",
        "work.0123456789ab",
        "work.0123456789a-x",
        "work.0123456789a-y",
        "work.0123456789a-yz",
        std::string("work.a\0", 7),
        "work.\u00e9",
        "work.e\u0301",
        "work.f",
    };
    // Runs each pair in both directions, and each identifier against itself, 17 times 17
    // comparisons in all.
    for (const auto& lhs : identifiers) {
        for (const auto& rhs : identifiers) {
            SCOPED_TRACE("'" + lhs + "' before '" + rhs + "'");
            const WorkItem left = task(lhs, WorkStatus::inMotion, at(100));
            const WorkItem right = task(rhs, WorkStatus::inMotion, at(100));
            // Status, time and the false flags are the same on both sides, which leaves the
            // identifier as the only thing that can decide. The expected value comes from the text
            // order itself, so this checks that the two functions agree and does not spell out the
            // order.
            EXPECT_EQ(boardOrderPrecedes(left, false, right, false), identifier_text_order::less(lhs, rhs));
        }
    }
}

// The first task in board order, found without sorting, is the sorted order's first in
// every case: each lane leading, blocked behind unblocked (by a blocker or by an
// assumption), ties on time broken by identifier, with and without an explicit set.
TEST(WorkspaceSnapshotQueries, FirstBoardOrderedTaskIsTheSortedOrdersFirst) {
    const std::vector<WorkItem> tasks = {
        task("work.done", WorkStatus::complete, at(900)),      task("work.old", WorkStatus::inMotion, at(100)),
        task("work.new", WorkStatus::recentlyUnblocked, at(200)), task("work.held", WorkStatus::inMotion, at(999)),
        task("work.tieB", WorkStatus::blocked, at(100)),       task("work.tieA", WorkStatus::blocked, at(100)),
        task("work.waiting", WorkStatus::waiting, at(1)),      task("work.backlog", WorkStatus::backlog, at(2)),
        task("work.linked", WorkStatus::backlog, at(5)),
    };
    // With no tasks there is no first one, so the answer is an empty optional and not a blank
    // identifier.
    EXPECT_EQ(firstBoardOrderedWorkItemID(WorkspaceSnapshot::empty()), std::nullopt);
    // Every suffix of the list, so that each task in turn is the one that leads.
    for (std::size_t from = 0; from < tasks.size(); ++from) {
        SnapshotBuilder builder;
        for (std::size_t i = from; i < tasks.size(); ++i) builder.add(tasks[i]);
        // Added for every suffix, including those that no longer hold work.held; a blocker record
        // does not need its task to be present.
        builder.block("work.held", blocker(BlockerKind::review, "Review"));
        builder.add(assumption("assumption.a", AssumptionState::challenged(ChallengeType::soft),
                               {WorkItemID("work.linked")}));
        const auto snapshot = builder.build();
        // The task count tells the suffixes apart in a failure: 9 is the whole list, 1 is
        // work.linked alone.
        SCOPED_TRACE(snapshot.workItems.size());
        const auto sorted = sortedWorkItemIDs(snapshot);
        // Stops the test before front() is called, which is undefined on an empty list.
        ASSERT_FALSE(sorted.empty());
        EXPECT_EQ(firstBoardOrderedWorkItemID(snapshot), sorted.front());
        const std::unordered_set<WorkItemID> none;
        // The empty set changes who leads. With the computed set work.linked is held by its
        // assumption and work.backlog (time 2) goes ahead of it; with no assumption counted,
        // work.linked wins on its newer time, 5.
        EXPECT_EQ(firstBoardOrderedWorkItemID(snapshot, &none), sortedWorkItemIDs(snapshot, &none).front());
    }
}

TEST(WorkspaceSnapshotQueries, SortingWithAnExplicitAssumptionSet) {
    SnapshotBuilder builder;
    builder.add(task("work.a", WorkStatus::inMotion, at(300)))
        .add(task("work.b", WorkStatus::inMotion, at(200)))
        .add(assumption("assumption.a", AssumptionState::challenged(ChallengeType::soft), {WorkItemID("work.a")}));
    const auto snapshot = builder.build();
    EXPECT_EQ(ids(orderedWorkItems(snapshot)), (std::vector<std::string>{"work.b", "work.a"}));
    const std::unordered_set<WorkItemID> none;
    EXPECT_EQ(ids(sortedWorkItems(snapshot, &none)), (std::vector<std::string>{"work.a", "work.b"}));
}

// assumption.c leads with the newest time, 20, and the tie at 10 is settled by identifier, against
// the order in which the two were added.
TEST(WorkspaceSnapshotQueries, OrderedAssumptionsNewestFirstThenIdentifier) {
    SnapshotBuilder builder;
    builder.add(assumption("assumption.b", AssumptionState::operating(), {}, at(10)))
        .add(assumption("assumption.a", AssumptionState::operating(), {}, at(10)))
        .add(assumption("assumption.c", AssumptionState::operating(), {}, at(20)));
    std::vector<std::string> order;
    for (const auto& a : orderedAssumptions(builder.build())) order.push_back(a.id.rawValue);
    EXPECT_EQ(order, (std::vector<std::string>{"assumption.c", "assumption.a", "assumption.b"}));
}

// The result follows the requested list, not the people map. An unknown identifier such as
// person.x is dropped without leaving a gap, so positions in the result need not match positions
// in the request.
TEST(WorkspaceSnapshotQueries, PeopleForIdentifiersKeepOrderAndRepeats) {
    SnapshotBuilder builder;
    builder.add(person("person.a", "Ada")).add(person("person.b", "Bo"));
    const auto found = people(builder.build(), {PersonID("person.b"), PersonID("person.a"), PersonID("person.x"),
                                                PersonID("person.b")});
    std::vector<std::string> names;
    for (const auto& p : found) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Bo", "Ada", "Bo"}));
}

TEST(WorkspaceSnapshotQueries, AttachmentBlobSetsByStorage) {
    // Gives the attachments the same task, filename and size, so that blob and storage kind are
    // what tells them apart.
    const auto attachment = [](const char* blob, AttachmentStorageKind kind) {
        TaskAttachment a;
        a.id = AttachmentID(std::string("attachment.") + blob);
        a.workItemID = WorkItemID("work.a");
        a.blobID = AttachmentBlobID(blob);
        a.filename = "file.txt";
        a.byteSize = 1;
        a.storageKind = kind;
        return a;
    };
    // Of the three remote kinds only remoteAvailable puts its blob in the cache set; pending and
    // missing ones are left out, and none of the three counts as local.
    WorkspaceSnapshot remoteOnly;
    remoteOnly.attachmentsByWorkItem[WorkItemID("work.a")] = {attachment("pending", AttachmentStorageKind::remotePending),
                                                             attachment("missing", AttachmentStorageKind::remoteMissing),
                                                             attachment("available", AttachmentStorageKind::remoteAvailable)};
    EXPECT_FALSE(hasLocalAttachments(remoteOnly));
    EXPECT_TRUE(referencedLocalAttachmentBlobIDs(remoteOnly).empty());
    EXPECT_EQ(referencedAttachmentCacheBlobIDs(remoteOnly),
              (std::unordered_set<AttachmentBlobID>{AttachmentBlobID("available")}));

    WorkspaceSnapshot withLocal = remoteOnly;
    // Two attachments share one blob, and the expected sets hold it once.
    withLocal.attachmentsByWorkItem[WorkItemID("work.b")] = {attachment("local", AttachmentStorageKind::local),
                                                            attachment("local", AttachmentStorageKind::local)};
    EXPECT_TRUE(hasLocalAttachments(withLocal));
    EXPECT_EQ(referencedLocalAttachmentBlobIDs(withLocal), (std::unordered_set<AttachmentBlobID>{AttachmentBlobID("local")}));
    // The cache set is wider than the local one: it holds local blobs as well as available remote
    // ones, so the two can't stand in for each other.
    EXPECT_EQ(referencedAttachmentCacheBlobIDs(withLocal),
              (std::unordered_set<AttachmentBlobID>{AttachmentBlobID("available"), AttachmentBlobID("local")}));
}

}  // namespace workspace_snapshot_queries_tests
}  // namespace dovede
