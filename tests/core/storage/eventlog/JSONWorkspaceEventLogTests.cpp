/*
 * Exercises the workspace event log end to end on real files in scratch folders: which schema
 * version a set of events needs, what loads, what is refused, and which bytes an append leaves
 * behind. Small builders make events with fixed times and derived command IDs, so expected files
 * and loaded events can be compared exactly. An append takes the new events plus the history the
 * caller believes in, and its result is usually checked against fileText of the combined list, the
 * reference for a whole write. Later tests cover the journal, failed writes and the shortcut where
 * one log instance continues a file it has read or written. That shortcut depends on what the
 * instance remembers, so whether a test reuses an instance or makes a new one matters.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/json/JsonCoding.hpp"
#include "core/json/JsonWriter.hpp"
#include "core/models/agents/tasks/AgentTaskChange.hpp"
#include "core/models/events/WorkspaceEvent.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelope.hpp"
#include "core/storage/eventlog/WorkspaceEventLogEnvelopeJson.hpp"
#include "core/storage/eventlog/WorkspaceEventLogError.hpp"
#include "core/storage/eventlog/WorkspaceEventLogJournal.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "support/AgentFixtures.hpp"
#include "support/ScriptedFileOperations.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace json_workspace_event_log_tests {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// 801144000 seconds after the start of 2001 is 2026-05-22T12:00:00Z, the time spelled out in the
// raw JSON texts below. Changing one without the other breaks the comparisons between loaded and
// built events.
Instant at(std::int64_t seconds = 0) { return Instant::fromReferenceSeconds(801144000).addingSeconds(seconds); }

// The builders stagger their times: a creation happens at second 0, a move at second 1 and an
// agent change at second 2 unless told otherwise.
WorkItem item(const std::string& id, WorkStatus status = WorkStatus::inMotion) {
    return WorkItem{.id = WorkItemID(id), .title = "Task " + id, .summary = "", .status = status, .updatedAt = at()};
}

// The command ID is derived from the event ID, so created("event.1", "work.1") carries the command
// "command.event.1". Each event therefore has a command of its own as long as the event IDs
// differ.
WorkspaceEvent created(const std::string& eventID, const std::string& itemID) {
    return WorkspaceEvent::WorkItemCreated{WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID), at(),
                                           item(itemID)};
}

WorkspaceEvent moved(const std::string& eventID, const std::string& itemID, WorkStatus status) {
    return WorkspaceEvent::ItemMoved{WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID), at(1),
                                     WorkItemID(itemID), status};
}

WorkspaceEvent agent(const std::string& eventID, const std::string& itemID, AgentTaskChange change,
                     std::int64_t seconds = 2) {
    // A test that adds a second agent change passes its own seconds, such as 3 for an attempt
    // after an enrolment at 2, to keep the times rising along the history.
    return WorkspaceEvent::AgentTaskUpdated{WorkspaceEventID(eventID), WorkspaceCommandID("command." + eventID),
                                            at(seconds), WorkItemID(itemID), std::move(change)};
}

// Leaving the provider out is not a neutral default: an enrolment without one fits schema version
// 5, while one naming a provider needs 6.
AgentTaskChange enrolled(std::optional<std::string> provider = std::nullopt) {
    return AgentTaskChange::enrolled(testing::agent::executor(std::move(provider)));
}

AgentTaskChange started(std::optional<std::string> provider = std::nullopt) {
    return AgentTaskChange::attemptStarted("attempt-1", testing::agent::executor(std::move(provider)));
}

// A file as the log writes it, with the version and events given as raw JSON text.
std::string logText(std::string_view version, std::string_view events) {
    // Neither argument is checked or quoted, which lets a test pass a version like -3 or half a
    // million nested brackets. The text is compact and has schemaVersion first, unlike the
    // indented, key-sorted text the log itself produces.
    return "{\"schemaVersion\":" + std::string(version) + ",\"events\":" + std::string(events) + "}";
}

// Decodes to an ItemMoved at at(), not at(1) as the moved builder would give, so the test that
// reads it back builds its expected event by hand.
const char* const movedEventJSON =
    R"([{"itemMoved":{"id":"event.1","commandID":"command.1","at":"2026-05-22T12:00:00Z","itemID":"work.1","status":"complete"}}])";

// The version is the highest that any single event demands, starting from 4. A provider report
// followed by a plain attempt gives 7, because the first needs 7 and the second only 5. Neither
// position nor a later, less demanding event lowers it.
TEST(WorkspaceEventLogEnvelope, ChoosesTheLowestVersionThatHoldsTheAgentChanges) {
    struct Case {
        const char* name;
        std::vector<WorkspaceEvent> events;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 4},
        {"plain task events", {created("e1", "work.1"), moved("e2", "work.1", WorkStatus::complete)}, 4},
        {"attempt without provider", {created("e1", "work.1"), agent("e2", "work.1", started())}, 5},
        {"other agent kinds", {agent("e1", "work.1", AgentTaskChange::outputRemoved("o1"))}, 5},
        {"enrolment naming a provider", {agent("e1", "work.1", enrolled("codex"))}, 6},
        {"an empty provider still names one", {agent("e1", "work.1", started(""))}, 6},
        {"6 stays 6 after other agent kinds",
         {agent("e1", "work.1", enrolled("codex")), agent("e2", "work.1", AgentTaskChange::outputRemoved("o1"))},
         6},
        {"provider report anywhere",
         {agent("e1", "work.1", AgentTaskChange::providerReported("p", "codex")), agent("e2", "work.1", started())},
         7},
        {"session report", {agent("e1", "work.1", AgentTaskChange::sessionReported(testing::agent::session()))}, 7},
        {"coordination update after a provider",
         {agent("e1", "work.1", enrolled("claude")),
          agent("e2", "work.1", AgentTaskChange::coordinationUpdated("r", std::nullopt))},
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorkspaceEventLogEnvelope::schemaVersionFor(c.events), c.expected);
    }
}

// The version number goes into the sentence as plain digits with its sign, without grouping:
// 123456, not 123,456. For the other two kinds the detail is appended after a fixed opening, which
// other tests rely on when they match prefixes.
TEST(WorkspaceEventLogError, SaysEachFailureInOneSentence) {
    EXPECT_EQ(WorkspaceEventLogError::unsupportedSchemaVersion(8).errorDescription(),
              "Workspace data uses an unsupported schema version: 8.");
    EXPECT_EQ(WorkspaceEventLogError::unsupportedSchemaVersion(-12).errorDescription(),
              "Workspace data uses an unsupported schema version: -12.");
    EXPECT_EQ(WorkspaceEventLogError::unsupportedSchemaVersion(123456).errorDescription(),
              "Workspace data uses an unsupported schema version: 123456.");
    EXPECT_EQ(WorkspaceEventLogError::corruptFile("Bad.").errorDescription(),
              "Workspace data could not be read. The original file was left untouched. Bad.");
    EXPECT_EQ(WorkspaceEventLogError::writeFailed("Disk full.").errorDescription(),
              "Workspace changes could not be saved. Disk full.");
}

TEST(JSONWorkspaceEventLog, MissingFileLoadsAsEmptyAndCreatesNothing) {
    TemporaryFolder folder;
    const JSONWorkspaceEventLog log(folder / "project/workspace-events.json");
    auto events = log.loadEvents();
    ASSERT_TRUE(events);
    EXPECT_TRUE(events->empty());
    // Loading must not create the log's folder as a side effect; only an append with events does
    // that.
    EXPECT_FALSE(fs::exists(folder / "project"));

    // Something that is not a file is not an empty log.
    fs::create_directories(folder / "workspace-events.json");
    // A folder at the log's path has to be told apart from a missing file. If it passed as an
    // empty log, the caller would take the project to have no history.
    auto folderInTheWay = JSONWorkspaceEventLog(folder / "workspace-events.json").loadEvents();
    ASSERT_FALSE(folderInTheWay);
    EXPECT_TRUE(std::holds_alternative<WorkspaceEventLogError::CorruptFile>(folderInTheWay.error().value));
}

TEST(JSONWorkspaceEventLog, RefusesFilesItCannotReadAndLeavesThemAlone) {
    // Corrupt means the document could not be decoded into events; unsupported means it decoded
    // but its version is outside the range the log accepts. The same version 8 appears below with
    // both outcomes, depending on whether its events can be read.
    enum class Outcome { corrupt, unsupported };
    struct Case {
        const char* name;
        std::string text;
        Outcome outcome;
        std::string detailContains;
    };
    const std::vector<Case> cases = {
        {"empty file", "", Outcome::corrupt, ""},
        {"not JSON", "schemaVersion: 7", Outcome::corrupt, ""},
        {"top level is an array", "[]", Outcome::corrupt, ""},
        {"no schemaVersion", R"({"events":[]})", Outcome::corrupt, "schemaVersion"},
        {"no events", R"({"schemaVersion":7})", Outcome::corrupt, "events"},
        {"unknown version, readable events", logText("8", movedEventJSON), Outcome::unsupported, ""},
        {"version 0", logText("0", "[]"), Outcome::unsupported, ""},
        {"negative version", logText("-3", "[]"), Outcome::unsupported, ""},
        // The whole document is read before the version is tested.
        {"unknown version, unknown event kind", logText("8", R"([{"somethingNew":{"id":"e"}}])"), Outcome::corrupt,
         ""},
        {"date with a fraction",
         logText("7",
                 R"([{"itemMoved":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00.5Z","itemID":"w","status":"complete"}}])"),
         Outcome::corrupt, ""},
        {"date without a zone",
         logText("7",
                 R"([{"itemMoved":{"id":"e","commandID":"c","at":"2026-05-22T12:00:00","itemID":"w","status":"complete"}}])"),
         Outcome::corrupt, ""},
        // Nesting deep enough to overflow the stack of anything that recurses over it (the
        // version is copied before it is read): refused as not JSON, never crashed on.
        {"deeply nested version", logText(std::string(500'000, '[') + std::string(500'000, ']'), "[]"),
         Outcome::corrupt, "not valid JSON"},
        {"deeply nested events", logText("7", "[" + std::string(500'000, '[') + std::string(500'000, ']') + "]"),
         Outcome::corrupt, "not valid JSON"},
        {"deeply nested unknown key",
         R"({"schemaVersion":7,"events":[],"x":)" + std::string(500'000, '{') + "}", Outcome::corrupt,
         "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto path = folder / "workspace-events.json";
        writeFile(path, c.text);
        auto events = JSONWorkspaceEventLog(path).loadEvents();
        ASSERT_FALSE(events);
        const std::string sentence = events.error().errorDescription();
        if (c.outcome == Outcome::corrupt) {
            ASSERT_TRUE(std::holds_alternative<WorkspaceEventLogError::CorruptFile>(events.error().value)) << sentence;
            EXPECT_TRUE(sentence.starts_with("Workspace data could not be read. The original file was left untouched. "));
            // The sentence must be longer than its fixed opening, so a refusal always carries some
            // detail about the cause, even in cases that do not pin down its wording.
            EXPECT_GT(sentence.size(), std::string_view("Workspace data could not be read. The original file was left "
                                                        "untouched. ")
                                           .size());
            EXPECT_NE(sentence.find(c.detailContains), std::string::npos) << sentence;
        } else {
            ASSERT_TRUE(std::holds_alternative<WorkspaceEventLogError::UnsupportedSchemaVersion>(events.error().value))
                << sentence;
        }
        // The sentence promises that the original was left untouched; this holds the log to it
        // byte for byte, for both kinds of refusal.
        EXPECT_EQ(readFile(path), c.text);
    }
    TemporaryFolder folder;
    writeFile(folder / "workspace-events.json", logText("8", movedEventJSON));
    // The loop checks only the kind of error. This pins the number too: the error reports the
    // version found in the file, 8.
    EXPECT_EQ(JSONWorkspaceEventLog(folder / "workspace-events.json").loadEvents().error(),
              WorkspaceEventLogError::unsupportedSchemaVersion(8));
}

// What stands at the log's path is refused with a sentence; loading never hangs on a FIFO,
// never reserves memory for the size a sparse file claims, never follows a link.
TEST(JSONWorkspaceEventLog, RefusesWhatIsNotARegularFileOrIsTooLarge) {
    struct Case {
        const char* name;
        // Puts the obstacle at the log's path and answers whether that worked. A false answer is
        // reported as a preparation failure, so it is not confused with the log misbehaving.
        std::function<bool(const fs::path& log, const fs::path& folder)> make;
        std::string detailEnd;
    };
    const Case cases[] = {
        {"FIFO", [](const fs::path& log, const fs::path&) { return ::mkfifo(log.c_str(), 0600) == 0; },
         ": it is not a regular file."},
        {"link to a log elsewhere",
         [](const fs::path& log, const fs::path& folder) {
             // The link's target is a perfectly readable log. A loader that followed the link
             // would return event.a, so only a check of the path itself can produce the expected
             // refusal.
             writeFile(folder / "elsewhere.json", JSONWorkspaceEventLog::fileText({created("event.a", "work.a")}));
             fs::create_symlink(folder / "elsewhere.json", log);
             return true;
         },
         ": it is a symbolic link."},
        {"dangling link",
         [](const fs::path& log, const fs::path& folder) {
             // An existence check that follows links calls this path missing, and a missing log
             // loads as empty. The link must be noticed before that conclusion is drawn.
             fs::create_symlink(folder / "nothing.json", log);
             return true;
         },
         ": it is a symbolic link."},
        {"sparse file claiming a terabyte",
         [](const fs::path& log, const fs::path&) {
             const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             if (fd < 0) return false;
             // Sets the length to 2^40 bytes, 1024 times the 1 GiB limit, without writing any
             // data. The shift is done in off_t because 1 << 40 does not fit an int. A file system
             // that refuses such a length makes the call fail, and the case is reported as not
             // prepared.
             const bool sized = ::ftruncate(fd, off_t{1} << 40) == 0;
             ::close(fd);
             return sized;
         },
         ": it is larger than the limit of 1 GiB."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto path = folder / "workspace-events.json";
        if (!c.make(path, folder.path())) {
            // Uses ADD_FAILURE and continue rather than an assertion, which would end the test and
            // skip the remaining cases.
            ADD_FAILURE() << "could not prepare the file";
            continue;
        }
        auto events = JSONWorkspaceEventLog(path).loadEvents();
        ASSERT_FALSE(events);
        ASSERT_TRUE(std::holds_alternative<WorkspaceEventLogError::CorruptFile>(events.error().value));
        const std::string sentence = events.error().errorDescription();
        EXPECT_TRUE(sentence.starts_with("Workspace data could not be read. The original file was left untouched. "));
        EXPECT_TRUE(sentence.ends_with(c.detailEnd)) << sentence;
    }
}

// A text that is not UTF-8 reaching the writer by any path is written as replacement
// characters: the log stays readable.
TEST(JSONWorkspaceEventLog, TextThatIsNotUTF8NeverMakesTheLogUnreadable) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    const auto createdTitled = [](std::string title) {
        auto task = item("work.a");
        task.title = std::move(title);
        return WorkspaceEvent(WorkspaceEvent::WorkItemCreated{WorkspaceEventID("event.a"), WorkspaceCommandID("command.a"),
                                                              at(), std::move(task)});
    };
    JSONWorkspaceEventLog log(path);
    // Neither byte can stand here in UTF-8: E9 opens a three-byte sequence but a space follows it,
    // and FF never occurs at all. Each is replaced by one U+FFFD, so the title keeps its other
    // characters and the space between the two.
    ASSERT_TRUE(log.append({createdTitled("Caf\xE9 \xFF")}, {}));
    // Read through a new instance, so the events come from the file and not from anything the
    // writing instance kept.
    auto loaded = JSONWorkspaceEventLog(path).loadEvents();
    ASSERT_TRUE(loaded) << loaded.error().errorDescription();
    EXPECT_EQ(*loaded, std::vector{createdTitled("Caf\uFFFD \uFFFD")});
}

// The same event text must decode to the same event under every accepted version, and the version
// alone must not cause a refusal. The neighbours 0 and 8 are covered among the refused files.
TEST(JSONWorkspaceEventLog, ReadsVersionsTwoToSevenAsTheyAre) {
    for (const char* version : {"2", "3", "4", "5", "6", "7"}) {
        SCOPED_TRACE(version);
        TemporaryFolder folder;
        writeFile(folder / "workspace-events.json", logText(version, movedEventJSON));
        auto events = JSONWorkspaceEventLog(folder / "workspace-events.json").loadEvents();
        ASSERT_TRUE(events) << events.error().errorDescription();
        ASSERT_EQ(events->size(), 1u);
        EXPECT_EQ((*events)[0], (WorkspaceEvent{WorkspaceEvent::ItemMoved{WorkspaceEventID("event.1"),
                                                                          WorkspaceCommandID("command.1"), at(),
                                                                          WorkItemID("work.1"), WorkStatus::complete}}));
    }
    // A file with an empty list of events is a valid log, unlike one without the events key, which
    // is corrupt.
    TemporaryFolder folder;
    writeFile(folder / "workspace-events.json", logText("7", "[]"));
    auto events = JSONWorkspaceEventLog(folder / "workspace-events.json").loadEvents();
    ASSERT_TRUE(events);
    EXPECT_TRUE(events->empty());
}

TEST(JSONWorkspaceEventLog, WritesPrettySortedTextWithEscapedSlashesAndWholeSeconds) {
    TemporaryFolder folder;
    // None of the three folders exists yet; the append has to create them before it can write.
    const auto path = folder / "not/yet/there/workspace-events.json";
    JSONWorkspaceEventLog log(path);
    // The time is one microsecond short of the next second. Cut, it is written as 12:00:00Z;
    // rounded, it would be 12:00:01Z.
    const WorkspaceEvent cleared = WorkspaceEvent::BlockerCleared{
        WorkspaceEventID("event.1"), WorkspaceCommandID("command.1"), at().addingMicroseconds(999'999),
        WorkItemID("work.a/b")};
    ASSERT_TRUE(log.append({cleared}, {}));
    // The layout is a contract, not a matter of looks. Sorted keys put schemaVersion after the
    // events, so the file ends in a short closing that an append can overwrite while the earlier
    // events stay where they are.
    EXPECT_EQ(readFile(path), R"({
  "events" : [
    {
      "blockerCleared" : {
        "at" : "2026-05-22T12:00:00Z",
        "commandID" : "command.1",
        "id" : "event.1",
        "itemID" : "work.a\/b"
      }
    }
  ],
  "schemaVersion" : 4
})");
    auto loaded = log.loadEvents();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 1u);
    // An event with a fraction of a second does not come back equal to the one that was appended.
    // Code comparing loaded events with those in memory has to use whole seconds, as the builders
    // above do.
    EXPECT_EQ((*loaded)[0].occurredAt(), at()) << "the fraction is cut, not rounded";
    EXPECT_EQ((*loaded)[0].getIf<WorkspaceEvent::BlockerCleared>()->itemID, WorkItemID("work.a/b"));
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(path.parent_path()), {}), std::vector<fs::path>{path})
        << "no temporary file is left beside the log";
}

TEST(JSONWorkspaceEventLog, AppendRewritesTheFileFromTheCallersHistory) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    JSONWorkspaceEventLog log(path);
    const auto a = created("event.a", "work.a");
    const auto b = created("event.b", "work.b");
    const auto c = moved("event.c", "work.a", WorkStatus::complete);

    ASSERT_TRUE(log.append({a, b}, {}));
    // The history argument decides what stands before the new events. The file holds a and b, the
    // caller names only a, and the result is a and c: b is gone. A caller that passes an outdated
    // history therefore loses events.
    ASSERT_TRUE(log.append({c}, {a}));  // the caller's history does not hold b
    EXPECT_EQ(log.loadEvents(), (std::vector<WorkspaceEvent>{a, c}));

    // Nothing to add touches nothing, not even a missing folder.
    JSONWorkspaceEventLog elsewhere(folder / "absent/workspace-events.json");
    EXPECT_TRUE(elsewhere.append({}, {a, b, c}));
    EXPECT_FALSE(fs::exists(folder / "absent"));
    const std::string before = readFile(path);
    // The empty history does not match the file, which holds two events. Having nothing to add
    // must win over that mismatch, or this call would empty the log.
    EXPECT_TRUE(log.append({}, {}));
    EXPECT_EQ(readFile(path), before);
}

TEST(JSONWorkspaceEventLog, AnOlderVersionIsRewrittenInTheVersionItsContentNeeds) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    writeFile(path, logText("3", movedEventJSON));
    JSONWorkspaceEventLog log(path);
    auto stored = log.loadEvents();
    ASSERT_TRUE(stored);

    // The old number is not carried over. A move and a creation need only the lowest written
    // version, so a file read as version 3 comes out as 4.
    ASSERT_TRUE(log.append({created("event.2", "work.2")}, *stored));
    EXPECT_NE(readFile(path).find("\"schemaVersion\" : 4"), std::string::npos);

    auto history = log.loadEvents();
    ASSERT_TRUE(history);
    // The enrolment has to come before the attempt, since an attempt on a task that is not
    // enrolled does not replay. Both name a provider, which lifts the file from version 4 to 6.
    const std::vector<WorkspaceEvent> agentWork = {agent("event.3", "work.2", enrolled("codex")),
                                                   agent("event.4", "work.2", started("codex"), 3)};
    ASSERT_TRUE(log.append(agentWork, *history));
    EXPECT_NE(readFile(path).find("\"schemaVersion\" : 6"), std::string::npos);
    EXPECT_EQ(log.loadEvents()->size(), 4u);
}

TEST(JSONWorkspaceEventLog, AgentChangesThatDoNotReplayAreRefused) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    JSONWorkspaceEventLog log(path);
    const auto task = created("event.1", "work.1");
    ASSERT_TRUE(log.append({task}, {}));
    const std::string before = readFile(path);

    // An attempt on a task that was never enrolled.
    auto refused = log.append({agent("event.2", "work.1", started())}, {task});
    // The event is well formed by itself; it is refused because replaying it after the given
    // history fails. The check comes before the file is touched, so the bytes stay as they were.
    ASSERT_FALSE(refused);
    EXPECT_TRUE(std::holds_alternative<WorkspaceEventLogError::WriteFailed>(refused.error().value));
    EXPECT_TRUE(refused.error().errorDescription().starts_with("Workspace changes could not be saved. "));
    EXPECT_EQ(readFile(path), before);

    // The same history written by someone else does not load.
    writeFile(path, R"({"schemaVersion":5,"events":[
      {"workItemCreated":{"id":"event.1","commandID":"command.1","at":"2026-05-22T12:00:00Z",
        "item":{"id":"work.1","title":"T","summary":"","status":"inMotion","updatedAt":"2026-05-22T12:00:00Z"}}},
      {"agentTaskUpdated":{"id":"event.2","commandID":"command.2","at":"2026-05-22T12:00:02Z","itemID":"work.1",
        "change":{"attemptStarted":{"id":"attempt-1","executor":{"id":"agent-1","label":"Build agent"}}}}}]})");
    // Version 5 is the right one for an attempt without a provider, so the refusal comes from the
    // replay and not from the version. The same broken history is a WriteFailed when appended and
    // a CorruptFile when loaded. The instance has written this path before and must still judge
    // the text that is there now.
    auto loaded = log.loadEvents();
    ASSERT_FALSE(loaded);
    EXPECT_TRUE(std::holds_alternative<WorkspaceEventLogError::CorruptFile>(loaded.error().value))
        << loaded.error().errorDescription();
}

// A program that does not hold the data folder (the scaler) reads a log another process
// may be appending to: it must never roll that writer's journal back into the log.
TEST(JSONWorkspaceEventLog, AReaderLeavesTheJournalAndTheFileToTheWriter) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    const auto a = created("event.a", "work.a");
    const auto b = created("event.b", "work.b");
    const std::string before = JSONWorkspaceEventLog::fileText({a});
    const std::string after = JSONWorkspaceEventLog::fileText({a, b});
    // The end of every version 4 file with at least one event. An append in place overwrites these
    // bytes with a comma, the new event and the closing again, so they are what an undo has to put
    // back.
    const std::string closing = "\n  ],\n  \"schemaVersion\" : 4\n}";
    ASSERT_TRUE(before.ends_with(closing));
    // The writer's append is complete in the file; its journal is not yet removed.
    writeFile(path, after);
    // The old size and the old closing are enough to undo the append: the closing goes back at
    // before.size() minus its own length, and the file is cut to before.size(). The journal stands
    // at the same name as the temporary file of a whole write.
    const std::string journal = WorkspaceEventLogJournal{before.size(), closing}.text();
    writeFile(folder / ".workspace-events.json.tmp", journal);

    const auto reader = JSONWorkspaceEventLog::reader(path);
    // The reader sees event b although its append could still be rolled back. It reports the file
    // as it stands and does not act on the journal.
    EXPECT_EQ(reader.loadEvents(), (std::vector<WorkspaceEvent>{a, b}));
    EXPECT_EQ(readFile(path), after);
    EXPECT_EQ(readFile(folder / ".workspace-events.json.tmp"), journal);

    // The history given matches the file exactly, so the refusal comes from the instance being a
    // reader and not from a mismatch.
    auto refused = JSONWorkspaceEventLog::reader(path).append({created("event.c", "work.c")}, {a, b});
    ASSERT_FALSE(refused);
    EXPECT_TRUE(std::holds_alternative<WorkspaceEventLogError::WriteFailed>(refused.error().value));
    EXPECT_EQ(readFile(path), after);

    // The writer's own open rolls the journal back.
    EXPECT_EQ(JSONWorkspaceEventLog(path).loadEvents(), std::vector<WorkspaceEvent>{a});
    // An append counts as final only once its journal is gone. Event b was complete in the file,
    // yet it is undone because the journal was still there. Opening a log that is not a reader can
    // therefore change the file, which is why a process that does not own it must use reader().
    EXPECT_EQ(readFile(path), before);
    EXPECT_FALSE(fs::exists(folder / ".workspace-events.json.tmp"));
}

TEST(JSONWorkspaceEventLog, AStaleTemporaryFileDoesNotDisturbTheNextAppend) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    JSONWorkspaceEventLog log(path);
    const auto a = created("event.a", "work.a");
    ASSERT_TRUE(log.append({a}, {}));
    // Half a JSON text at the name the journal also uses. It does not parse as a journal, so it
    // must be neither rolled back into the log nor allowed to block the next write.
    writeFile(folder / ".workspace-events.json.tmp", "{\"half\": ");

    const auto b = created("event.b", "work.b");
    ASSERT_TRUE(log.append({b}, {a}));
    EXPECT_EQ(log.loadEvents(), (std::vector<WorkspaceEvent>{a, b}));
    EXPECT_FALSE(fs::exists(folder / ".workspace-events.json.tmp"));
}

TEST(JSONWorkspaceEventLog, AFailedWriteLeavesTheOldFile) {
    const auto a = created("event.a", "work.a");
    const auto b = created("event.b", "work.b");

    // A folder where the temporary file must go: the new bytes cannot be put beside the log.
    {
        TemporaryFolder folder;
        const auto path = folder / "workspace-events.json";
        JSONWorkspaceEventLog log(path);
        ASSERT_TRUE(log.append({a}, {}));
        const std::string before = readFile(path);
        // A folder with something in it can be neither overwritten as a file nor removed as an
        // empty folder, so the name stays blocked for the whole append.
        writeFile(folder / ".workspace-events.json.tmp/blocking", "x");

        auto failed = log.append({b}, {a});
        ASSERT_FALSE(failed);
        EXPECT_TRUE(std::holds_alternative<WorkspaceEventLogError::WriteFailed>(failed.error().value));
        EXPECT_EQ(readFile(path), before);
        // The blocked name must not stop reading either: the same instance still loads the last
        // good state.
        EXPECT_EQ(log.loadEvents(), (std::vector<WorkspaceEvent>{a}));
    }
    // A file where the log's folder must be.
    {
        TemporaryFolder folder;
        // A plain file named project makes it impossible to create the log's folder. The append
        // has to report that and leave the file alone.
        writeFile(folder / "project", "not a folder");
        auto failed = JSONWorkspaceEventLog(folder / "project/workspace-events.json").append({a}, {});
        ASSERT_FALSE(failed);
        EXPECT_TRUE(failed.error().errorDescription().starts_with("Workspace changes could not be saved. "));
        EXPECT_EQ(readFile(folder / "project"), "not a folder");
    }
    // A folder where the log must be: the final swap fails and the temporary file goes too.
    {
        TemporaryFolder folder;
        writeFile(folder / "workspace-events.json/blocking", "x");
        auto failed = JSONWorkspaceEventLog(folder / "workspace-events.json").append({a}, {});
        ASSERT_FALSE(failed);
        EXPECT_TRUE(fs::is_directory(folder / "workspace-events.json"));
        // By the time the swap fails, the new bytes have been written beside the log. Only the
        // blocking folder may remain, so the failure path has to remove the temporary file.
        EXPECT_EQ(testing::folderEntries(folder.path()), std::vector<std::string>{"workspace-events.json"});
    }
}

TEST(JSONWorkspaceEventLog, WritesTheWholeEnvelopeAsTheWriterWould) {
    auto session = JSONWorkspaceEventLog(testing::fixturePath("event-log/scripted-session.json")).loadEvents();
    // A missing fixture would pass this check, because a missing file loads as empty. The
    // expectation of version 7 at the end catches it, since an empty list needs only 4.
    ASSERT_TRUE(session) << session.error().errorDescription();
    for (const auto& events : {*session, std::vector<WorkspaceEvent>{}}) {
        const WorkspaceEventLogEnvelope envelope{WorkspaceEventLogEnvelope::schemaVersionFor(events), events};
        // fileText must agree with the general encoder and serializer byte for byte. The other
        // tests use fileText as their reference, so an error in it would spread to them. The empty
        // list is included because its events array has no element to indent.
        EXPECT_EQ(JSONWorkspaceEventLog::fileText(events),
                  json::serialize(json::encode(envelope), json::WriteOptions{.pretty = true, .escapeSlashes = true}));
    }
    EXPECT_EQ(WorkspaceEventLogEnvelope::schemaVersionFor(*session), 7);
}

// Appends that continue the history written last encode only the new events; the file
// must come out exactly as if the whole history had been written afresh.
TEST(JSONWorkspaceEventLog, ContinuedAppendsWriteWhatAFreshWriteWould) {
    TemporaryFolder folder;
    const auto path = folder / "workspace-events.json";
    JSONWorkspaceEventLog log(path);
    std::vector<WorkspaceEvent> history;
    // Returns "ok" or the error's sentence, so that one comparison shows what went wrong. The
    // history moves on only after a successful append; after a refusal it still describes the
    // file. Passing history itself as the second argument works, since it is read before the new
    // events are added.
    auto appendAndCheck = [&](std::vector<WorkspaceEvent> events, const std::vector<WorkspaceEvent>& to) {
        auto appended = log.append(events, to);
        if (!appended) return appended.error().errorDescription();
        history = to;
        history.insert(history.end(), events.begin(), events.end());
        // Compares with a fresh encoding of the whole history after every success, so a slip in a
        // continued append shows at the step that made it.
        EXPECT_EQ(readFile(path), JSONWorkspaceEventLog::fileText(history));
        return std::string("ok");
    };
    EXPECT_EQ(appendAndCheck({created("event.1", "work.1")}, {}), "ok");
    EXPECT_EQ(appendAndCheck({created("event.2", "work.2"), moved("event.3", "work.1", WorkStatus::backlog)}, history),
              "ok");
    EXPECT_EQ(appendAndCheck({agent("event.4", "work.2", enrolled("codex"))}, history), "ok");
    EXPECT_NE(readFile(path).find("\"schemaVersion\" : 6"), std::string::npos);

    // Refused against the remembered history: an attempt on a task never enrolled.
    const std::string before = readFile(path);
    EXPECT_NE(appendAndCheck({agent("event.5", "work.1", started(), 3)}, history), "ok");
    EXPECT_EQ(readFile(path), before);
    // And refused when only the earlier history makes the later change wrong: the agent
    // of work.2 cannot start an attempt once work.2 has been deleted.
    const WorkspaceEvent deletion = WorkspaceEvent::WorkItemsDeleted{
        WorkspaceEventID("event.6"), WorkspaceCommandID("command.event.6"), at(3), {item("work.2")}};
    // The deletion itself is valid. It is there so that the next attempt fails only because of an
    // event from an earlier append, which a check of the new events alone would miss.
    EXPECT_EQ(appendAndCheck({deletion}, history), "ok");
    EXPECT_EQ(appendAndCheck({agent("event.7", "work.2", started("codex"), 4)}, history),
              "Workspace changes could not be saved. The agent task history does not hold together "
              "(invalidAggregate).");

    // A failed write is not remembered: the next append of the old history succeeds.
    writeFile(folder / ".workspace-events.json.tmp/blocking", "x");
    const auto kept = history;
    // The folder at the temporary name makes this fail on disk, after the events themselves have
    // passed the checks. If the instance remembered event.8 now, its idea of the file would no
    // longer match the bytes there.
    EXPECT_NE(appendAndCheck({created("event.8", "work.8")}, kept), "ok");
    fs::remove_all(folder / ".workspace-events.json.tmp");
    EXPECT_EQ(appendAndCheck({created("event.9", "work.9")}, kept), "ok");

    // Another history (here a shorter one) is written whole.
    EXPECT_EQ(appendAndCheck({created("event.10", "work.10")}, {history[0]}), "ok");
    // The file held six events: 1, 2, 3, 4, 6 and 9. Appending event.10 to a history of just
    // event.1 leaves two, and nothing from the longer file may survive behind them.
    EXPECT_EQ(log.loadEvents(), history);
    EXPECT_EQ(history.size(), 2u);
}

// The instance that read a project's file appends the first edit as it appends every
// later one: only the new events are checked and encoded, and the file is what a whole
// rewrite would write. A file laid out any other way is rewritten whole.
TEST(JSONWorkspaceEventLog, ALoadedFileIsContinuedByTheInstanceThatReadIt) {
    const std::vector<WorkspaceEvent> stored = {created("event.1", "work.1"), agent("event.2", "work.1", enrolled())};
    // A plain move needs no higher version than the enrolment already in the file, so the version
    // stays 5 and does not itself force a whole write.
    const std::vector<WorkspaceEvent> added = {moved("event.3", "work.1", WorkStatus::backlog)};
    std::vector<WorkspaceEvent> whole = stored;
    whole.insert(whole.end(), added.begin(), added.end());
    struct Case {
        const char* name;
        std::string text;
        bool continued;
    };
    // Both texts hold the same events and load alike; they differ in layout and version number.
    // The compact one claims version 7 though its events need only 5, so the append also brings
    // the number down.
    const std::vector<Case> cases = {
        {"written by the log", JSONWorkspaceEventLog::fileText(stored), true},
        {"compact text", json::serialize(json::encode(WorkspaceEventLogEnvelope{7, stored})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto path = folder / "workspace-events.json";
        writeFile(path, c.text);
        JSONWorkspaceEventLog log(path);
        auto loaded = log.loadEvents();
        ASSERT_TRUE(loaded) << loaded.error().errorDescription();
        ASSERT_EQ(*loaded, stored);
        EXPECT_EQ(log.continuesFrom(*loaded), c.continued);
        // Another instance of the same file has read nothing.
        EXPECT_FALSE(JSONWorkspaceEventLog(path).continuesFrom(*loaded));

        ASSERT_TRUE(log.append(added, *loaded));
        EXPECT_EQ(readFile(path), JSONWorkspaceEventLog::fileText(whole));
        // Whichever way the append was done, the instance now knows the file's layout, so a file
        // that had to be rewritten once can be continued from here on.
        EXPECT_TRUE(log.continuesFrom(whole));
    }

    // No file yet: the first append continues the empty history.
    TemporaryFolder folder;
    JSONWorkspaceEventLog fresh(folder / "workspace-events.json");
    ASSERT_TRUE(fresh.loadEvents());
    // Loading a missing file still counts as having read it: the instance knows that the history
    // is empty.
    EXPECT_TRUE(fresh.continuesFrom({}));
    ASSERT_TRUE(fresh.append(stored, {}));
    EXPECT_EQ(readFile(folder / "workspace-events.json"), JSONWorkspaceEventLog::fileText(stored));
}

// What an append costs the disk: an append that continues the file in its version writes
// its events, the closing and a small journal, however long the history; one that raises
// the version, or follows a history the log did not write, writes the whole file once.
TEST(JSONWorkspaceEventLog, AnAppendWritesItsEventsNotTheHistory) {
    std::vector<WorkspaceEvent> history;
    // Creations alone need version 4, and so does the plain move. The enrolment needs 5, which
    // changes the closing's version and selects the whole write.
    for (int i = 0; i < 400; ++i) history.push_back(created("event." + std::to_string(i), "work." + std::to_string(i)));
    const auto plain = std::vector<WorkspaceEvent>{moved("event.new", "work.1", WorkStatus::backlog)};
    const auto agentWork = std::vector<WorkspaceEvent>{agent("event.agent", "work.1", enrolled())};
    const std::string historyText = JSONWorkspaceEventLog::fileText(history);
    // The size of a complete file with one event, so it already includes the opening and closing
    // around that event.
    const std::size_t oneEvent = JSONWorkspaceEventLog::fileText(plain).size();

    // How the instance came to know the file. With notAtAll the file is there and correct, but
    // this instance has neither read nor written it and must not assume its layout.
    enum class Opened { byLoading, byWriting, notAtAll };
    struct Case {
        const char* name;
        Opened opened;
        std::vector<WorkspaceEvent> events;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"after loading the file", Opened::byLoading, plain, false},
        {"after writing the file", Opened::byWriting, plain, false},
        {"a history this log did not read", Opened::notAtAll, plain, true},
        {"a higher version", Opened::byLoading, agentWork, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto path = folder / "workspace-events.json";
        auto files = std::make_shared<testing::ScriptedFileOperations>();
        files->flushes = false;
        JSONWorkspaceEventLog log(path, files);
        if (c.opened == Opened::byWriting) {
            ASSERT_TRUE(log.append(history, {}));
        } else {
            // Writes the file without going through the counted operations or the log, so the
            // instance learns nothing from it.
            writeFile(path, historyText);
        }
        if (c.opened == Opened::byLoading) {
            ASSERT_EQ(log.loadEvents(), history);
        }

        // Writing the history through the log has already added to the counter, so the append's
        // cost is taken as a difference.
        const std::size_t bytesBefore = files->bytesWritten;
        // Takes the state replayed from the history instead of the list of events, so the caller
        // need not hand over all 400 again.
        ASSERT_TRUE(log.appendAfter(c.events, WorkspaceReducer::replay(history)));
        const std::size_t written = files->bytesWritten - bytesBefore;
        auto whole = history;
        whole.insert(whole.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(readFile(path), JSONWorkspaceEventLog::fileText(whole));
        if (c.whole) {
            // The exact size shows that a whole write puts each byte down once and adds no journal
            // of its own.
            EXPECT_EQ(written, JSONWorkspaceEventLog::fileText(whole).size());
        } else {
            // The allowance of 256 bytes is for the journal and the rewritten closing. The bound
            // does not depend on the length of the history, so an append that copied the 400
            // events would exceed it by far.
            EXPECT_LT(written, oneEvent + 256) << "of a file of " << historyText.size() << " bytes";
        }
        EXPECT_FALSE(fs::exists(folder / ".workspace-events.json.tmp"));
    }
}

}  // namespace json_workspace_event_log_tests
}  // namespace dovede
