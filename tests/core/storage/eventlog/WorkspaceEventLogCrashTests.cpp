// What a crash or a failing disk leaves of the event log. Each edit of a session (whole
// first writes, appends in place, appends that raise the file's version and so rewrite it
// whole) is run in a forked helper process stopped at every step of its file operations
// (before the step, after it, and for a write halfway through it); the reopened log must
// then be the log before the edit or the log after it, byte for byte, and a crash while the
// reopening rolls back a journal must change nothing about that. The same steps are also
// made to fail in process: the append reports the failure and the file stays as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/eventlog/WorkspaceEventLogFile.hpp"
#include "core/storage/eventlog/WorkspaceEventLogJournal.hpp"
#include "support/AgentFixtures.hpp"
#include "support/ScriptedFileOperations.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace workspace_event_log_crash_tests {

namespace fs = std::filesystem;
using testing::ScriptedFileOperations;
using Fault = ScriptedFileOperations::Fault;

Instant at(std::int64_t seconds = 0) { return Instant::fromReferenceSeconds(801144000).addingSeconds(seconds); }

WorkspaceEvent created(const std::string& eventID, const std::string& itemID, const std::string& title) {
    return WorkspaceEvent::WorkItemCreated{
        WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID), at(),
        WorkItem{.id = WorkItemID(itemID), .title = title, .summary = "", .status = WorkStatus::inMotion,
                 .updatedAt = at()}};
}

WorkspaceEvent moved(const std::string& eventID, const std::string& itemID, WorkStatus status) {
    return WorkspaceEvent::ItemMoved{WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID), at(1),
                                     WorkItemID(itemID), status};
}

WorkspaceEvent agent(const std::string& eventID, const std::string& itemID, AgentTaskChange change,
                     std::int64_t seconds) {
    return WorkspaceEvent::AgentTaskUpdated{WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID),
                                            at(seconds), WorkItemID(itemID), std::move(change)};
}

// A session's edits, each appended to the history of the ones before.
std::vector<std::vector<WorkspaceEvent>> sessionEdits() {
    return {
        {created("e1", "work.1", "Write the brief"), created("e2", "work.2", "Ship it")},  // first write, whole
        {moved("e3", "work.1", WorkStatus::backlog)},                                       // in place
        {agent("e4", "work.2", AgentTaskChange::enrolled(testing::agent::executor()), 2)},  // version 5: whole
        {agent("e5", "work.2", AgentTaskChange::attemptStarted("attempt-1", testing::agent::executor()), 3)},
        {created("e6", "work.a/b", "Grüße \"quoted\"\nline")},                                // in place
        {agent("e7", "work.2", AgentTaskChange::providerReported("agent-1", "codex"), 4)},         // version 7: whole
        {moved("e8", "work.1", WorkStatus::inMotion), moved("e9", "work.1", WorkStatus::backlog)},
    };
}

// The files of the log's folder, to put back before each run.
struct FolderState {
    std::optional<std::string> log;
    std::optional<std::string> side;
};

std::optional<std::string> contentOf(const fs::path& path) {
    if (!fs::is_regular_file(path)) return std::nullopt;
    return testing::readFile(path);
}

struct CrashTest : ::testing::Test {
    testing::TemporaryFolder folder;
    fs::path log = folder / "project" / "workspace-events.json";
    fs::path side = WorkspaceEventLogFile::journalFile(log);
    std::size_t runs = 0;

    void SetUp() override { fs::create_directories(log.parent_path()); }

    FolderState state() const { return {contentOf(log), contentOf(side)}; }
    void put(const FolderState& files) const {
        fs::remove(log);
        fs::remove(side);
        if (files.log) testing::writeFile(log, *files.log);
        if (files.side) testing::writeFile(side, *files.side);
    }

    // Opens the log through `files`, then appends `events` to `history` with the step
    // `step` of the append (counted from the first step after opening) faulty.
    static bool openAndAppend(const fs::path& log, ScriptedFileOperations& files, const std::vector<WorkspaceEvent>& history,
                              const std::vector<WorkspaceEvent>& events, Fault fault, std::size_t step) {
        JSONWorkspaceEventLog opened(log, std::shared_ptr<FileOperations>(&files, [](FileOperations*) {}));
        auto loaded = opened.loadEvents();
        if (!loaded || *loaded != history) return false;
        files.fault = fault;
        files.faultyStep = files.steps + step;
        return opened.appendAfter(events, WorkspaceReducer::replay(history)).has_value();
    }

