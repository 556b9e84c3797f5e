/*
 * Runs a WorkspaceDispatcher over a real JSON event log in a temporary folder, with a clock that
 * stands still and counted identifiers, so that expected events, identifiers and file contents can
 * be written out exactly. A command goes in with a snapshot; the dispatcher mints identifiers,
 * appends the resulting events to the log, and gives back a snapshot whose history must equal what
 * the log reads back. The fixture shares its log, clock and identifier source with the dispatcher
 * by pointer, so a test can read their counters or arm a failure between two calls. Identifier
 * numbers run on through a whole test, so the order of dispatches decides the names that later
 * assertions expect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/reducers/WorkspaceReducer.hpp"
#include "core/seeds/IntroductionWorkspaceFactory.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/projects/WorkspaceDispatcher.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace workspace_dispatcher_tests {

using testing::readFile;
using testing::TemporaryFolder;
using Command = WorkspaceCommand;

// Called without an argument this is the very instant FixedClock returns, which is why an event's
// occurredAt can be compared with at().
Instant at(std::int64_t seconds = 0) { return Instant::fromReferenceSeconds(801144000).addingSeconds(seconds); }

// Time stands still here, and each reading is counted so that a test can show how often the
// dispatcher asks for it.
struct FixedClock : WorkspaceClock {
    Instant value = at();
    // Mutable because now() is const in the interface and still has to count.
    mutable int reads = 0;
    Instant now() const override {
        ++reads;
        return value;
    }
};

// Predictable identifiers ("event.1", "work.2", …, one counter for all kinds), with a
// record of what was minted in which order.
struct CountingIDGenerator : WorkspaceIDGenerating {
    // Never reset, not even by take(), so numbers keep rising across the commands of one test.
    int counter = 0;
    std::vector<std::string> minted;

    // The counter is raised before use, so the first identifier ends in 1. With the counter at 1,
    // next("work") records and returns "work.2".
    std::string next(const std::string& prefix) {
        minted.push_back(prefix + "." + std::to_string(++counter));
        return minted.back();
    }
    WorkspaceCommandID commandID() override { return WorkspaceCommandID(next("command")); }
    WorkspaceEventID eventID() override { return WorkspaceEventID(next("event")); }
    ProjectID projectID() override { return ProjectID(next("project")); }
    WorkItemID workItemID() override { return WorkItemID(next("work")); }
    PersonID personID() override { return PersonID(next("person")); }
    MeetingID meetingID() override { return MeetingID(next("meeting")); }
    AssumptionID assumptionID() override { return AssumptionID(next("assumption")); }
    ChallengeID challengeID() override { return ChallengeID(next("challenge")); }
    ThreadEntryID threadEntryID() override { return ThreadEntryID(next("thread")); }
    AttachmentID attachmentID() override { return AttachmentID(next("attachment")); }
    // The prefix uses a hyphen, not a dot, so cutting an identifier at its last dot still leaves
    // the whole kind, "attachment-blob".
    AttachmentBlobID attachmentBlobID() override { return AttachmentBlobID(next("attachment-blob")); }

    // Hands over the record and leaves it empty, so the next call shows just what was minted since
    // this one. Tests also call it and drop the result to clear out the identifiers of their
    // setup.
    std::vector<std::string> take() { return std::exchange(minted, {}); }
};

// The real file log, which can be told to fail its next append.
struct FlakyLog : WorkspaceEventLogging {
    explicit FlakyLog(std::filesystem::path url) : file(std::move(url)) {}
    JSONWorkspaceEventLog file;
    // Good for one append: append() clears it as it reads it, so the append after a failed one
    // reaches the file again.
    bool failNextAppend = false;
    // Counts attempts, including those made to fail.
    int appends = 0;

    std::expected<std::vector<WorkspaceEvent>, WorkspaceEventLogError> loadEvents() const override {
        return file.loadEvents();
    }
    // The failure is returned before the real log is reached, so the file keeps its bytes, as
    // after a write that never started. Otherwise both lists pass through unchanged: the new
    // events, then the history they are added to.
    std::expected<void, WorkspaceEventLogError> append(const std::vector<WorkspaceEvent>& events,
                                                       const std::vector<WorkspaceEvent>& to) override {
        ++appends;
        if (std::exchange(failNextAppend, false)) return std::unexpected(WorkspaceEventLogError::writeFailed("Disk full."));
        return file.append(events, to);
    }
};

// Member order matters: the log takes its path from the folder, and the dispatcher takes the log,
// clock and ids, so each must be declared after what it is built from. The folder, declared first,
// is also destroyed last.
struct DispatcherTest : ::testing::Test {
    TemporaryFolder folder;
    std::shared_ptr<FlakyLog> log = std::make_shared<FlakyLog>(folder / "workspace-events.json");
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
    std::shared_ptr<CountingIDGenerator> ids = std::make_shared<CountingIDGenerator>();
    WorkspaceDispatcher dispatcher{log, clock, ids};

    // The raw text, not the parsed events, so a before and after comparison also catches a rewrite
    // that would parse to the same history.
    std::string fileText() const { return readFile(folder / "workspace-events.json"); }

    // Setup step for commands that must succeed and record something. It uses EXPECT because a
    // fatal ASSERT cannot be used in a function that returns a value; on failure it falls back to
    // the snapshot it was given, so the test goes on without reading an absent result.
    WorkspaceSnapshot changed(const WorkspaceCommand& command, const WorkspaceSnapshot& against) {
        auto result = dispatcher.dispatch(command, against);
        EXPECT_TRUE(result) << result.error().errorDescription();
        EXPECT_TRUE(result && result->isChanged());
        return result ? result->snapshot() : against;
    }
};

// Costs two identifiers when dispatched, one for the event and one for the task. The command
// identifier matters to the tests: dispatching the same one again counts as already recorded.
Command createTask(const char* commandID, const char* title) {
    return Command::CreateWorkItem{WorkspaceCommandID(commandID), title, "", WorkStatus::inMotion, ""};
}

// One command that yields two events, so it costs three identifiers: two for events and one for
// the task.
Command createBlockedTask(const char* commandID, const char* title) {
    return Command::CreateWorkItemWithBlocker{
        WorkspaceCommandID(commandID), title, "", WorkStatus::blocked, "", BlockerKind::dependency, "Waiting", {}};
}

TEST_F(DispatcherTest, AChangeIsOnDiskBeforeItsSnapshotIsReturned) {
    auto result = dispatcher.dispatch(createTask("command.a", "Write the brief"), WorkspaceSnapshot::empty());
    ASSERT_TRUE(result) << result.error().errorDescription();
    const auto* change = result->changedResult();
    ASSERT_NE(change, nullptr);
    // The event identifier is minted before the task's, and both draw on one counter, hence 1 and
    // then 2.
    EXPECT_EQ(ids->take(), (std::vector<std::string>{"event.1", "work.2"}));
    // One reading serves the whole command.
    EXPECT_EQ(clock->reads, 1);
    ASSERT_EQ(change->events.size(), 1u);
    EXPECT_EQ(change->events[0].id(), WorkspaceEventID("event.1"));
    EXPECT_EQ(change->events[0].occurredAt(), at());
    EXPECT_TRUE(change->snapshot.workItems.contains(WorkItemID("work.2")));
    // The command started from an empty snapshot, so the history is exactly this change.
    EXPECT_EQ(change->snapshot.eventHistory, change->events);
    // This comparison holds only if the load succeeded and the events are equal, so a log that
    // cannot be read fails here too.
    EXPECT_EQ(log->loadEvents(), change->snapshot.eventHistory);

    // The next change is appended to the history of the snapshot it was given.
    auto second = dispatcher.dispatch(createTask("command.b", "Book the room"), change->snapshot);
    ASSERT_TRUE(second && second->isChanged());
    std::vector<WorkspaceEvent> expected = change->events;
    expected.insert(expected.end(), second->changedResult()->events.begin(), second->changedResult()->events.end());
    EXPECT_EQ(second->snapshot().eventHistory, expected);
    // What is rebuilt from the log must match what the caller was handed, or a restart would show
    // a different project.
    EXPECT_EQ(dispatcher.loadSnapshot(), second->snapshot());
}

TEST_F(DispatcherTest, NothingToRecordReturnsTheSnapshotAndWritesNothing) {
    const auto command = createTask("command.a", "Write the brief");
    const auto snapshot = changed(command, WorkspaceSnapshot::empty());
    const std::string before = fileText();
    // Clears event.1 and work.2, leaving the record to the repeated command.
    ids->take();
    // Comparing the text alone would miss a rewrite with identical bytes; the count of appends
    // shows that the log was not asked at all.
    const int appends = log->appends;

    auto again = dispatcher.dispatch(command, snapshot);  // the command is already recorded
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, DispatchResult::noChange(snapshot));
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(log->appends, appends);
    EXPECT_EQ(ids->take(), (std::vector<std::string>{"event.3", "work.4"})) << "identifiers are spent anyway";
}

TEST_F(DispatcherTest, ARefusedCommandTouchesNeitherFileNorSnapshot) {
    const auto snapshot = changed(createTask("command.a", "Write the brief"), WorkspaceSnapshot::empty());
    const std::string before = fileText();
    ids->take();

    auto refused =
        dispatcher.dispatch(Command::MoveItem{WorkspaceCommandID("command.b"), WorkItemID("work.missing"),
                                              WorkStatus::complete},
                            snapshot);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), WorkspaceDispatchError{CommandValidationError::itemNotFound(WorkItemID("work.missing"))});
    EXPECT_EQ(refused.error().errorDescription(),
              CommandValidationError::itemNotFound(WorkItemID("work.missing")).errorDescription());
    EXPECT_EQ(fileText(), before);
    // Minting comes before validation, so even a refused move uses up an event identifier. The
    // first command took 1 and 2, so this one is 3.
    EXPECT_EQ(ids->take(), std::vector<std::string>{"event.3"});
}

TEST_F(DispatcherTest, MintsTheEventIdentifiersThenWhatTheKindNeeds) {
    auto snapshot = changed(createBlockedTask("command.a", "First"), WorkspaceSnapshot::empty());
    EXPECT_EQ(ids->take(), (std::vector<std::string>{"event.1", "event.2", "work.3"}))
        << "a task with a blocker: two events and the task, nothing else";
    snapshot = changed(createBlockedTask("command.b", "Second"), snapshot);
    // Discards event.4, event.5 and work.6. That makes the second task work.6, the identifier
    // named in the deletion below.
    ids->take();

    // Deleting two blocked tasks clears both blockers first: three events, taken by position.
    const Command deletion = Command::DeleteWorkItems{WorkspaceCommandID("command.c"),
                                                      {WorkItemID("work.3"), WorkItemID("work.6")}};
    // Two cleared blockers and one deletion make three; the count depends on the snapshot, since
    // it is there that the blockers are found.
    ASSERT_EQ(deletion.eventIDCount(snapshot), 3);
    auto result = dispatcher.dispatch(deletion, snapshot);
    ASSERT_TRUE(result && result->isChanged());
    EXPECT_EQ(ids->take(), (std::vector<std::string>{"event.7", "event.8", "event.9"}));
    std::vector<std::string> eventIDs;
    for (const auto& event : result->changedResult()->events) eventIDs.push_back(event.id().rawValue);
    EXPECT_EQ(eventIDs, (std::vector<std::string>{"event.7", "event.8", "event.9"}));
    snapshot = result->snapshot();

    struct Case {
        const char* name;
        Command command;
        std::vector<std::string> minted;
    };
    // It already carries an identifier of its own, yet the dispatcher is expected to mint a fresh
    // one for the attachment and another for its blob.
    const TaskAttachment attachment{.id = AttachmentID("attachment.given"),
                                    .workItemID = WorkItemID("work.missing"),
                                    .filename = "notes.txt",
                                    .byteSize = 10};
    // The expected kinds are in minting order, the event first. Several commands name tasks or
    // assumptions that do not exist, which does not matter because minting happens before the
    // refusal.
    const std::vector<Case> cases = {
        {"new person", Command::UpsertPerson{WorkspaceCommandID("command.p1"), {}, "Ann", "Lead", {}},
         {"event", "person"}},
        {"known person", Command::UpsertPerson{WorkspaceCommandID("command.p2"), PersonID("person.x"), "Ann", "Lead", {}},
         {"event"}},
        {"new meeting",
         Command::UpsertMeeting{WorkspaceCommandID("command.m1"), {}, "Sync", MeetingMomentumEffect{}, {}, at(), 30, ""},
         {"event", "meeting"}},
        {"attachment", Command::AddAttachment{WorkspaceCommandID("command.t"), WorkItemID("work.missing"), attachment},
         {"event", "attachment", "attachment-blob"}},
        {"comment",
         Command::CommentOnAssumption{WorkspaceCommandID("command.c1"), AssumptionID("assumption.x"), {}, "Hm"},
         {"event", "thread"}},
        {"clear blocker", Command::ClearBlocker{WorkspaceCommandID("command.cb"), WorkItemID("work.missing")},
         {"event"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (void)dispatcher.dispatch(c.command, snapshot);  // refused or not: what was minted is the point
        std::vector<std::string> kinds;
        // Numbers depend on the cases that ran earlier, so they are cut off: "person.11" would
        // become "person".
        for (const auto& minted : ids->take()) kinds.push_back(minted.substr(0, minted.rfind('.')));
        EXPECT_EQ(kinds, c.minted);
    }
}

// A failed append must leave the caller able to carry on from the snapshot it already holds.
TEST_F(DispatcherTest, AFailedWriteKeepsTheOldSnapshotAndFile) {
    const auto snapshot = changed(createTask("command.a", "Write the brief"), WorkspaceSnapshot::empty());
    const std::string before = fileText();

    log->failNextAppend = true;
    auto failed = dispatcher.dispatch(createTask("command.b", "Lost"), snapshot);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), WorkspaceDispatchError{WorkspaceEventLogError::writeFailed("Disk full.")});
    EXPECT_EQ(failed.error().errorDescription(), "Workspace changes could not be saved. Disk full.");
    EXPECT_EQ(fileText(), before);

    // A later dispatch against the old snapshot writes the old history and its own events.
    auto next = dispatcher.dispatch(createTask("command.c", "Kept"), snapshot);
    ASSERT_TRUE(next && next->isChanged());
    auto stored = log->loadEvents();
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, next->snapshot().eventHistory);
    // The first task and "Kept"; nothing of "Lost" has slipped in.
    EXPECT_EQ(stored->size(), 2u);
}

// The store's road: the change is made to the snapshot itself, and only after the log
// holds it; a refusal, nothing to record or a failed append leave the snapshot as it was.
TEST_F(DispatcherTest, ApplyingInPlaceChangesTheSnapshotOnlyOnceTheLogHoldsTheChange) {
    WorkspaceSnapshot snapshot = changed(createTask("command.a", "Write the brief"), WorkspaceSnapshot::empty());
    // A copy, because apply() works on the snapshot it is given and would leave nothing to compare
    // with.
    const WorkspaceSnapshot first = snapshot;
    const std::string before = fileText();

    log->failNextAppend = true;
    auto failed = dispatcher.apply(createTask("command.b", "Lost"), snapshot);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().errorDescription(), "Workspace changes could not be saved. Disk full.");
    EXPECT_EQ(snapshot, first);
    EXPECT_EQ(fileText(), before);

    // A title of blanks is refused by validation, before the log is involved.
    auto refused = dispatcher.apply(createTask("command.c", "  "), snapshot);
    ASSERT_FALSE(refused);
    EXPECT_EQ(snapshot, first);

    // The command identifier is already in the history. That is a success with no events, which a
    // caller can tell apart from a refusal.
    auto nothing = dispatcher.apply(createTask("command.a", "Write the brief"), snapshot);
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());
    EXPECT_EQ(snapshot, first);
    EXPECT_EQ(fileText(), before);

    auto applied = dispatcher.apply(createBlockedTask("command.d", "Kept"), snapshot);
    ASSERT_TRUE(applied) << applied.error().errorDescription();
    ASSERT_EQ(applied->size(), 2u);
    // Built from the earlier copy, since the snapshot itself already holds the new events by now.
    std::vector<WorkspaceEvent> history = first.eventHistory;
    history.insert(history.end(), applied->begin(), applied->end());
    EXPECT_EQ(snapshot.eventHistory, history);
    EXPECT_EQ(dispatcher.loadSnapshot(), snapshot);
    // Changing the snapshot in place must end in the same state as replaying the whole history
    // from the start.
    EXPECT_EQ(snapshot, WorkspaceReducer::replay(history));
}

TEST_F(DispatcherTest, TheRealFileFailingReachesTheCallerAsAWriteFailure) {
    const auto snapshot = changed(createTask("command.a", "Write the brief"), WorkspaceSnapshot::empty());
    const std::string before = fileText();
    // Puts a folder with a file in it at this temporary name beside the log, so the append fails
    // in the real file code and not in FlakyLog.
    testing::writeFile(folder / ".workspace-events.json.tmp/blocking", "x");

    auto failed = dispatcher.dispatch(createTask("command.b", "Lost"), snapshot);
    ASSERT_FALSE(failed);
    // A null pointer here would mean the error came from somewhere other than the log, so this is
    // checked before it is followed.
    ASSERT_NE(failed.error().eventLogError(), nullptr);
    EXPECT_TRUE(std::holds_alternative<WorkspaceEventLogError::WriteFailed>(failed.error().eventLogError()->value));
    EXPECT_EQ(fileText(), before);
}

TEST_F(DispatcherTest, SeedsTheIntroductionOnceAndOnlyIntoAnEmptyProject) {
    const IntroductionSeedCommand seed{IntroductionWorkspaceFactory::version1CommandID, "Ada", "ada@example.com", 1};
    auto seeded = dispatcher.seedIntroduction(seed, WorkspaceSnapshot::empty());
    ASSERT_TRUE(seeded) << seeded.error().errorDescription();
    ASSERT_TRUE(seeded->isChanged());
    EXPECT_TRUE(ids->take().empty()) << "the seed carries its own identifiers";
    EXPECT_EQ(log->loadEvents(), seeded->snapshot().eventHistory);

    const std::string before = fileText();
    // The same seed against the snapshot it produced is a repeat, not a refusal, although that
    // project is no longer empty.
    auto again = dispatcher.seedIntroduction(seed, seeded->snapshot());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, DispatchResult::noChange(seeded->snapshot()));
    EXPECT_EQ(fileText(), before);

    // Starting over from an empty snapshot gives a history with a task and no seed, so the seed
    // cannot pass as a repeat and must be refused.
    const auto busy = changed(createTask("command.a", "Existing"), WorkspaceSnapshot::empty());
    auto refused = dispatcher.seedIntroduction(seed, busy);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().errorDescription(), "Start Here can only be prepared in an empty project.");
}

}  // namespace workspace_dispatcher_tests
}  // namespace dovede
