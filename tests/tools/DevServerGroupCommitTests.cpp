// Appends that arrive together are committed in one transaction: each is answered only
// after the commit that holds it, a refused append joins no group and waits for none, a
// write that cannot be stored is left out alone, and a failed commit acknowledges none of
// its group (and leaves memory as it was).
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <expected>
#include <future>
#include <map>
#include <utility>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/models/workspace/UUIDWorkspaceIDGenerator.hpp"
#include "core/models/commands/WorkspaceCommand.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/support/identity/Uuid.hpp"
#include "devserver/EventGroupCommitter.hpp"
#include "devserver/ProjectLogs.hpp"
#include "devserver/WorkspaceDatabase.hpp"
#include "support/ScratchFolder.hpp"

namespace dovede::devserver {
namespace {

using Outcome = std::expected<AppendOutcome, AppendRefusal>;

// The database's group write behind a gate: a group can be held at the gate while later
// writes gather, and groups can be made to fail. Records each group's size.
class GatedCommit {
public:
    explicit GatedCommit(WorkspaceDatabase*& database) : database_(database) {}

    EventGroupCommitter::Committing committing() {
        return [this](std::span<const WorkspaceDatabase::EventWrite* const> writes) {
            std::unique_lock lock(mutex_);
            sizes_.push_back(writes.size());
            if (holdNext_) {
                holdNext_ = false;
                holding_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return !holding_; });
            }
            if (failing_ || failHeld_) {
                failHeld_ = false;
                return std::vector<bool>(writes.size(), false);
            }
            lock.unlock();
            return database_->appendEventGroup(writes);
        };
    }
    // The next group waits at the gate until `release`.
    void holdNext() {
        std::lock_guard lock(mutex_);
        holdNext_ = true;
    }
    void waitUntilHolding() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return holding_; });
    }
    void release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }
    void setFailing(bool failing) {
        std::lock_guard lock(mutex_);
        failing_ = failing;
    }
    // The group held at the gate fails once released; later groups do not.
    void failHeldGroup() {
        std::lock_guard lock(mutex_);
        failHeld_ = true;
    }
    std::vector<std::size_t> sizes() {
        std::lock_guard lock(mutex_);
        return sizes_;
    }

private:
    WorkspaceDatabase*& database_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holdNext_ = false;
    bool holding_ = false;
    bool failing_ = false;
    bool failHeld_ = false;
    std::vector<std::size_t> sizes_;
};

struct GroupCommitFixture {
    testing::ScratchFolder folder;
    std::unique_ptr<WorkspaceDatabase> database;
    WorkspaceDatabase* databasePointer = nullptr;
    GatedCommit gate{databasePointer};
    std::unique_ptr<ProjectLogs> logs;
    std::string userID = UUID::random().uuidString();
    std::string workspaceID = UUID::random().lowercaseString();
    std::vector<std::string> projects;

    explicit GroupCommitFixture(int projectCount,
                                std::chrono::microseconds turnHold = ProjectLogs::defaultTurnHold,
                                std::chrono::milliseconds turnWait = ProjectLogs::defaultTurnWait,
                                ProjectLogs::TurnHooks hooks = {}) {
        database = std::move(*WorkspaceDatabase::open(folder.path()));
        databasePointer = database.get();
        logs = std::make_unique<ProjectLogs>(*database, gate.committing(), turnHold, turnWait, std::move(hooks));
        for (int index = 0; index < projectCount; ++index) {
            const std::string ownWorkspace = index == 0 ? workspaceID : UUID::random().lowercaseString();
            const std::string projectID = UUID::random().lowercaseString();
            const bool created = database->createWorkspace(
                StoredWorkspace{ownWorkspace, "Launch", userID, std::nullopt, 1, 1, std::nullopt, std::nullopt},
                StoredMember{UUID::random().lowercaseString(), ownWorkspace, userID, "owner", "person.1", 1},
                StoredProject{projectID, ownWorkspace, "client." + std::to_string(index), "Project", "personal", 2, 1, 1},
                std::nullopt, {});
            if (!created || logs->load(projectID, "personal")) throw std::runtime_error("project not created");
            projects.push_back(projectID);
        }
    }