    // Runs `body` in a helper process that ends wherever `files` stop it.
    void inHelperProcess(const std::function<void(ScriptedFileOperations&)>& body) {
        ++runs;
        ASSERT_EQ(testing::runInStoppableHelper([&](ScriptedFileOperations& files) {
                      body(files);
                      return 0;
                  }),
                  0);
    }

    // The log as the next open finds it: its history, which must be one of the two, and
    // its bytes, which must be that history's file exactly.
    void expectBeforeOrAfter(const std::vector<WorkspaceEvent>& before, const std::vector<WorkspaceEvent>& after) {
        auto loaded = JSONWorkspaceEventLog(log).loadEvents();
        ASSERT_TRUE(loaded) << loaded.error().errorDescription();
        ASSERT_TRUE(*loaded == before || *loaded == after) << "a history of " << loaded->size() << " events";
        if (loaded->empty() && !fs::exists(log)) return;
        EXPECT_EQ(testing::readFile(log), JSONWorkspaceEventLog::fileText(*loaded));
        const auto leftover = contentOf(side);
        EXPECT_FALSE(leftover && WorkspaceEventLogJournal::parse(*leftover)) << "a journal outlived its open";
    }
};

TEST(WorkspaceEventLogJournal, ReadsBackOnlyAWholeJournal) {
    const WorkspaceEventLogJournal journal{1234, "\n  ],\n  \"schemaVersion\" : 7\n}"};
    const std::string text = journal.text();
    EXPECT_EQ(WorkspaceEventLogJournal::parse(text), journal);
    EXPECT_EQ(WorkspaceEventLogJournal::parse(WorkspaceEventLogJournal{0, ""}.text()), (WorkspaceEventLogJournal{0, ""}));
    // Cut short anywhere, or with any byte changed, it is no journal: the log was never
    // touched under it.
    for (std::size_t size = 0; size < text.size(); ++size) {
        EXPECT_EQ(WorkspaceEventLogJournal::parse(std::string_view(text).substr(0, size)), std::nullopt) << size;
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string damaged = text;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        EXPECT_EQ(WorkspaceEventLogJournal::parse(damaged), std::nullopt) << at;
    }
    EXPECT_EQ(WorkspaceEventLogJournal::parse(text + "x"), std::nullopt);
    EXPECT_EQ(WorkspaceEventLogJournal::parse("{\n  \"events\" : [],\n  \"schemaVersion\" : 4\n}"), std::nullopt);
    EXPECT_EQ(WorkspaceEventLogJournal::parse(WorkspaceEventLogJournal{3, "long tail"}.text()), std::nullopt)
        << "a tail longer than the file";
}

