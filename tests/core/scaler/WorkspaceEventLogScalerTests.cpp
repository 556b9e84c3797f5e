/*
 * Tests the event log scaler from its small helpers up to whole runs on disk. Scaling parses an
 * envelope of raw JSON events, makes renamed replicas of it, interleaves them and, on request,
 * spreads their times over a window of days. The helper tests work on JSON held in memory, while
 * the run tests pass Options with a source and an output path and load the result through
 * JSONWorkspaceEventLog. Failures come back as values, so the tests compare the sentences they
 * give. Files written by a test go into its own TemporaryFolder; the scripted session is only
 * read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/models/events/WorkspaceEvent.hpp"
#include "core/scaler/WorkspaceEventLogScaler.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace workspace_event_log_scaler_tests {

namespace fs = std::filesystem;
namespace Scaler = WorkspaceEventLogScaler;
using nlohmann::json;
using testing::fixturePath;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// The event counts expected further down rest on this session holding exactly 1000 events.
const fs::path sessionFixture = fixturePath("event-log/scripted-session.json");

// With no argument this is 2026-05-22T12:00:00Z, the latest `at` in the small logs whose times are
// respread, and so the end of their windows.
Instant at(std::int64_t seconds = 0) { return Instant::fromReferenceSeconds(801144000).addingSeconds(seconds); }

// A small valid source: two people and a task that names one of them, then a move.
const char* const smallLog = R"({"schemaVersion":4,"events":[
  {"personUpserted":{"id":"event.1","commandID":"command.1","at":"2026-05-22T10:00:00Z",
    "person":{"id":"person.ann","name":"Ann","role":"Lead"}}},
  {"workItemCreated":{"id":"event.2","commandID":"command.2","at":"2026-05-22T11:00:00Z",
    "item":{"id":"work.abc","title":"Print the flyers","summary":"","status":"inMotion","updatedAt":"2026-05-22T11:00:00Z",
            "affectedPersonIDs":["person.ann","person.gone"]}}},
  {"itemMoved":{"id":"event.3","commandID":"command.3","at":"2026-05-22T12:00:00Z","itemID":"work.abc","status":"complete"}}]})";

// Throws instead of asserting because googletest's ASSERT macros cannot be used in a function that
// returns a value. An uncaught exception still fails the test, and its text carries the scaler's
// own description.
Scaler::Envelope envelopeOf(const char* text) {
    auto envelope = Scaler::parseEnvelope(text);
    if (!envelope) throw std::runtime_error(envelope.error().errorDescription());
    return *envelope;
}

// A success turns into fixed text, so a run that should have failed shows up as a plain mismatch
// and error() is not read on a result that has none.
std::string descriptionOf(const Scaler::Result<Scaler::Report>& result) {
    return result ? std::string("(succeeded)") : result.error().errorDescription();
}

TEST(WorkspaceEventLogScalerFailure, DescribesEachCaseInOneLine) {
    using F = Scaler::Failure;
    const std::vector<std::pair<F, std::string>> cases = {
        {F{F::MultiplierOutOfRange{0}}, "multiplier must be at least 1, got 0."},
        {F{F::RespreadDaysOutOfRange{-2}}, "respread window must be at least 1 day, got -2."},
        {F{F::SourceMissing{"/a/b.json"}}, "no event log at /a/b.json."},
        {F{F::SourceNotAnEventLog{"no events array."}}, "source is not a workspace event log: no events array."},
        {F{F::UnsupportedSchemaVersion{1}},
         "source schema version 1 is not one the production reader passes through unchanged; open it in the app "
         "first so it migrates."},
        {F{F::OutputExists{"/o.json"}}, "refusing to overwrite /o.json; choose a path that does not exist."},
        {F{F::OutputIsSource{"/s.json"}}, "refusing to write the output back onto the source at /s.json."},
        {F{F::OutputInsideRepository{"/repo/o.json"}},
         "refusing to write /repo/o.json inside a checkout; scaled logs derive from private workspaces and must not "
         "be committed. Use a directory outside the repository, or a .measure/ directory, which the repository "
         "ignores."},
        {F{F::ReplicaDiverged{3, "people 1, source has 2."}},
         "replica 3 does not fold to the source's shape: people 1, source has 2."},
        {F{F::OutputUnreadable{"expected 6 events, the reader loaded 5"}},
         "the written output did not load through the production reader: expected 6 events, the reader loaded 5"},
    };
    // The command line tool's test expects its standard error to be exactly one of these sentences
    // and a newline, so a line break inside a sentence would break the one-line promise.
    for (const auto& [failure, sentence] : cases) {
        SCOPED_TRACE(sentence);
        EXPECT_EQ(failure.errorDescription(), sentence);
        EXPECT_EQ(failure.errorDescription().find('\n'), std::string::npos);
    }
}

TEST(WorkspaceEventLogScaler, NamesEveryReplicaApartAndCanTellTheNamesBack) {
    struct Case {
        std::string source;
        std::int64_t replica;
        std::string name;
    };
    // The tag r<n> goes in after the first dot, so attachment-blob.x.y becomes
    // attachment-blob.r12.x.y. A name without a dot gets the tag in front, as abc becomes r1.abc.
    // Replica 0 keeps the source's names. The edge cases follow the same rule: the empty name
    // becomes "r1." and ".lead" becomes ".r1.lead".
    const std::vector<Case> cases = {
        {"work.abc", 0, "work.abc"},          {"work.abc", 1, "work.r1.abc"},    {"work.abc", 2, "work.r2.abc"},
        {"abc", 0, "abc"},                    {"abc", 1, "r1.abc"},              {"abc", 2, "r2.abc"},
        {"attachment-blob.x.y", 12, "attachment-blob.r12.x.y"}, {"", 1, "r1."}, {".lead", 1, ".r1.lead"},
    };
    // Each row is checked in both directions, since a renamed identifier must lead back to exactly
    // the name it came from.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + " r" + std::to_string(c.replica));
        EXPECT_EQ(Scaler::replicaIdentifier(c.source, c.replica), c.name);
        EXPECT_EQ(Scaler::sourceIdentifier(c.name, c.replica), c.source);
    }
    // A name that does not carry the asked replica's tag gives nullopt, whether it has no tag or
    // another replica's. The tag must match as a whole, or r12 would pass for r1.
    EXPECT_EQ(Scaler::sourceIdentifier("work.abc", 1), std::nullopt);
    EXPECT_EQ(Scaler::sourceIdentifier("work.r12.abc", 1), std::nullopt) << "replica 12 is not replica 1";
    EXPECT_EQ(Scaler::sourceIdentifier("r2.abc", 1), std::nullopt);
}

TEST(WorkspaceEventLogScaler, RenamesWhatSitsUnderIdentifierKeysOnly) {
    // Keys are told apart by exact spelling and case: ID, IDs and IDsV2 endings count, while Id,
    // ids and IDsV3 do not. createdBy counts although it has no such ending.
    for (const char* key : {"id", "createdBy", "itemID", "peopleIDs", "dependencyEpisodeIDsV2"}) {
        EXPECT_TRUE(Scaler::isIdentifierKey(key)) << key;
    }
    for (const char* key : {"title", "identity", "Id", "IDsV3", "ids"}) EXPECT_FALSE(Scaler::isIdentifierKey(key)) << key;

    // Covers the shapes an identifier can take: a plain string, an array, an object wrapping
    // rawValue, and a map with identifiers as keys. The title mentions work.abc on purpose,
    // because free text must come through unchanged even when it looks like an identifier.
    const json event = json::parse(R"({"workItemCreated":{"id":"event.1","title":"Fix work.abc","at":"2026-05-22T12:00:00Z",
        "item":{"id":"work.abc","durationMinutes":30,"done":false,"meetingID":null,
                "dependencyEpisodeIDsV2":["work.dep","episode.1"],
                "ownerID":{"rawValue":"person.ann"},
                "ownerByItemID":{"work.x":"person.bo"}}}})");
    const json renamed = Scaler::mapIdentifiers(event, false, [](const std::string& id) {
        return Scaler::replicaIdentifier(id, 1);
    });
    // Under ownerID the wrapper key rawValue stays and only its value changes, whereas under
    // ownerByItemID both the key and the value are renamed. The null meetingID stays null.
    EXPECT_EQ(renamed, json::parse(R"({"workItemCreated":{"id":"event.r1.1","title":"Fix work.abc","at":"2026-05-22T12:00:00Z",
        "item":{"id":"work.r1.abc","durationMinutes":30,"done":false,"meetingID":null,
                "dependencyEpisodeIDsV2":["work.r1.dep","episode.r1.1"],
                "ownerID":{"rawValue":"person.r1.ann"},
                "ownerByItemID":{"work.r1.x":"person.r1.bo"}}}})"));
    // The parsed object keeps its keys sorted, so dependencyEpisodeIDsV2 comes before the item's
    // own id, and ownerByItemID before ownerID. A map key is listed ahead of its value, and the
    // null meetingID adds no slot.
    EXPECT_EQ(Scaler::identifierSlots(event),
              (std::vector<std::string>{"event.1", "work.dep", "episode.1", "work.abc", "work.x", "person.bo",
                                        "person.ann"}))
        << "objects are walked in key order";
}

TEST(WorkspaceEventLogScaler, InterleavesReplicasAndRespreadsTheirTimes) {
    const Scaler::Envelope source = envelopeOf(smallLog);
    // With nullopt for the days, no event time is changed and no window is reported.
    auto scaled = Scaler::scale(source, 2, std::nullopt);
    ASSERT_TRUE(scaled);
    ASSERT_EQ(scaled->replicas.size(), 2u);
    EXPECT_EQ(scaled->replicas[0], source);
    std::vector<std::string> ids;
    for (const auto& event : scaled->envelope.events) ids.push_back(event.begin().value()["id"]);
    // Each source event is followed at once by its copy, so events keep the source's order within
    // every replica.
    EXPECT_EQ(ids, (std::vector<std::string>{"event.1", "event.r1.1", "event.2", "event.r1.2", "event.3", "event.r1.3"}));
    EXPECT_FALSE(scaled->respreadWindow);

    // Four output events over seven days end at the latest source time.
    const Scaler::Envelope two = envelopeOf(R"({"schemaVersion":4,"events":[
      {"itemMoved":{"id":"e1","commandID":"c1","at":"2026-05-22T12:00:00Z","itemID":"w","status":"complete"}},
      {"workItemCreated":{"id":"e2","commandID":"c2","at":"2026-05-20T12:00:00Z",
        "item":{"id":"w","title":"T","summary":"","status":"backlog","updatedAt":"2026-05-20T12:00:00Z"}}}]})");
    // Here the latest time belongs to the first source event, so the window's end must come from
    // the greatest `at` and not from the last position. Four output events leave three gaps: 7 ×
    // 86400 = 604800 seconds, and 604800 / 3 = 201600 seconds each.
    auto respread = Scaler::scale(two, 2, 7);
    ASSERT_TRUE(respread);
    const Instant end = at();
    const Instant start = end.addingSeconds(-7.0 * 86400);
    ASSERT_TRUE(respread->respreadWindow);
    EXPECT_EQ(*respread->respreadWindow, (Scaler::RespreadWindow{start, end}));
    std::vector<Instant> times;
    for (const auto& event : respread->envelope.events) times.push_back(*Scaler::timestamp(event));
    EXPECT_EQ(times, (std::vector<Instant>{start, start.addingSeconds(201600.0), start.addingSeconds(403200.0), end}));
    // Index 3 is the second replica's copy of e2, because the output runs e1, its copy, e2, its
    // copy. Only the event's own `at` is respread.
    EXPECT_EQ(respread->envelope.events[3]["workItemCreated"]["item"]["updatedAt"], "2026-05-20T12:00:00Z")
        << "dates inside payloads keep their values";
    EXPECT_EQ(respread->replicas[1].events[0]["itemMoved"]["at"], "2026-05-22T12:00:00Z")
        << "replicas keep the source's times";

    // A single output event leaves no gap to divide the window by; it takes the window's end.
    auto single = Scaler::scale(envelopeOf(R"({"schemaVersion":4,"events":[
      {"itemMoved":{"id":"e1","commandID":"c1","at":"2026-05-22T12:00:00Z","itemID":"w","status":"complete"}}]})"), 1, 3);
    ASSERT_TRUE(single);
    EXPECT_EQ(*Scaler::timestamp(single->envelope.events[0]), end);

    // The missing `at` matters only when times are respread: the same log scales without complaint
    // when no window is asked for.
    auto untimed = Scaler::scale(envelopeOf(R"({"schemaVersion":4,"events":[{"itemMoved":{"id":"e1"}}]})"), 2, 1);
    ASSERT_FALSE(untimed);
    EXPECT_EQ(untimed.error().errorDescription(),
              "source is not a workspace event log: an event has no readable `at` timestamp.");
    EXPECT_TRUE(Scaler::scale(envelopeOf(R"({"schemaVersion":4,"events":[{"itemMoved":{"id":"e1"}}]})"), 2, std::nullopt));
}

TEST(WorkspaceEventLogScaler, ParsesOnlyLogsTheReaderPassesThrough) {
    struct Case {
        const char* text;
        std::string sentence;
    };
    // A version that is not an integer, such as "7" in quotes or 7.5, is reported like a missing
    // one, while the integers 1 and 8 get the failure for unsupported versions. An events array
    // holding something other than objects is reported as no events array.
    const std::vector<Case> cases = {
        {"[]", "source is not a workspace event log: the top level is not an object."},
        {R"({"schemaVersion":"7","events":[]})", "source is not a workspace event log: no integer schemaVersion."},
        {R"({"schemaVersion":7.5,"events":[]})", "source is not a workspace event log: no integer schemaVersion."},
        {R"({"events":[]})", "source is not a workspace event log: no integer schemaVersion."},
        {R"({"schemaVersion":7,"events":{}})", "source is not a workspace event log: no events array."},
        {R"({"schemaVersion":7,"events":[1]})", "source is not a workspace event log: no events array."},
        {R"({"schemaVersion":1,"events":[]})", Scaler::Failure{Scaler::Failure::UnsupportedSchemaVersion{1}}.errorDescription()},
        {R"({"schemaVersion":8,"events":[]})", Scaler::Failure{Scaler::Failure::UnsupportedSchemaVersion{8}}.errorDescription()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Scaler::parseEnvelope(c.text);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error().errorDescription(), c.sentence);
    }
    // Only the opening words are compared, which leaves the detail after them free to change.
    auto notJSON = Scaler::parseEnvelope("{");
    ASSERT_FALSE(notJSON);
    EXPECT_TRUE(notJSON.error().errorDescription().starts_with("source is not a workspace event log: "));
}

TEST(WorkspaceEventLogScaler, FindsCheckoutsAboveTheOutput) {
    TemporaryFolder folder;
    // Either a .git entry or a CMakeLists.txt in a folder above the output marks a checkout. The
    // output need not exist, nor its folder: cmake-tree/sub is not created here.
    fs::create_directories(folder / "repo/.git");
    fs::create_directories(folder / "repo/build/deep");
    writeFile(folder / "cmake-tree/CMakeLists.txt", "");
    fs::create_directories(folder / "plain");

    EXPECT_TRUE(Scaler::isInsideRepository(folder / "repo/out.json"));
    EXPECT_TRUE(Scaler::isInsideRepository(folder / "repo/build/deep/out.json"));
    EXPECT_TRUE(Scaler::isInsideRepository(folder / "cmake-tree/sub/out.json"));
    // A .measure folder is the exception, even directly below a checkout's root.
    EXPECT_FALSE(Scaler::isInsideRepository(folder / "repo/.measure/out.json"));
    // This holds only while the temporary folder itself lies outside any checkout, since the
    // search climbs through its parents too.
    EXPECT_FALSE(Scaler::isInsideRepository(folder / "plain/out.json"));
    EXPECT_FALSE(Scaler::isInsideRepository("/out.json"));
}

TEST(WorkspaceEventLogScaler, VerificationNamesTheFirstDifference) {
    const Scaler::Envelope source = envelopeOf(smallLog);
    auto good = Scaler::scale(source, 2, std::nullopt);
    ASSERT_TRUE(good);
    EXPECT_TRUE(Scaler::verifyReplicas(source, *good));

    // Takes its own copy of a scaled log and gives the sentence for the first difference, or
    // "(passed)" when there is none. Each case below damages replica 1 of a good result in a
    // single way.
    auto diverged = [&](Scaler::Scaled scaled) {
        auto verified = Scaler::verifyReplicas(source, scaled);
        return verified ? std::string("(passed)") : verified.error().errorDescription();
    };
    Scaler::Scaled shorter = *good;
    shorter.replicas[1].events.pop_back();
    EXPECT_EQ(diverged(shorter), "replica 1 does not fold to the source's shape: events 2, source has 3.");

    Scaler::Scaled copied = *good;
    // An unrenamed copy has as many events, people and items as the source, so counting alone
    // would accept it. The 5 is not the number of distinct identifiers in smallLog, which is 9.
    copied.replicas[1] = source;
    EXPECT_EQ(diverged(copied), "replica 1 does not fold to the source's shape: 5 identifier(s) still name the source.");

    Scaler::Scaled halfRenamed = *good;
    // Replica 1 knows this person only as person.r1.ann. The stray name therefore also adds a
    // dangling reference, but the message about the missed rename comes first because it points at
    // the item and field.
    halfRenamed.replicas[1].events[1]["workItemCreated"]["item"]["affectedPersonIDs"][0] = "person.ann";
    EXPECT_EQ(diverged(halfRenamed),
              "replica 1 does not fold to the source's shape: reference at work.r1.abc.affectedPersonIDs was not "
              "renamed.");

    Scaler::Scaled danglingElsewhere = *good;
    // The source already has one dangling reference, person.gone, and its renamed form is expected
    // to dangle too. Swapping in another unknown person leaves the count at 1 on both sides, so
    // the targets have to be compared and not just the totals.
    danglingElsewhere.replicas[1].events[1]["workItemCreated"]["item"]["affectedPersonIDs"][1] = "person.r1.other";
    EXPECT_EQ(diverged(danglingElsewhere), "replica 1 does not fold to the source's shape: 1 dangling reference(s), source has 1.");
}

TEST(WorkspaceEventLogScaler, ScalesAScriptedSessionIntoALogTheReaderLoads) {
    TemporaryFolder folder;
    const auto output = folder / "measure/x3.json";
    // Options are given in the order source, output, multiplier and respread days.
    auto report = Scaler::scale(Scaler::Options{sessionFixture, output, 3, 30});
    ASSERT_TRUE(report) << report.error().errorDescription();
    EXPECT_EQ(report->sourceEventCount, 1000);
    EXPECT_EQ(report->outputEventCount, 3000);
    EXPECT_EQ(report->multiplier, 3);
    // Identifiers are used again wherever one record refers to another, so there are more slots
    // than distinct names.
    EXPECT_GT(report->identifierSlots, report->distinctIdentifiers);
    EXPECT_GT(report->distinctIdentifiers, 1000);
    EXPECT_EQ(report->outputBytes, static_cast<std::int64_t>(fs::file_size(output)));
    // Both ends must be present before the lines below dereference them.
    ASSERT_TRUE(report->respreadWindowStart && report->respreadWindowEnd);
    EXPECT_EQ(report->respreadWindowEnd->secondsSince(*report->respreadWindowStart), 30.0 * 86400);

    auto events = JSONWorkspaceEventLog(output).loadEvents();
    ASSERT_TRUE(events) << events.error().errorDescription();
    ASSERT_EQ(events->size(), 3000u);
    auto source = JSONWorkspaceEventLog(sessionFixture).loadEvents();
    ASSERT_TRUE(source);
    // The first three output events are replicas 0, 1 and 2 of the first source event, and replica
    // 0 keeps its identifier.
    EXPECT_EQ((*events)[0].id(), (*source)[0].id());
    EXPECT_EQ((*events)[1].id().rawValue, Scaler::replicaIdentifier((*source)[0].id().rawValue, 1));
    EXPECT_EQ((*events)[2].id().rawValue, Scaler::replicaIdentifier((*source)[0].id().rawValue, 2));
    std::set<std::string> distinct;
    for (const auto& event : *events) distinct.insert(event.id().rawValue);
    // 1000 source events times 3 replicas must give 3000 identifiers with no collision.
    EXPECT_EQ(distinct.size(), 3000u);
    // The window includes both its ends: the first event falls exactly on the start and the last
    // exactly on the end.
    EXPECT_EQ((*events).back().occurredAt(), *report->respreadWindowEnd);
    EXPECT_EQ((*events).front().occurredAt(), *report->respreadWindowStart);

    // The same run again finds its output and refuses.
    auto again = Scaler::scale(Scaler::Options{sessionFixture, output, 3, 30});
    EXPECT_EQ(descriptionOf(again), "refusing to overwrite " + output.string() + "; choose a path that does not exist.");
}

// The event codecs read and write every field of every kind the scripted session holds:
// a log scaled to a hundred thousand events reads back and writes out byte for byte.
TEST(WorkspaceEventLogScaler, AHundredThousandEventLogReadsAndWritesBackByteForByte) {
    TemporaryFolder folder;
    const auto output = folder / "measure/x100.json";
    auto report = Scaler::scale(Scaler::Options{sessionFixture, output, 100, 30});
    ASSERT_TRUE(report) << report.error().errorDescription();
    ASSERT_EQ(report->outputEventCount, 100000);

    const std::string written = readFile(output);
    auto events = JSONWorkspaceEventLog::reader(output).loadEvents();
    ASSERT_TRUE(events) << events.error().errorDescription();
    const std::string rewritten = JSONWorkspaceEventLog::fileText(*events);
    // Equal sizes have to be established first. The mismatch call below takes no end for the
    // rewritten text and would read past it if that text were shorter.
    ASSERT_EQ(rewritten.size(), written.size());
    // EXPECT_TRUE on the comparison keeps a failure readable: it prints the offset of the first
    // difference, where EXPECT_EQ would print both huge strings.
    EXPECT_TRUE(rewritten == written) << "first difference at byte "
                                      << std::distance(written.begin(), std::mismatch(written.begin(), written.end(),
                                                                                      rewritten.begin())
                                                                            .first);
}

TEST(WorkspaceEventLogScaler, OneReplicaReproducesTheSource) {
    TemporaryFolder folder;
    writeFile(folder / "source.json", smallLog);
    auto report = Scaler::scale(Scaler::Options{folder / "source.json", folder / "copy.json", 1, std::nullopt});
    ASSERT_TRUE(report) << report.error().errorDescription();
    // The two texts are compared as parsed JSON, so differences in spacing or key order do not
    // count.
    EXPECT_EQ(json::parse(readFile(folder / "copy.json")), json::parse(smallLog));
    EXPECT_FALSE(report->respreadWindowStart);
    // The three events hold 3, 5 and 3 identifiers, 11 in all. work.abc and person.ann each appear
    // twice, which leaves 9 distinct ones.
    EXPECT_EQ(report->identifierSlots, 11);
    EXPECT_EQ(report->distinctIdentifiers, 9);
}

TEST(WorkspaceEventLogScaler, RefusesEachBadRunBeforeWritingAnything) {
    TemporaryFolder folder;
    const auto source = folder / "source.json";
    writeFile(source, smallLog);
    writeFile(folder / "empty.json", "");
    writeFile(folder / "array.json", "[]");
    writeFile(folder / "checkout/.git/HEAD", "ref");
    // The scaler's own checks let this log through, but the production reader refuses it; the last
    // part of the test relies on that.
    writeFile(folder / "agents.json", R"({"schemaVersion":5,"events":[
      {"workItemCreated":{"id":"event.1","commandID":"command.1","at":"2026-05-22T12:00:00Z",
        "item":{"id":"work.1","title":"T","summary":"","status":"inMotion","updatedAt":"2026-05-22T12:00:00Z"}}},
      {"agentTaskUpdated":{"id":"event.2","commandID":"command.2","at":"2026-05-22T12:00:02Z","itemID":"work.1",
        "change":{"attemptStarted":{"id":"attempt-1","executor":{"id":"agent-1","label":"Build agent"}}}}}]})");
    fs::create_directories(folder / "real");
    // Gives one file two paths, real/source.json and link/source.json, which comparing the path
    // text alone would treat as different.
    fs::create_symlink(folder / "real", folder / "link");
    writeFile(folder / "real/source.json", smallLog);

    const auto path = [&](const char* relative) { return (folder / relative).string(); };
    struct Case {
        const char* name;
        Scaler::Options options;
        std::string sentence;
    };
    // The rows also pin the order of the checks. The first two name a missing source, yet the bad
    // number is reported, so numbers are checked before the disk. When the output is the source it
    // also exists already, and the sentence about the source wins over the one about overwriting.
    const std::vector<Case> cases = {
        {"multiplier 0, before the missing source", {folder / "missing.json", folder / "o.json", 0, std::nullopt},
         "multiplier must be at least 1, got 0."},
        {"respread 0", {folder / "missing.json", folder / "o.json", 2, 0}, "respread window must be at least 1 day, got 0."},
        {"missing source", {folder / "missing.json", folder / "o.json", 2, std::nullopt},
         "no event log at " + path("missing.json") + "."},
        {"output is the source", {source, folder / "./source.json", 2, std::nullopt},
         "refusing to write the output back onto the source at " + path("source.json") + "."},
        {"the same file through a linked folder", {folder / "real/source.json", folder / "link/source.json", 2, std::nullopt},
         "refusing to write the output back onto the source at " + path("real/source.json") + "."},
        {"output exists, even empty", {source, folder / "empty.json", 2, std::nullopt},
         "refusing to overwrite " + path("empty.json") + "; choose a path that does not exist."},
        {"output inside a checkout", {source, folder / "checkout/scaled/o.json", 2, std::nullopt},
         "refusing to write " + path("checkout/scaled/o.json") +
             " inside a checkout; scaled logs derive from private workspaces and must not be committed. Use a "
             "directory outside the repository, or a .measure/ directory, which the repository ignores."},
        {"source is not a log", {folder / "array.json", folder / "o.json", 2, std::nullopt},
         "source is not a workspace event log: the top level is not an object."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(descriptionOf(Scaler::scale(c.options)), c.sentence);
        // Limited to o.json because the other outputs, source.json and empty.json, exist before
        // the run.
        EXPECT_FALSE(fs::exists(c.options.outputURL) && c.options.outputURL.filename() == "o.json");
    }
    // A refused run must not leave behind even the folder it would have written into.
    EXPECT_FALSE(fs::exists(folder / "checkout/scaled"));

    // A checkout's ignored measurement folder is allowed.
    EXPECT_TRUE(Scaler::scale(Scaler::Options{source, folder / "checkout/.measure/o.json", 2, std::nullopt}));

    // The production reader's own refusal of the source passes on unchanged.
    auto unreadable = Scaler::scale(Scaler::Options{folder / "agents.json", folder / "o.json", 2, std::nullopt});
    ASSERT_FALSE(unreadable);
    // A null failure() shows that the error is not one of the scaler's own cases but the reader's,
    // handed on as it came.
    EXPECT_EQ(unreadable.error().failure(), nullptr);
    EXPECT_TRUE(unreadable.error().errorDescription().starts_with("Workspace data could not be read."));
    EXPECT_FALSE(fs::exists(folder / "o.json"));
}

}  // namespace workspace_event_log_scaler_tests
}  // namespace dovede