    ~GroupCommitFixture() {
        // A failed assertion may leave writers behind the gate.
        gate.release();
        joinWriters();
    }

    // Sent by `actor` (canonical UUID text) when one is given, else by the fixture's account.
    Outcome append(int project, std::int64_t base, const std::string& commandID, const std::string& title = "Task",
                   const std::string& contract = "dovede.lifecycle.v2", const std::string& actor = "") {
        const AppendRequest request{workspaceID,
                                    projects[static_cast<std::size_t>(project)],
                                    actor.empty() ? userID : actor,
                                    true,
                                    SharedWorkspace{},
                                    base,
                                    WorkspaceCommand::CreateWorkItem{WorkspaceCommandID(commandID), title, "",
                                                                     WorkStatus::backlog, ""},
                                    contract,
                                    Instant::fromUnixSeconds(std::int64_t{1'700'000'000})};
        return logs->append(request);
    }

    std::size_t storedEvents(int project) { return database->events(projects[static_cast<std::size_t>(project)], 0).size(); }

    // Waits (without sleeping) until `count` writes wait for their group's commit.
    void waitForWaitingWrites(std::size_t count) {
        while (logs->writesWaitingForCommit() < count) std::this_thread::yield();
    }

    // Appends to projects 0 … count - 1 on threads of their own, with base 0 and the given
    // command id: the first is held in its commit while the others gather behind it.
    // Each outcome lands at its project's place once `joinWriters` returns.
    void appendBehindAHeldCommit(int count, const std::string& commandID) {
        outcomes.assign(static_cast<std::size_t>(count), std::nullopt);
        gate.holdNext();
        for (int project = 0; project < count; ++project) {
            writers.emplace_back(
                [this, project, commandID] { outcomes[static_cast<std::size_t>(project)] = append(project, 0, commandID); });
            if (project == 0) gate.waitUntilHolding();
        }
        waitForWaitingWrites(static_cast<std::size_t>(count - 1));
    }
    void joinWriters() {
        for (auto& writer : writers) writer.join();
        writers.clear();
    }
    std::vector<std::optional<Outcome>> outcomes;
    std::vector<std::thread> writers;
};

TEST(DevServerGroupCommit, AppendsThatArriveTogetherShareOneCommitAndRefusalsWaitForNone) {
    GroupCommitFixture f(5);
    ASSERT_TRUE(f.append(4, 0, "recorded.1", "Recorded"));

    // One append is held in its commit; three more, to other projects, gather meanwhile.
    f.appendBehindAHeldCommit(4, "first.0");

    // Refusals and a replay are answered at once, while the commit is still held.
    const Outcome stale = f.append(4, 0, "late.1");
    ASSERT_FALSE(stale);
    EXPECT_EQ(stale.error().code, "STALE_SEQUENCE");
    const Outcome reused = f.append(4, 1, "recorded.1", "Another change");
    ASSERT_FALSE(reused);
    EXPECT_EQ(reused.error().code, "COMMAND_ID_CONFLICT");
    const Outcome replayed = f.append(4, 1, "recorded.1", "Recorded");
    ASSERT_TRUE(replayed);
    EXPECT_TRUE(replayed->envelopes.empty());
    for (const auto& outcome : f.outcomes) EXPECT_FALSE(outcome.has_value());

    f.gate.release();
    f.joinWriters();
    for (int project = 0; project <= 3; ++project) {
        SCOPED_TRACE(project);
        const auto& outcome = f.outcomes[static_cast<std::size_t>(project)];
        ASSERT_TRUE(outcome && *outcome);
        EXPECT_EQ((*outcome)->latestSequence, 1);
        EXPECT_EQ((*outcome)->envelopes.size(), 1u);
        EXPECT_EQ(f.storedEvents(project), 1u);
    }
    // The first append alone, the held one alone, then the three that gathered together.
    EXPECT_EQ(f.gate.sizes(), (std::vector<std::size_t>{1, 1, 3}));
    EXPECT_EQ(f.storedEvents(4), 1u);
}

TEST(DevServerGroupCommit, AFailedCommitAcknowledgesNoneOfItsGroup) {
    GroupCommitFixture f(3);
    f.appendBehindAHeldCommit(3, "change.1");
    f.gate.setFailing(true);
    f.gate.release();
    f.joinWriters();
    EXPECT_EQ(f.gate.sizes(), (std::vector<std::size_t>{1, 2}));
    for (int project = 0; project <= 2; ++project) {
        SCOPED_TRACE(project);
        const auto& outcome = f.outcomes[static_cast<std::size_t>(project)];
        ASSERT_TRUE(outcome && !*outcome);
        EXPECT_EQ(outcome->error().status, 500);
        EXPECT_EQ(outcome->error().message, "The change could not be saved.");
        EXPECT_EQ(f.storedEvents(project), 0u);
        EXPECT_EQ(f.logs->latestSequence(f.projects[static_cast<std::size_t>(project)]), 0);
    }

    // Memory did not run ahead of the disk: the same append is taken again as new.
    f.gate.setFailing(false);
    const Outcome again = f.append(1, 0, "change.1");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->latestSequence, 1);
    EXPECT_EQ(again->envelopes.size(), 1u);
    EXPECT_EQ(f.storedEvents(1), 1u);
}

TEST(DevServerGroupCommit, AWriteThatCannotBeStoredIsLeftOutOfItsGroupAlone) {
    GroupCommitFixture f(3);
    ASSERT_TRUE(f.append(1, 0, "taken.1"));
    const auto write = [&](int project, std::int64_t first, const std::string& commandID) {
        return WorkspaceDatabase::EventWrite{f.projects[static_cast<std::size_t>(project)], first, {"{}"}, 2,
                                             WorkspaceDatabase::RecordedCommand{commandID, "digest"}};
    };
    struct Case {
        std::string name;
        WorkspaceDatabase::EventWrite clash;
    };
    const std::vector<Case> cases = {
        {"a sequence already taken", write(1, 1, "other.1")},
        {"a command id already recorded", write(1, 2, "taken.1")},
        {"a project that does not exist", WorkspaceDatabase::EventWrite{"no-such-project", 1, {"{}"}, 2, std::nullopt}},
    };
    std::int64_t next = 1;
    std::size_t followed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = write(0, next, "before." + std::to_string(next));
        const auto after = write(2, next, "after." + std::to_string(next));
        const std::vector<const WorkspaceDatabase::EventWrite*> group = {&before, &c.clash, &after};
        EXPECT_EQ(f.database->appendEventGroup(group), (std::vector<bool>{true, false, true}));
        ++next;
        EXPECT_EQ(f.storedEvents(0), static_cast<std::size_t>(next - 1));
        EXPECT_EQ(f.storedEvents(1), 1u + followed);
        EXPECT_EQ(f.storedEvents(2), static_cast<std::size_t>(next - 1));
        // Alone in its group (no savepoint around it), it leaves nothing behind either, and
        // the next write alone is stored.
        const std::vector<const WorkspaceDatabase::EventWrite*> alone = {&c.clash};
        EXPECT_EQ(f.database->appendEventGroup(alone), (std::vector<bool>{false}));
        EXPECT_EQ(f.storedEvents(1), 1u + followed);
        if (c.clash.command && c.clash.command->commandID != "taken.1") {
            EXPECT_FALSE(f.database->commandDigest(c.clash.projectID, c.clash.command->commandID));
        }
        ++followed;
        const auto following = write(1, 100 + static_cast<std::int64_t>(followed), "following." + std::to_string(followed));
        const std::vector<const WorkspaceDatabase::EventWrite*> single = {&following};
        EXPECT_EQ(f.database->appendEventGroup(single), (std::vector<bool>{true}));
        EXPECT_EQ(f.storedEvents(1), 1u + followed);
    }
}

TEST(DevServerGroupCommit, EveryWriterIsAnsweredWhenMoreArriveThanAGroupHolds) {
    std::mutex mutex;
    std::vector<std::size_t> sizes;
    EventGroupCommitter committer(
        [&](std::span<const WorkspaceDatabase::EventWrite* const> writes) {
            std::lock_guard lock(mutex);
            sizes.push_back(writes.size());
            std::vector<bool> stored;
            for (const auto* write : writes) stored.push_back(write->firstSequence % 2 == 0);
            return stored;
        },
        2);
    std::vector<WorkspaceDatabase::EventWrite> writes(9);
    std::vector<int> answers(writes.size(), -1);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < writes.size(); ++index) {
        writes[index].firstSequence = static_cast<std::int64_t>(index);
        threads.emplace_back([&, index] {
            const auto outcome = committer.commit(writes[index], std::chrono::steady_clock::now() + std::chrono::hours(1));
            answers[index] = outcome == EventGroupCommitter::Outcome::stored ? 1 : 0;
        });
    }
    for (auto& thread : threads) thread.join();
    for (std::size_t index = 0; index < writes.size(); ++index) EXPECT_EQ(answers[index], index % 2 == 0 ? 1 : 0) << index;
    std::size_t total = 0;
    for (std::size_t size : sizes) {
        EXPECT_LE(size, 2u);
        total += size;
    }
    EXPECT_EQ(total, writes.size());
}

