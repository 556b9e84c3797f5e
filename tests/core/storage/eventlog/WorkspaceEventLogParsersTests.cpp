// The event log read by its two parsers: simdjson (chunks of whole events, or the whole
// document) and nlohmann (the reference, streamed). Whatever simdjson reads must read as
// nlohmann reads it, down to the replayed snapshot; whatever it cannot read it must leave
// to nlohmann, so that the reader as the store uses it fails, or succeeds, exactly as
// nlohmann alone does. The other large documents, a shared project's event cache and the
// server's event listings, are held to the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/json/JsonWriter.hpp"
#include "core/json/TapeDecoding.hpp"
#include "core/models/sync/SharedWorkspaceEventEnvelopeJson.hpp"
#include "core/reducers/WorkspaceReducer.hpp"
#include "core/storage/caches/SharedProjectEventCacheEnvelopeJson.hpp"
#include "core/storage/caches/SharedProjectEventCacheReading.hpp"
#include "core/scaler/WorkspaceEventLogScaler.hpp"
#include "core/storage/eventlog/JSONWorkspaceEventLog.hpp"
#include "core/storage/eventlog/WorkspaceEventLogReading.hpp"
#include "core/support/files/PlatformFileStream.hpp"
#include "support/TemporaryFolder.hpp"