TEST_F(CrashTest, OpeningRollsBackWhatAJournalSaysAndNothingElse) {
    const auto edits = sessionEdits();
    const std::vector<WorkspaceEvent> before = edits[0];
    std::vector<WorkspaceEvent> after = before;
    after.insert(after.end(), edits[1].begin(), edits[1].end());
    const std::string beforeText = JSONWorkspaceEventLog::fileText(before);
    const std::string afterText = JSONWorkspaceEventLog::fileText(after);
    const std::string closing = "\n  ],\n  \"schemaVersion\" : 4\n}";
    ASSERT_TRUE(beforeText.ends_with(closing));
    ASSERT_TRUE(afterText.starts_with(beforeText.substr(0, beforeText.size() - closing.size())));
    const std::string journal = WorkspaceEventLogJournal{beforeText.size(), closing}.text();

    struct Case {
        const char* name;
        std::string log;
        std::optional<std::string> side;
        std::vector<WorkspaceEvent> loads;
        bool sideRemains;
    };
    const std::vector<Case> cases = {
        {"journal, append done", afterText, journal, before, false},
        {"journal, append half done", afterText.substr(0, beforeText.size() + 40), journal, before, false},
        {"journal, log not yet touched", beforeText, journal, before, false},
        {"journal cut short: the log was not touched", beforeText, journal.substr(0, journal.size() - 1), before, true},
        {"a whole new file never renamed", beforeText, afterText, before, true},
        {"no side file", afterText, std::nullopt, after, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put({c.log, c.side});
        EXPECT_EQ(JSONWorkspaceEventLog(log).loadEvents(), c.loads);
        EXPECT_EQ(testing::readFile(log), JSONWorkspaceEventLog::fileText(c.loads));
        EXPECT_EQ(fs::exists(side), c.sideRemains);
    }
}

TEST_F(CrashTest, AKilledEditLeavesTheLogBeforeOrAfterIt) {
    std::vector<WorkspaceEvent> history;
    std::size_t journalsRolledBack = 0;
    for (const auto& edit : sessionEdits()) {
        std::vector<WorkspaceEvent> after = history;
        after.insert(after.end(), edit.begin(), edit.end());
        if (history.empty()) {
            fs::remove(log);
        } else {
            testing::writeFile(log, JSONWorkspaceEventLog::fileText(history));
        }
        const FolderState before = state();

        // A run to the end counts the steps and ends in the log after the edit.
        ScriptedFileOperations counting;
        ASSERT_TRUE(openAndAppend(log, counting, history, edit, Fault::none, 0));
        const std::size_t opening = [&] {
            ScriptedFileOperations files;
            put(before);
            (void)JSONWorkspaceEventLog(log, std::shared_ptr<FileOperations>(&files, [](FileOperations*) {})).loadEvents();
            return files.steps;
        }();
        const std::size_t steps = counting.steps - opening;
        put(before);
        ASSERT_GT(steps, 0u);

        for (std::size_t step = 1; step <= steps; ++step) {
            // Stopping after a step is stopping before the next one, so only the last step
            // is also stopped after; only a write can be cut halfway.
            std::vector<Fault> faults = {Fault::stopBefore};
            if (counting.calls[opening + step - 1] == "writeAt") faults.push_back(Fault::stopHalfway);
            if (step == steps) faults.push_back(Fault::stopAfter);
            for (Fault fault : faults) {
                SCOPED_TRACE("edit of " + std::to_string(after.size()) + " events, step " + std::to_string(step) +
                             " (" + counting.calls[opening + step - 1] + "), fault " +
                             std::to_string(static_cast<int>(fault)));
                put(before);
                inHelperProcess([&](ScriptedFileOperations& files) {
                    (void)openAndAppend(log, files, history, edit, fault, step);
                });
                const FolderState crashed = state();
                const auto journal = crashed.side ? WorkspaceEventLogJournal::parse(*crashed.side) : std::nullopt;
                if (journal) {
                    // The open that finds the journal is itself killed at each of its steps.
                    ++journalsRolledBack;
                    ScriptedFileOperations recounting;
                    (void)JSONWorkspaceEventLog(log, std::shared_ptr<FileOperations>(&recounting, [](FileOperations*) {}))
                        .loadEvents();
                    for (std::size_t reopenStep = 1; reopenStep <= recounting.steps; ++reopenStep) {
                        put(crashed);
                        inHelperProcess([&](ScriptedFileOperations& files) {
                            files.fault = Fault::stopHalfway;
                            files.faultyStep = reopenStep;
                            (void)JSONWorkspaceEventLog(log, std::shared_ptr<FileOperations>(&files, [](FileOperations*) {}))
                                .loadEvents();
                        });
                        expectBeforeOrAfter(history, after);
                    }
                    put(crashed);
                }
                expectBeforeOrAfter(history, after);
            }
        }
        history = after;
    }
    EXPECT_GT(journalsRolledBack, 0u);
    std::cout << "[ crashes  ] " << runs << " helper processes killed mid-edit or mid-recovery, " << journalsRolledBack
              << " journals rolled back\n";
}

TEST_F(CrashTest, AFailingStepFailsTheAppendAndLeavesTheFile) {
    std::vector<WorkspaceEvent> history;
    std::size_t failures = 0;
    for (const auto& edit : sessionEdits()) {
        std::vector<WorkspaceEvent> after = history;
        after.insert(after.end(), edit.begin(), edit.end());
        if (history.empty()) {
            fs::remove(log);
        } else {
            testing::writeFile(log, JSONWorkspaceEventLog::fileText(history));
        }
        const FolderState before = state();
        ScriptedFileOperations counting;
        counting.flushes = false;
        ASSERT_TRUE(openAndAppend(log, counting, history, edit, Fault::none, 0));

        for (std::size_t step = 1;; ++step) {
            SCOPED_TRACE("edit of " + std::to_string(after.size()) + " events, failing step " + std::to_string(step));
            put(before);
            ScriptedFileOperations files;
            files.flushes = false;
            JSONWorkspaceEventLog opened(log, std::shared_ptr<FileOperations>(&files, [](FileOperations*) {}));
            ASSERT_EQ(opened.loadEvents(), history);
            const std::size_t opening = files.steps;
            if (opening + step > counting.steps) break;
            files.fault = Fault::fail;
            files.faultyStep = opening + step;
            const bool appended = opened.appendAfter(edit, WorkspaceReducer::replay(history)).has_value();
            ++failures;

            // A step whose failure changes nothing for readers (flushing the folder after
            // the file is in place) may let the append succeed; otherwise the file is as
            // it was, without waiting for the next open.
            const auto expected = appended ? after : history;
            if (expected.empty()) {
                EXPECT_FALSE(fs::exists(log));
            } else {
                EXPECT_EQ(contentOf(log), JSONWorkspaceEventLog::fileText(expected));
            }
            const auto leftover = contentOf(side);
            EXPECT_FALSE(leftover && WorkspaceEventLogJournal::parse(*leftover));
            // Nor is a temporary file (or the journal) left to hold the disk space the write
            // failed for.
            EXPECT_EQ(testing::folderEntries(log.parent_path()),
                      expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{log.filename()});

            // The same log goes on: the next append continues what the file holds.
            files.fault = Fault::none;
            std::vector<WorkspaceEvent> next = expected;
            const WorkspaceEvent extra = created("extra." + std::to_string(step), "work.extra", "Next");
            ASSERT_TRUE(opened.appendAfter({extra}, WorkspaceReducer::replay(expected)));
            next.push_back(extra);
            EXPECT_EQ(contentOf(log), JSONWorkspaceEventLog::fileText(next));
        }
        history = after;
    }
    std::cout << "[ failures ] " << failures << " appends with one failing file step\n";
}

// Two writers of one log (two windows or programs that ignored the data folder's lock)
// rewrite it whole at once: the second runs its whole write while the first is halfway
// through writing its temporary file. Each must write through a file of its own, so the
// log ends as one of the two files whole, never the one's bytes over the other's.
TEST_F(CrashTest, TwoWholeWritesAtOnceNeverMixTheirFiles) {
    const auto edits = sessionEdits();
    const std::vector<WorkspaceEvent> shortHistory = edits[0];
    std::vector<WorkspaceEvent> longHistory = edits[0];
    for (const auto& events : {edits[1], edits[4], edits[6]}) longHistory.insert(longHistory.end(), events.begin(), events.end());
    ASSERT_LT(JSONWorkspaceEventLog::fileText(shortHistory).size(), JSONWorkspaceEventLog::fileText(longHistory).size());

    ScriptedFileOperations firstFiles;
    JSONWorkspaceEventLog first(log, std::shared_ptr<FileOperations>(&firstFiles, [](FileOperations*) {}));
    JSONWorkspaceEventLog second(log);
    bool secondWrote = false;
    std::string interruptedCall;
    firstFiles.fault = Fault::stopHalfway;
    // The look for a journal, the temporary file's open, then its write.
    firstFiles.faultyStep = 3;
    firstFiles.stop = [&] {
        if (!interruptedCall.empty()) return;
        interruptedCall = firstFiles.calls.back();
        secondWrote = second.append(longHistory, {}).has_value();
    };
    const bool firstWrote = first.append(shortHistory, {}).has_value();
    ASSERT_EQ(interruptedCall, "writeAt");
    ASSERT_TRUE(secondWrote);
    EXPECT_TRUE(firstWrote);

    const std::string text = testing::readFile(log);
    EXPECT_EQ(text, JSONWorkspaceEventLog::fileText(shortHistory)) << "the later rename wins, whole";
    EXPECT_EQ(JSONWorkspaceEventLog(log).loadEvents(), shortHistory);
    EXPECT_EQ(testing::folderEntries(log.parent_path()), std::vector<std::string>{"workspace-events.json"});
}

}  // namespace workspace_event_log_crash_tests
}  // namespace dovede