TEST(DevServerGroupCommit, AWriteWhoseGroupHasNotStartedByItsDeadlineLeavesTheQueueUnwritten) {
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false;
    bool released = false;
    std::vector<std::int64_t> committed;
    EventGroupCommitter committer([&](std::span<const WorkspaceDatabase::EventWrite* const> writes) {
        std::unique_lock lock(mutex);
        for (const auto* write : writes) committed.push_back(write->firstSequence);
        if (!holding) {
            holding = true;
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
        return std::vector<bool>(writes.size(), true);
    });
    const auto later = std::chrono::steady_clock::now() + std::chrono::hours(1);
    WorkspaceDatabase::EventWrite held;
    held.firstSequence = 1;
    std::thread first([&] { EXPECT_EQ(committer.commit(held, later), EventGroupCommitter::Outcome::stored); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return holding; });
    }
    // Queued behind the group held in its commit, past its deadline: it leaves unwritten.
    WorkspaceDatabase::EventWrite late;
    late.firstSequence = 2;
    EXPECT_EQ(committer.commit(late, std::chrono::steady_clock::now()), EventGroupCommitter::Outcome::notStarted);
    EXPECT_EQ(committer.waiting(), 0u);
    {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    first.join();
    WorkspaceDatabase::EventWrite next;
    next.firstSequence = 3;
    EXPECT_EQ(committer.commit(next, later), EventGroupCommitter::Outcome::stored);
    EXPECT_EQ(committed, (std::vector<std::int64_t>{1, 3}));
}

TEST(DevServerGroupCommit, AnAppendTheWriteInFlightCouldMakeStaleIsAnsweredOnlyAfterItsCommit) {
    struct Case {
        std::string name;
        bool commitFails;
        // What the append that waited is answered: refused with the stored latest sequence,
        // or taken when the write in flight was not stored.
        std::optional<std::int64_t> waiterTakenAt;
        std::int64_t latestAfter;
    };
    const std::vector<Case> cases = {
        {"the write in flight is stored", false, std::nullopt, 2},
        {"the write in flight fails", true, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GroupCommitFixture f(1);
        ASSERT_TRUE(f.append(0, 0, "stored.1"));

        // A write based on sequence 1 is held in its commit.
        f.outcomes.assign(2, std::nullopt);
        f.gate.holdNext();
        f.writers.emplace_back([&] { f.outcomes[0] = f.append(0, 1, "in-flight.2"); });
        f.gate.waitUntilHolding();
        if (c.commitFails) f.gate.failHeldGroup();
        // Another based on sequence 1 too: stale if the held write is stored, so it waits.
        f.writers.emplace_back([&] { f.outcomes[1] = f.append(0, 1, "waiting.2"); });
        while (f.logs->appendsWaitingForCommit(f.projects[0]) < 1) std::this_thread::yield();

        // Meanwhile a base behind the stored log is refused at once with the stored
        // sequence, and readers see the stored state without waiting for the disk.
        const Outcome behind = f.append(0, 0, "behind.1");
        ASSERT_FALSE(behind);
        EXPECT_EQ(behind.error().code, "STALE_SEQUENCE");
        EXPECT_EQ(behind.error().latestSequence, 1);
        EXPECT_EQ(f.logs->latestSequence(f.projects[0]), 1);
        EXPECT_FALSE(f.outcomes[0].has_value());
        EXPECT_FALSE(f.outcomes[1].has_value());

        f.gate.release();
        f.joinWriters();
        ASSERT_TRUE(f.outcomes[0] && f.outcomes[1]);
        EXPECT_EQ(f.outcomes[0]->has_value(), !c.commitFails);
        if (c.waiterTakenAt) {
            ASSERT_TRUE(*f.outcomes[1]);
            EXPECT_EQ((*f.outcomes[1])->latestSequence, *c.waiterTakenAt);
        } else {
            ASSERT_FALSE(*f.outcomes[1]);
            EXPECT_EQ(f.outcomes[1]->error().code, "STALE_SEQUENCE");
            EXPECT_EQ(f.outcomes[1]->error().latestSequence, 2);
        }
        EXPECT_EQ(f.logs->latestSequence(f.projects[0]), c.latestAfter);
        EXPECT_EQ(f.storedEvents(0), static_cast<std::size_t>(c.latestAfter));
    }
}

// Appends refused by one write come back in any order, with a newcomer among them: the one
// that waited longest writes next, whoever arrives first, and the others are refused by its
// write. One answered otherwise (here, refused for its producer contract) gives its turn to
// the next in line.
TEST(DevServerGroupCommit, TheAppendRefusedLongestAgoWritesNextWhateverTheOrderOfArrival) {
    struct Arrival {
        std::string name;
        bool invalid = false;
    };
    struct Case {
        std::string name;
        std::vector<Arrival> arrivals;
        std::string writer;
    };
    const std::vector<Case> cases = {
        {"the oldest comes back last", {{"new"}, {"c"}, {"b"}, {"a"}}, "a"},
        {"the oldest comes back first", {{"a"}, {"new"}, {"b"}, {"c"}}, "a"},
        {"in between, the others never come back", {{"new"}, {"a"}}, "a"},
        {"in the order of their places", {{"b"}, {"c"}, {"a"}, {"new"}}, "a"},
        {"the oldest is answered otherwise", {{"new"}, {"c"}, {"b"}, {"a", true}}, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each append is its writer's own (the appends of one writer share its place).
        std::map<std::string, std::string> actors;
        for (const std::string name : {"a", "b", "c", "new"}) actors[name] = UUID::random().uuidString();
        // No returning append is passed over in this test: the hold outlasts it.
        GroupCommitFixture f(1, std::chrono::hours(1));
        ASSERT_TRUE(f.append(0, 0, "stored.1"));

        // A write based on sequence 1 is held in its commit while "a", "b" and "c", based on
        // sequence 1 too, arrive in that order and wait for it.
        f.outcomes.assign(4, std::nullopt);
        f.gate.holdNext();
        f.writers.emplace_back([&] { f.outcomes[0] = f.append(0, 1, "in-flight.2"); });
        f.gate.waitUntilHolding();
        const std::vector<std::string> refused = {"a", "b", "c"};
        for (std::size_t index = 0; index < refused.size(); ++index) {
            f.writers.emplace_back([&f, &refused, &actors, index] {
                f.outcomes[index + 1] = f.append(0, 1, refused[index], "Task", "dovede.lifecycle.v2", actors.at(refused[index]));
            });
            while (f.logs->appendsWaitingForCommit(f.projects[0]) < index + 1) std::this_thread::yield();
        }
        f.gate.release();
        f.joinWriters();
        ASSERT_TRUE(f.outcomes[0] && *f.outcomes[0]);
        for (std::size_t index = 1; index <= refused.size(); ++index) {
            ASSERT_TRUE(f.outcomes[index] && !*f.outcomes[index]);
            EXPECT_EQ(f.outcomes[index]->error().latestSequence, 2);
        }

        // They come back based on sequence 2, one after another: each waits for its turn
        // until the one whose turn it is arrives.
        std::vector<std::optional<Outcome>> answers(c.arrivals.size());
        std::size_t waitingForTurn = 0;
        bool written = false;
        // The writer writes as it arrives, unless one ahead of it gives it its turn later.
        const bool turnGiven = std::ranges::any_of(c.arrivals, [](const Arrival& arrival) { return arrival.invalid; });
        for (std::size_t index = 0; index < c.arrivals.size(); ++index) {
            const Arrival& arrival = c.arrivals[index];
            const bool writes = arrival.name == c.writer && !turnGiven;
            f.writers.emplace_back([&f, &answers, &actors, index, arrival] {
                answers[index] = f.append(0, 2, arrival.name, "Task",
                                          arrival.invalid ? "dovede.lifecycle.v3" : "dovede.lifecycle.v2",
                                          actors.at(arrival.name));
            });
            if (written) {
                // Refused at once, by the write already stored.
            } else if (writes) {
                written = true;
                while (f.storedEvents(0) < 3) std::this_thread::yield();
            } else if (!arrival.invalid) {
                ++waitingForTurn;
                while (f.logs->appendsWaitingForTurn(f.projects[0]) < waitingForTurn) std::this_thread::yield();
            } else {
                // Answered at once, it gives its turn to the next in line, already waiting.
                f.writers.back().join();
                f.writers.pop_back();
                written = true;
                while (f.storedEvents(0) < 3) std::this_thread::yield();
            }
        }
        f.joinWriters();

        for (std::size_t index = 0; index < c.arrivals.size(); ++index) {
            const Arrival& arrival = c.arrivals[index];
            SCOPED_TRACE(arrival.name);
            ASSERT_TRUE(answers[index]);
            const Outcome& answer = *answers[index];
            if (arrival.name == c.writer) {
                ASSERT_TRUE(answer);
                EXPECT_EQ(answer->latestSequence, 3);
            } else if (arrival.invalid) {
                ASSERT_FALSE(answer);
                EXPECT_EQ(answer.error().code, "COMMAND_INVALID");
            } else {
                ASSERT_FALSE(answer);
                EXPECT_EQ(answer.error().code, "STALE_SEQUENCE");
                EXPECT_EQ(answer.error().latestSequence, 3);
            }
        }
        EXPECT_EQ(f.storedEvents(0), 3u);
        EXPECT_EQ(f.logs->appendsWaitingForTurn(f.projects[0]), 0u);
    }
}

// The moment a write's commit has ended, before anyone is answered, is where a newcomer
// once found the append ahead of it still present and waited for it without a deadline,
// while that one left as stale without waking it. Every request now waits on its own slot:
// one arriving then is answered with the others, and the turn is free for the next.
TEST(DevServerGroupCommit, ANewcomerAsACommitEndsIsAnsweredWithTheOthersAndLeavesTheTurnFree) {
    std::function<void()> atCommitEnd;
    GroupCommitFixture f(1, std::chrono::hours(1), ProjectLogs::defaultTurnWait,
                         ProjectLogs::TurnHooks{[&](const std::string&) {
                             if (auto run = std::exchange(atCommitEnd, {})) run();
                         }});
    ASSERT_TRUE(f.append(0, 0, "stored.1"));

    f.outcomes.assign(3, std::nullopt);
    std::thread newcomer;
    atCommitEnd = [&] {
        newcomer = std::thread([&] { f.outcomes[2] = f.append(0, 1, "newcomer.2"); });
        while (f.logs->appendsWaitingForCommit(f.projects[0]) < 2) std::this_thread::yield();
    };
    f.gate.holdNext();
    f.writers.emplace_back([&] { f.outcomes[0] = f.append(0, 1, "in-flight.2"); });
    f.gate.waitUntilHolding();
    f.writers.emplace_back([&] { f.outcomes[1] = f.append(0, 1, "ahead.2"); });
    while (f.logs->appendsWaitingForCommit(f.projects[0]) < 1) std::this_thread::yield();
    f.gate.release();
    f.joinWriters();
    newcomer.join();

    ASSERT_TRUE(f.outcomes[0] && *f.outcomes[0]);
    EXPECT_EQ((*f.outcomes[0])->latestSequence, 2);
    for (std::size_t index = 1; index <= 2; ++index) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(f.outcomes[index] && !*f.outcomes[index]);
        EXPECT_EQ(f.outcomes[index]->error().code, "STALE_SEQUENCE");
        EXPECT_EQ(f.outcomes[index]->error().latestSequence, 2);
    }
    // Nobody holds the turn or waits: the next append based on the log writes at once,
    // though both refused appends hold their places (they may come back for an hour).
    EXPECT_EQ(f.logs->appendsWaitingForTurn(f.projects[0]), 0u);
    const Outcome next = f.append(0, 2, "ahead.2");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->latestSequence, 3);
}

// Appends whose base cannot succeed (past the log, or behind it) are refused on arrival and
// take no place in the line: however many one member sends, an honest append based on the
// log writes at once, even with a hold that would keep a place due for an hour.
TEST(DevServerGroupCommit, AppendsRefusedOnArrivalTakeNoPlaceAndHoldNoWriterBack) {
    GroupCommitFixture f(1, std::chrono::hours(1));
    ASSERT_TRUE(f.append(0, 0, "stored.1"));
    for (int index = 0; index < 50; ++index) {
        SCOPED_TRACE(index);
        const Outcome ahead = f.append(0, 2 + index % 3, "ahead." + std::to_string(index));
        const Outcome behind = f.append(0, 0, "behind." + std::to_string(index));
        for (const Outcome* refused : {&ahead, &behind}) {
            ASSERT_FALSE(*refused);
            EXPECT_EQ(refused->error().code, "STALE_SEQUENCE");
            EXPECT_EQ(refused->error().latestSequence, 1);
        }
    }
    auto honest = std::async(std::launch::async, [&] { return f.append(0, 1, "honest.2"); });
    const bool answered = honest.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(answered) << "the honest append waited for appends refused on arrival";
    // Where a refused append did take a place, it coming back lets the honest one through.
    if (!answered) (void)f.append(0, 1, "ahead.0");
    const Outcome taken = honest.get();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->latestSequence, 2);
}