namespace dovede {
namespace workspace_event_log_parsers_tests {

namespace fs = std::filesystem;
using WorkspaceEventLogReading::Parser;

std::vector<fs::path> fixtures() {
    std::vector<fs::path> files;
    for (const char* folder : {"event-log", "fuzz-corpus/event-log"}) {
        for (const auto& entry : fs::directory_iterator(testing::fixturePath(folder))) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string outcome(const std::expected<WorkspaceEventLogEnvelope, json::DecodingError>& result) {
    if (!result) return "failed " + std::to_string(static_cast<int>(result.error().kind)) + " " + result.error().message();
    return "version " + std::to_string(result->schemaVersion) + ", " + std::to_string(result->events.size()) + " events";
}

// The scripted session as the log's writer lays it out, with `replace` applied once at the
// first `find` after its middle.
std::string laidOutSession(std::string_view find = {}, std::string_view replace = {}) {
    auto session = WorkspaceEventLogReading::decodeCurrentWith(
        Parser::nlohmann, testing::readFile(testing::fixturePath("event-log/scripted-session.json")));
    EXPECT_TRUE(session);
    std::string text = JSONWorkspaceEventLog::fileText(session->events);
    if (!find.empty()) {
        const auto at = text.find(find, text.size() / 2);
        EXPECT_NE(at, std::string::npos) << find;
        text.replace(at, find.size(), replace);
    }
    return text;
}

// The scripted session laid out as the writer lays it out, with a task created at `at` (or
// last) whose summary is several MiB long.
std::string sessionWithLongEvent(std::size_t at) {
    auto session = WorkspaceEventLogReading::decodeCurrentWith(
        Parser::nlohmann, testing::readFile(testing::fixturePath("event-log/scripted-session.json")));
    EXPECT_TRUE(session);
    if (!session) return {};
    WorkItem item;
    item.id = WorkItemID("work.long");
    item.title = "Print the flyers";
    item.summary = std::string(std::size_t{3} << 20, 'x') + "\",\n    {";
    item.updatedAt = Instant::fromUnixSeconds(std::int64_t{1'780'000'000});
    auto& events = session->events;
    const auto where = events.begin() + static_cast<std::ptrdiff_t>(std::min(at, events.size()));
    events.insert(where, WorkspaceEvent::WorkItemCreated{WorkspaceEventID("event.long"), WorkspaceCommandID("command.long"),
                                                         item.updatedAt, item});
    return JSONWorkspaceEventLog::fileText(events);
}

// Every fixture, and the session laid out as the writer lays it out, read from its text
// and from a file by each parser and by the reader: simdjson reads what nlohmann reads,
// into the same events and the same replayed snapshot, and fails where nlohmann fails;
// the reader's outcome is nlohmann's, sentences included.
TEST(WorkspaceEventLogParsers, EveryFixtureReadsAlikeThroughBothParsers) {
    struct Case {
        std::string name;
        std::string text;
        // Read by nlohmann only: simdjson refuses something nlohmann takes.
        bool nlohmannOnly = false;
    };
    std::vector<Case> cases;
    for (const auto& file : fixtures()) cases.push_back({file.filename().string(), testing::readFile(file)});
    cases.push_back({"laid out", laidOutSession()});
    // An event that does not decode, in the middle of a file cut into chunks.
    cases.push_back({"laid out, an event broken", laidOutSession("\"status\" : \"", "\"status\" : \"nowhere")});
    // A number beyond 64 bits under a key no event reads: nlohmann takes it as a double,
    // simdjson refuses it, so the reader leaves the file to nlohmann.
    cases.push_back(
        {"laid out, a huge number ignored", laidOutSession("\"at\" : ", "\"later\" : 123456789012345678901234567890, \"at\" : "),
         true});
    // A repeated key: the last one counts, as in nlohmann's object.
    cases.push_back({"laid out, a repeated key", laidOutSession("\"status\" : \"", "\"status\" : \"ready\", \"status\" : \"")});
    cases.push_back({"laid out, text after the end", laidOutSession() + " x"});
    cases.push_back({"laid out, cut short", laidOutSession().substr(0, 30'000)});
    // One event longer than many of the reader's reads, first, among the others and last:
    // the reader looks for the end of each event once, and hands back the room it took.
    for (const std::size_t at : {std::size_t{0}, std::size_t{500}, std::size_t{999'999}}) {
        cases.push_back({"laid out, one event longer than many reads at " + std::to_string(at), sessionWithLongEvent(at)});
    }

    testing::TemporaryFolder folder;
    int read = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto byNlohmann = WorkspaceEventLogReading::decodeCurrentWith(Parser::nlohmann, c.text);
        const auto bySimdjson = WorkspaceEventLogReading::decodeCurrentWith(Parser::simdjson, c.text);
        const auto byReader = WorkspaceEventLogReading::decodeCurrent(c.text);
        EXPECT_EQ(outcome(byReader), outcome(byNlohmann));

        const fs::path path = folder / ("log-" + std::to_string(i) + ".json");
        testing::writeFile(path, c.text);
        const auto fileByNlohmann = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::nlohmann, path);
        const auto fileBySimdjson = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::simdjson, path);
        const auto fileByReader = WorkspaceEventLogReading::decodeCurrentFile(path);
        ASSERT_EQ(fileByReader.has_value(), fileByNlohmann.has_value());
        if (!fileByNlohmann) {
            EXPECT_EQ(fileByReader.error(), fileByNlohmann.error());
            EXPECT_FALSE(bySimdjson);
            EXPECT_FALSE(fileBySimdjson);
            continue;
        }
        EXPECT_EQ(*fileByReader, *fileByNlohmann);
        if (c.nlohmannOnly) {
            EXPECT_FALSE(bySimdjson);
            EXPECT_FALSE(fileBySimdjson);
            continue;
        }
        ASSERT_TRUE(bySimdjson) << bySimdjson.error().message();
        ASSERT_TRUE(fileBySimdjson) << fileBySimdjson.error();
        EXPECT_EQ(*bySimdjson, *byNlohmann);
        EXPECT_EQ(*fileBySimdjson, *fileByNlohmann);
        EXPECT_EQ(WorkspaceReducer::replay(bySimdjson->events), WorkspaceReducer::replay(byNlohmann->events));
        ++read;
    }
    // Both ends are reached: most fixtures read, the corpus's errors refused.
    EXPECT_GE(read, 6);
}

// A log of 10,000 events, as the scaler writes it, read from its file in chunks by simdjson
// and streamed by nlohmann: the same events, the same snapshot.
TEST(WorkspaceEventLogParsers, AScaledLogReadsAlikeThroughBothParsers) {
    testing::TemporaryFolder folder;
    const fs::path log = folder / "scaled.json";
    auto report = WorkspaceEventLogScaler::scale(
        {testing::fixturePath("event-log/scripted-session.json"), log, 10, std::nullopt});
    ASSERT_TRUE(report) << report.error().errorDescription();

    const auto bySimdjson = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::simdjson, log);
    const auto byNlohmann = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::nlohmann, log);
    ASSERT_TRUE(bySimdjson) << bySimdjson.error();
    ASSERT_TRUE(byNlohmann) << byNlohmann.error();
    EXPECT_EQ(bySimdjson->events.size(), 10'000u);
    EXPECT_EQ(*bySimdjson, *byNlohmann);
    EXPECT_EQ(WorkspaceReducer::replay(bySimdjson->events), WorkspaceReducer::replay(byNlohmann->events));
}

// The events of a log as a server would list them: every event in an envelope, every
// third one of a batch of three, the agent's and the producer's fields on some.
std::vector<SharedWorkspaceEventEnvelope> envelopesOf(const std::vector<WorkspaceEvent>& events) {
    const UUID workspaceID = *UUID::parse("00000000-0000-4000-8000-00000000000a");
    const UUID projectID = *UUID::parse("00000000-0000-4000-8000-00000000000b");
    const UUID userID = *UUID::parse("00000000-0000-4000-8000-0000000000aa");
    const UUID agentID = *UUID::parse("00000000-0000-4000-8000-0000000000ab");
    std::vector<SharedWorkspaceEventEnvelope> out;
    out.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const WorkspaceEvent& event = events[i];
        const auto sequence = static_cast<std::int64_t>(i + 1);
        const bool batched = i % 3 == 0 && i + 3 <= events.size();
        out.emplace_back(1, sequence, event.id(), event.commandID(), workspaceID, projectID,
                         i % 5 == 0 ? std::nullopt : std::optional(userID), std::string(event.eventType()),
                         event.occurredAt(), event,
                         batched ? std::optional("batch." + std::to_string(i)) : std::nullopt,
                         batched ? std::optional<std::int64_t>(1) : std::nullopt,
                         batched ? std::optional<std::int64_t>(1) : std::nullopt,
                         i % 7 == 0 ? std::optional(agentID) : std::nullopt,
                         i % 2 == 0 ? std::optional<std::string>("dovede.lifecycle.v2") : std::nullopt);
    }
    return out;
}

std::vector<WorkspaceEvent> sessionEvents() {
    auto session = WorkspaceEventLogReading::decodeCurrentWith(
        Parser::nlohmann, testing::readFile(testing::fixturePath("event-log/scripted-session.json")));
    EXPECT_TRUE(session);
    return session ? std::move(session->events) : std::vector<WorkspaceEvent>{};
}

// `text` with `replace` put once at the first `find` after its middle.
std::string edited(std::string text, std::string_view find, std::string_view replace) {
    const auto at = text.find(find, text.size() / 2);
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos) text.replace(at, find.size(), replace);
    return text;
}

template <typename T>
std::string outcomeOf(const std::expected<T, json::DecodingError>& result) {
    if (!result) return "failed " + std::to_string(static_cast<int>(result.error().kind)) + " " + result.error().message();
    return "read";
}

// One shared document read by nlohmann alone (the reference), by the tape alone and by the
// reader the application uses: the reader's outcome is nlohmann's, sentences included;
// the tape reads what nlohmann reads into the same value (unless it is one the tape
// leaves to nlohmann) and nothing that nlohmann refuses.
template <typename Reference, typename Tape, typename Reader, typename Replayed>
bool expectReadAlike(const std::string& text, bool nlohmannOnly, Reference reference, Tape onTape, Reader reader,
                     Replayed replayed) {
    const auto byNlohmann = reference(text);
    const auto byTape = onTape(text);
    const auto byReader = reader(text);
    EXPECT_EQ(outcomeOf(byReader), outcomeOf(byNlohmann));
    if (!byNlohmann) {
        EXPECT_FALSE(byTape);
        return false;
    }
    EXPECT_EQ(*byReader, *byNlohmann);
    if (nlohmannOnly) {
        EXPECT_FALSE(byTape);
        return false;
    }
    EXPECT_TRUE(byTape);
    if (!byTape) return false;
    EXPECT_EQ(*byTape, *byNlohmann);
    EXPECT_EQ(replayed(*byTape), replayed(*byNlohmann));
    return true;
}

WorkspaceSnapshot replayedEnvelopes(const std::vector<SharedWorkspaceEventEnvelope>& envelopes) {
    std::vector<WorkspaceEvent> events;
    for (const auto& envelope : envelopes) events.push_back(envelope.payload);
    return WorkspaceReducer::replay(events);
}

// A shared project's event cache (one document: the version, the latest sequence and
// every envelope) and a server's event listing (a top-level array of envelopes, read a
// run of elements at a time), for every cache fixture and the scripted session and a
// scaled log of 10,000 events put in envelopes, whole and broken in the ways that tell
// the readers apart.
TEST(WorkspaceEventLogParsers, EverySharedDocumentReadsAlikeThroughBothParsers) {
    const auto session = envelopesOf(sessionEvents());
    ASSERT_FALSE(session.empty());
    const auto cacheText = [](const std::vector<SharedWorkspaceEventEnvelope>& envelopes, bool pretty) {
        return json::serialize(
            json::encode(SharedProjectEventCacheEnvelope::made(static_cast<std::int64_t>(envelopes.size()), envelopes)),
            {.pretty = pretty});
    };
    const auto listingText = [](const std::vector<SharedWorkspaceEventEnvelope>& envelopes, bool pretty) {
        return json::serialize(json::encode(envelopes), {.pretty = pretty});
    };

    testing::TemporaryFolder folder;
    const fs::path scaledLog = folder / "scaled.json";
    ASSERT_TRUE(WorkspaceEventLogScaler::scale(
        {testing::fixturePath("event-log/scripted-session.json"), scaledLog, 10, std::nullopt}));
    const auto scaledEvents = WorkspaceEventLogReading::decodeCurrentFileWith(Parser::nlohmann, scaledLog);
    ASSERT_TRUE(scaledEvents);
    const auto scaled = envelopesOf(scaledEvents->events);

    struct Case {
        std::string name;
        std::string text;
        // Read by nlohmann only: simdjson refuses something nlohmann takes.
        bool nlohmannOnly = false;
        // A cache as its store writes it: the tape reads its file as the file arrives.
        bool storesLayout = false;
    };
    // Each text is read both as a cache and as a listing: the fixtures of one kind are
    // the refusals of the other.
    std::vector<Case> cases;
    for (const char* corpus : {"fuzz-corpus/shared-project-event-cache", "fuzz-corpus/shared-workspace-cache"}) {
        for (const auto& entry : fs::directory_iterator(testing::fixturePath(corpus))) {
            if (entry.is_regular_file()) {
                cases.push_back({std::string(corpus) + "/" + entry.path().filename().string(),
                                 testing::readFile(entry.path())});
            }
        }
    }
    std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.name < b.name; });
    for (const bool pretty : {false, true}) {
        const std::string layout = pretty ? ", pretty" : "";
        // The key and what follows it, as the layout writes it.
        const auto key = [&](std::string_view name) { return "\"" + std::string(name) + (pretty ? "\" : " : "\":"); };
        const std::string cache = cacheText(session, pretty);
        const std::string listing = listingText(session, pretty);
        cases.push_back({"session cache" + layout, cache, false, !pretty});
        cases.push_back({"session listing" + layout, listing});
        // An envelope that does not decode, past the first run of the listing.
        cases.push_back({"session cache, an envelope broken" + layout,
                         edited(cache, key("server_sequence"), key("server_sequence") + "\"x\",\"_\":")});
        cases.push_back({"session listing, an envelope broken" + layout,
                         edited(listing, key("server_sequence"), key("server_sequence") + "\"x\",\"_\":")});
        // A number beyond 64 bits under a key nothing reads: nlohmann takes it as a
        // double, simdjson refuses it.
        cases.push_back({"session listing, a huge number ignored" + layout,
                         edited(listing, key("event_id"), "\"later\":123456789012345678901234567890," + key("event_id")),
                         true});
        // A repeated key: the last one counts, as in nlohmann's object.
        cases.push_back({"session listing, a repeated key" + layout,
                         edited(listing, key("event_type"), key("event_type") + "\"Other\"," + key("event_type"))});
        cases.push_back({"session listing, text after the end" + layout, listing + " x"});
        cases.push_back({"session listing, cut short" + layout, listing.substr(0, listing.size() - 40)});
        cases.push_back({"session cache, cut short" + layout, cache.substr(0, cache.size() / 2)});
        // The store's layout broken in the ways its reader must notice: another key
        // between the events and the sequence, the events' key repeated (the last one
        // counts), a number written with a leading zero (not JSON).
        cases.push_back({"session cache, a key between" + layout,
                         edited(cache, key("latestSequence"), key("other") + "1," + key("latestSequence"))});
        cases.push_back({"session cache, the events repeated" + layout,
                         "{" + key("events") + "[]," + cache.substr(cache.find('{') + 1)});
        cases.push_back({"session cache, a leading zero" + layout,
                         edited(cache, key("latestSequence"), key("latestSequence") + "0")});
    }
    // The first `count` envelopes of the session, the one at `at` a task created with `title`.
    const auto withTitle = [&](std::size_t count, std::size_t at, std::string title) {
        auto envelopes = std::vector<SharedWorkspaceEventEnvelope>(session.begin(), session.begin() + count);
        WorkItem item;
        item.id = WorkItemID("work.titled");
        item.title = std::move(title);
        envelopes[at].payload = WorkspaceEvent::WorkItemCreated{envelopes[at].eventID, envelopes[at].commandID,
                                                                envelopes[at].occurredAt, item};
        envelopes[at].eventType = "WorkItemCreated";
        return envelopes;
    };
    // A listing of one element longer than a run, between short ones.
    cases.push_back({"listing with an element longer than a run",
                     listingText(withTitle(3, 1, std::string(json::tape::runBytes + 1000, 'x')), false)});
    // Envelopes whose texts hold what separates and closes envelopes, or are longer than
    // many of the reader's reads, between short ones.
    for (const std::string& title : {std::string(R"(a"},{"b":[1,"]"]},\\"],[)"), std::string(std::size_t{3} << 20, 'x')}) {
        cases.push_back({"cache with an envelope of " + std::to_string(title.size()) + " characters of title",
                         cacheText(withTitle(40, 20, title), false), false, true});
    }
    const std::string cache = cacheText(session, false);
    cases.push_back({"empty cache", R"({"events":[],"latestSequence":0,"schemaVersion":1})", false, true});
    cases.push_back({"session cache, a comma before the closing bracket",
                     edited(cache, R"(],"latestSequence")", R"(,],"latestSequence")")});
    cases.push_back({"session cache, a comma after the opening bracket",
                     R"({"events":[,)" + cache.substr(std::string_view(R"({"events":[)").size())});
    cases.push_back({"session cache, two commas between envelopes", edited(cache, R"(},{"actor_user_id")", R"(},,{"actor_user_id")")});
    cases.push_back({"session cache, text after the end", cache + "  "});
    cases.push_back({"empty listing", " [ ] "});
    cases.push_back({"listing of a bare value", "[1]"});
    cases.push_back({"scaled cache", cacheText(scaled, false), false, true});
    cases.push_back({"scaled listing", listingText(scaled, false)});

    int readAsCache = 0;
    int readAsListing = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("as a cache");
            using T = SharedProjectEventCacheEnvelope;
            readAsCache += expectReadAlike(
                c.text, c.nlohmannOnly, [](const std::string& text) { return json::decodeText<T>(text); },
                [](const std::string& text) { return SharedProjectEventCacheReading::decodeOnTape(text); },
                [](const std::string& text) { return SharedProjectEventCacheReading::decode(text); },
                [](const T& document) { return replayedEnvelopes(document.events); });
            // Its file read on the tape as it arrives: what nlohmann reads, or nothing; the
            // store's own layout always.
            const fs::path path = folder / ("cache-" + std::to_string(i) + ".json");
            testing::writeFile(path, c.text);
            auto stream = PlatformFileStream::open(path);
            ASSERT_TRUE(stream);
            const auto byFile = SharedProjectEventCacheReading::decodeFileOnTape(*stream);
            const auto byNlohmann = json::decodeText<T>(c.text);
            if (!byNlohmann) {
                EXPECT_FALSE(byFile);
            } else if (byFile) {
                EXPECT_EQ(*byFile, *byNlohmann);
            }
            if (c.storesLayout) {
                EXPECT_TRUE(byFile);
            }
        }
        {
            SCOPED_TRACE("as a listing");
            using T = SharedWorkspaceEventEnvelope;
            const auto lenient = json::DateDecoding::lenient;
            readAsListing += expectReadAlike(
                c.text, c.nlohmannOnly,
                [&](const std::string& text) { return json::decodeArrayText<T>(text, lenient); },
                [&](const std::string& text) { return json::decodeArrayTextOnTape<T>(text, lenient); },
                [&](const std::string& text) { return json::decodeLargeArrayText<T>(text, lenient); },
                replayedEnvelopes);
        }
    }
    // Both ends are reached: the whole documents read, the corpus's errors refused.
    EXPECT_GE(readAsCache, 8);
    EXPECT_GE(readAsListing, 7);
}

}  // namespace workspace_event_log_parsers_tests
}  // namespace dovede