// A server batch that makes one task, under the command id, grouped by the task it names.
ServerBatch creatingBatch(const GroupCommitFixture& f, const std::string& commandID, const std::string& task) {
    ServerBatch batch{f.workspaceID,
                      f.projects[0],
                      f.userID,
                      std::nullopt,
                      commandID,
                      "digest." + commandID,
                      Instant::fromUnixSeconds(std::int64_t{1'700'000'000}),
                      [task](const ProjectState& state, const WorkspaceCommandID& id,
                             Instant at) -> std::expected<std::vector<WorkspaceEvent>, AppendRefusal> {
                          UUIDWorkspaceIDGenerator ids;
                          const WorkspaceCommand command(
                              WorkspaceCommand::CreateWorkItem{id, task, "", WorkStatus::backlog, ""});
                          auto events = WorkspaceReducer::validateBase(
                              command, state.snapshot, WorkspaceReducer::mintedContext(command, state.snapshot, at, ids));
                          if (!events) return std::unexpected(AppendRefusal{});
                          return std::move(*events);
                      }};
    batch.taskID = WorkItemID(task);
    return batch;
}

TEST(DevServerGroupCommit, ServerBatchesOfOneProjectThatWaitTogetherShareOneWrite) {
    GroupCommitFixture f(1);
    const std::vector<std::pair<std::string, std::string>> batches = {
        {"held", "work.a"}, {"second", "work.b"}, {"same-task", "work.b"}, {"other-task", "work.c"}};
    std::vector<std::optional<std::expected<ServerBatchOutcome, AppendRefusal>>> answers(batches.size());
    std::vector<ServerBatch> made;
    for (const auto& [command, task] : batches) made.push_back(creatingBatch(f, command, task));
    // The first is held in its commit; the others queue behind it one after another.
    f.gate.holdNext();
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < made.size(); ++index) {
        threads.emplace_back([&, index] { answers[index] = f.logs->appendServerBatch(made[index]); });
        if (index == 0) {
            f.gate.waitUntilHolding();
        } else {
            while (f.logs->serverBatchesWaiting(f.projects[0]) < index) std::this_thread::yield();
        }
    }
    f.gate.release();
    for (auto& thread : threads) thread.join();
    std::set<std::int64_t> sequences;
    for (std::size_t index = 0; index < answers.size(); ++index) {
        SCOPED_TRACE(batches[index].first);
        ASSERT_TRUE(answers[index] && *answers[index]);
        EXPECT_FALSE((*answers[index])->replayed);
        EXPECT_EQ((*answers[index])->appended.envelopes.size(), 1u);
        sequences.insert((*answers[index])->appended.latestSequence);
    }
    EXPECT_EQ(sequences, (std::set<std::int64_t>{1, 2, 3, 4}));
    // Three commits of one write each: the held batch, then two of different tasks
    // together, then the one that waited for its task's earlier batch.
    EXPECT_EQ(f.gate.sizes(), (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(f.storedEvents(0), 4u);
    EXPECT_EQ(f.logs->latestSequence(f.projects[0]), 4);
    // Each command is recorded: sent again, each is a replay.
    const auto again = f.logs->appendServerBatch(made[3]);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->replayed);
}

TEST(DevServerGroupCommit, AServerBatchWaitsForTheAppendInFlightAndIsNumberedAfterIt) {
    GroupCommitFixture f(1);
    f.outcomes.assign(1, std::nullopt);
    f.gate.holdNext();
    f.writers.emplace_back([&] { f.outcomes[0] = f.append(0, 0, "in-flight.1"); });
    f.gate.waitUntilHolding();
    const ServerBatch batch = creatingBatch(f, "batch.2", "work.z");
    std::optional<std::expected<ServerBatchOutcome, AppendRefusal>> answer;
    f.writers.emplace_back([&] { answer = f.logs->appendServerBatch(batch); });
    while (f.logs->serverBatchesWaiting(f.projects[0]) < 1) std::this_thread::yield();

    f.gate.release();
    f.joinWriters();
    ASSERT_TRUE(f.outcomes[0] && *f.outcomes[0]);
    EXPECT_EQ((*f.outcomes[0])->latestSequence, 1);
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ((*answer)->appended.latestSequence, 2);
    EXPECT_EQ(f.storedEvents(0), 2u);
}

TEST(DevServerGroupCommit, ARequestWhoseTurnDoesNotComeWithinTheBoundIsAnsweredBusyAndLeavesTheLineClean) {
    // A bound of nothing: whoever would wait is past it at once.
    GroupCommitFixture f(1, ProjectLogs::defaultTurnHold, std::chrono::milliseconds(0));
    ASSERT_TRUE(f.append(0, 0, "stored.1"));
    f.outcomes.assign(1, std::nullopt);
    f.gate.holdNext();
    f.writers.emplace_back([&] { f.outcomes[0] = f.append(0, 1, "in-flight.2"); });
    f.gate.waitUntilHolding();

    const auto expectBusy = [](const AppendRefusal& refusal) {
        EXPECT_EQ(refusal.status, 503);
        EXPECT_EQ(refusal.code, "server_busy");
        EXPECT_EQ(refusal.retryAfterSeconds, ProjectLogs::busyRetryAfterSeconds);
    };
    const Outcome waiting = f.append(0, 1, "waiting.2");
    ASSERT_FALSE(waiting);
    expectBusy(waiting.error());
    const auto batch = f.logs->appendServerBatch(creatingBatch(f, "batch.2", "work.b"));
    ASSERT_FALSE(batch);
    expectBusy(batch.error());
    bool changed = false;
    const auto left = f.logs->endMemberships({Departure{f.workspaceID, {f.projects[0]}, f.userID}},
                                             Instant::fromUnixSeconds(std::int64_t{1'700'000'000}),
                                             [&](WorkspaceDatabase::EventWrites) { return changed = true; });
    EXPECT_EQ(left, MembershipChange::busy);
    EXPECT_FALSE(changed);
    EXPECT_EQ(f.logs->appendsWaitingForCommit(f.projects[0]), 0u);
    EXPECT_EQ(f.logs->serverBatchesWaiting(f.projects[0]), 0u);

    f.gate.release();
    f.joinWriters();
    ASSERT_TRUE(f.outcomes[0] && *f.outcomes[0]);
    EXPECT_EQ((*f.outcomes[0])->latestSequence, 2);
    const Outcome next = f.append(0, 2, "next.3");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->latestSequence, 3);
}

}  // namespace
}  // namespace dovede::devserver
